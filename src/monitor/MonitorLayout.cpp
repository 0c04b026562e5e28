#include "monitor/MonitorLayout.h"

#include <algorithm>

namespace modules {

namespace {

int share(int length, int percent, int smallest, int largest)
{
    return std::clamp(length * percent / 100, smallest, largest);
}

} // namespace

MonitorLayout MonitorLayout::arrange(int screenWidth, int screenHeight, const Box& runWindows, const Box& log)
{
    const int right = screenWidth - MARGIN;
    const int bottom = screenHeight - MARGIN;
    MonitorLayout layout;

    const int columnWidth = share(screenWidth, 30, 400, 1000);
    const int columnLeft = std::max(right - columnWidth, runWindows.right + MARGIN);
    layout.progress = {columnLeft, MARGIN, right, MARGIN + PROGRESS_HEIGHT};
    const int graphTop = layout.progress.bottom + GAP;
    layout.graph = {columnLeft, graphTop, right, graphTop + share(screenHeight, 25, 180, 640)};

    const int networkTop = std::max(bottom - share(screenHeight, 42, 240, 800), layout.graph.bottom + GAP);
    int networkLeft = right - share(screenWidth, 26, 340, 800);
    if (networkTop < log.bottom)
        networkLeft = std::max(networkLeft, log.right + MARGIN);
    layout.network = {networkLeft, networkTop, right, bottom};
    return layout;
}

} // namespace modules
