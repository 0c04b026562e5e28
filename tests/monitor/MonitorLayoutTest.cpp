/*
 * Arranges the monitor's panels around the run windows and the log on screens of several sizes,
 * then checks that they fit and stay clear of each other. The windows and the log are inputs: the
 * layout has to give way to them, not move them. Further tests cover growth with the screen and
 * the font, and the free view left over for whichever panels are shown.
 */
#include <gtest/gtest.h>

#include "monitor/MonitorLayout.h"

using modules::Box;
using modules::MonitorLayout;

namespace {

struct Screen {
    int width, height;
};

// The run windows and the log as the panel file and the log place them.
Box runWindows()
{
    return {10, 10, 396, 138};
}
Box logOn(const Screen& s)
{
    // Tied to the bottom edge: on 1024x768 the log covers (10,678) to (510,758).
    return {10, s.height - 90, 510, s.height - 10};
}

const Screen SCREENS[] = {{1024, 768},  {1280, 720},  {1280, 1024}, {1366, 768},
                          {1920, 1080}, {2560, 1440}, {3840, 2160}};

} // namespace

TEST(MonitorLayout, PanelsFitEveryScreenClearOfTheWindowsTheLogAndEachOther)
{
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        const MonitorLayout layout = MonitorLayout::arrange(s.width, s.height, runWindows(), logOn(s));
        // Panels must keep the margin on all four sides, not just stay on the screen.
        const Box screen{MonitorLayout::MARGIN, MonitorLayout::MARGIN, s.width - MonitorLayout::MARGIN,
                         s.height - MonitorLayout::MARGIN};
        const Box panels[] = {layout.progress, layout.graph, layout.network};
        for (const Box& panel : panels) {
            EXPECT_TRUE(screen.holds(panel));
            EXPECT_FALSE(panel.overlaps(runWindows()));
            EXPECT_FALSE(panel.overlaps(logOn(s)));
        }
        // With three panels these three pairs are all there are.
        EXPECT_FALSE(layout.progress.overlaps(layout.graph));
        EXPECT_FALSE(layout.graph.overlaps(layout.network));
        EXPECT_FALSE(layout.progress.overlaps(layout.network));

        // Large enough to read on the smallest screen, larger on larger ones.
        EXPECT_GE(layout.graph.width(), 400);
        EXPECT_GE(layout.graph.height(), 180);
        EXPECT_GE(layout.network.width(), 340);
        EXPECT_GE(layout.network.height(), 240);
        EXPECT_EQ(layout.progress.width(), layout.graph.width());
        // The graph and the progress panel share one width, and the graph ends exactly at the
        // right margin.
        EXPECT_EQ(layout.graph.right, s.width - MonitorLayout::MARGIN);
    }
}

TEST(MonitorLayout, PanelsGrowWithTheScreen)
{
    const Screen small{1024, 768};
    const Screen large{3840, 2160};
    const MonitorLayout a = MonitorLayout::arrange(small.width, small.height, runWindows(), logOn(small));
    const MonitorLayout b = MonitorLayout::arrange(large.width, large.height, runWindows(), logOn(large));
    // Strictly larger in both directions, so a panel of fixed size would fail.
    EXPECT_GT(b.graph.width(), a.graph.width());
    EXPECT_GT(b.graph.height(), a.graph.height());
    EXPECT_GT(b.network.width(), a.network.width());
    EXPECT_GT(b.network.height(), a.network.height());
}

TEST(MonitorLayout, GivesWayToWiderWindowsAndLog)
{
    const Screen s{1024, 768};
    const Box wideWindows{10, 10, 700, 200};
    const Box wideLog{10, 600, 800, 758};
    const MonitorLayout layout = MonitorLayout::arrange(s.width, s.height, wideWindows, wideLog);
    // A gap of 10 is kept from whatever stands to the left: 700 + 10 for the windows and 800 + 10
    // for the log. The network has to clear the log, so it starts further right than the graph.
    EXPECT_EQ(layout.graph.left, 710);
    EXPECT_EQ(layout.progress.left, 710);
    EXPECT_EQ(layout.network.left, 810);
    EXPECT_FALSE(layout.network.overlaps(wideLog));
}

TEST(MonitorLayout, LeavesAFreeViewClearOfWhatIsShown)
{
    for (const Screen& s : SCREENS) {
        const MonitorLayout layout = MonitorLayout::arrange(s.width, s.height, runWindows(), logOn(s));
        // All four combinations of shown and hidden panels.
        for (const bool graph : {false, true}) {
            for (const bool network : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << s.width << "x" << s.height << " graph " << graph << " network " << network);
                const Box free = layout.freeView(graph, network);
                EXPECT_TRUE(Box({0, 0, s.width, s.height}).holds(free));
                EXPECT_FALSE(free.overlaps(runWindows()));
                EXPECT_FALSE(free.overlaps(logOn(s)));
                EXPECT_FALSE(free.overlaps(layout.progress));
                // A hidden panel gives up its room, so the free view may cover it. The progress
                // panel has no such switch and is always kept clear.
                EXPECT_FALSE(graph && free.overlaps(layout.graph));
                EXPECT_FALSE(network && free.overlaps(layout.network));
                // An empty view would pass the checks above, so it must also keep a useful size:
                // on 1024x768 at least 341 by 384.
                EXPECT_GE(free.width(), s.width / 3);
                EXPECT_GE(free.height(), s.height / 2);
            }
        }
    }
}

TEST(MonitorLayout, ALargerFontGrowsTheProgressAndTheNetworkAndStillFits)
{
    // 800x600 is smaller than the screens above, and tall rows leave the least spare room there.
    for (const Screen& s : {Screen{800, 600}, Screen{1024, 768}, Screen{1920, 1080}}) {
        for (const int lineHeight : {14, 17, 20, 24}) {
            SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " rows of " << lineHeight);
            const MonitorLayout layout = MonitorLayout::arrange(s.width, s.height, runWindows(), logOn(s), lineHeight);
            // Three rows, the gaps between them and the bar.
            EXPECT_GE(layout.progress.height(), 3 * lineHeight + 13);
            const Box screen{0, 0, s.width, s.height};
            for (const Box& panel : {layout.progress, layout.graph, layout.network}) {
                EXPECT_TRUE(screen.holds(panel));
                EXPECT_FALSE(panel.overlaps(logOn(s)));
            }
            EXPECT_FALSE(layout.progress.overlaps(layout.graph));
            EXPECT_FALSE(layout.graph.overlaps(layout.network));
            // The graph keeps its width, which its history is sized by.
            EXPECT_EQ(layout.graph.width(),
                      MonitorLayout::arrange(s.width, s.height, runWindows(), logOn(s)).graph.width());
        }
    }
    EXPECT_EQ(MonitorLayout::progressHeight(MonitorLayout::BASE_LINE_HEIGHT), 60);
    // On the same screen, taller rows must widen the network panel as well.
    EXPECT_GT(MonitorLayout::arrange(1920, 1080, runWindows(), logOn({1920, 1080}), 24).network.width(),
              MonitorLayout::arrange(1920, 1080, runWindows(), logOn({1920, 1080})).network.width());
}
