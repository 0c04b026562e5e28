/*
 * Places the panels in order, since each leans on the one before: progress at the top, the graph
 * under it, then the network upwards from the bottom edge. The finished layout also keeps the
 * boxes it was given, from which the free view is worked out later.
 */
#include "monitor/MonitorLayout.h"

#include <algorithm>

namespace modules {

namespace {

// 30 percent of 1920 is 576; of 1000 it is 300, raised to a smallest of 400.
int share(int length, int percent, int smallest, int largest)
{
    return std::clamp(length * percent / 100, smallest, largest);
}

} // namespace

int MonitorLayout::progressHeight(int lineHeight)
{
    return 3 * lineHeight + 18;
}

MonitorLayout MonitorLayout::arrange(int screenWidth, int screenHeight, const Box& runWindows, const Box& log,
                                     int lineHeight)
{
    const int right = screenWidth - MARGIN;
    const int bottom = screenHeight - MARGIN;
    MonitorLayout layout;

    const int columnWidth = share(screenWidth, 30, 400, 1000);
    // Wide run windows push the left edge right, even if the column then falls below its least
    // width.
    const int columnLeft = std::max(right - columnWidth, runWindows.right + MARGIN);
    layout.progress = {columnLeft, MARGIN, right, MARGIN + progressHeight(lineHeight)};
    const int graphTop = layout.progress.bottom + GAP;
    layout.graph = {columnLeft, graphTop, right, graphTop + share(screenHeight, 25, 180, 640)};

    // On a low screen the network gives up height rather than cover the graph.
    const int networkTop = std::max(bottom - share(screenHeight, 42, 240, 800), layout.graph.bottom + GAP);
    // Its readings and legend take room by the letter; the neurons need the rest.
    const int networkWidth = share(screenWidth, 26, 340 * lineHeight / BASE_LINE_HEIGHT, 800);
    int networkLeft = std::max(right - networkWidth, MARGIN);
    // Only a panel that starts above the log's bottom can meet it, so otherwise the full width is
    // kept.
    if (networkTop < log.bottom)
        networkLeft = std::max(networkLeft, log.right + MARGIN);
    layout.network = {networkLeft, networkTop, right, bottom};
    layout.screen = {0, 0, screenWidth, screenHeight};
    layout.runWindows = runWindows;
    layout.log = log;
    return layout;
}

Box MonitorLayout::freeView(bool graphShown, bool networkShown) const
{
    Box free{0, runWindows.bottom + MARGIN, screen.right, log.top - MARGIN};
    // Beside the windows and the log rather than between them, where they
    // leave too little height.
    if (free.height() < screen.height() / 2)
        free = {std::max(runWindows.right, log.right) + MARGIN, progress.bottom + MARGIN, screen.right, screen.bottom};
    // The panels sit at the right, so each shown one only pulls in the right edge.
    if (graphShown)
        free.right = std::min(free.right, graph.left - MARGIN);
    if (networkShown)
        free.right = std::min(free.right, network.left - MARGIN);
    // Too narrow or without height, the free part gives way to the whole screen, panels included.
    if (free.width() < screen.width() / 4 || free.height() <= 0)
        return screen;
    return free;
}

} // namespace modules
