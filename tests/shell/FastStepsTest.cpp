#include <gtest/gtest.h>

#include "shell/FastSteps.h"

using namespace modules;

TEST(FastSteps, TheWorldStepsUntilTheFrameIsDueOrItsShareIsMet)
{
    struct Case {
        double sinceFrameBegan;
        double frameCost;
        double left;
    };
    const Case cases[] = {
        // A cheap frame: every 1/30 s, as at normal speed.
        {0, 2, 1000.0 / 30},
        {20, 2, 1000.0 / 30 - 20},
        {34, 2, 1000.0 / 30 - 34},
        // A frame that costs half the interval still comes every interval.
        {0, 1000.0 / 60, 1000.0 / 30},
        {34, 1000.0 / 60, 1000.0 / 30 - 34},
        // A dearer frame waits until the world has had as much time as it took.
        {34, 20, 40 - 34},
        {40.001, 20, -0.001},
        {50, 40, 80 - 50},
        {120, 40, 80 - 120},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(FastSteps::millisecondsBeforeFrame(c.sinceFrameBegan, c.frameCost), c.left, 1e-4)
            << "since " << c.sinceFrameBegan << " ms, frame cost " << c.frameCost << " ms";
}

TEST(FastSteps, FastModeLeavesTheWindowsThreadACoreOfItsOwn)
{
    struct Case {
        unsigned chosen;
        bool fast;
        unsigned threads;
    };
    const Case cases[] = {
        {1, false, 1}, {2, false, 2}, {8, false, 8}, {1, true, 1}, {2, true, 1}, {8, true, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastSteps::worldThreads(c.chosen, c.fast), c.threads) << c.chosen << (c.fast ? " fast" : "");
}
