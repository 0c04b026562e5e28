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

TEST(FastSteps, ABatchFillsTheTimeLeftUpToHalfAFrame)
{
    struct Case {
        double milliseconds;
        double perStep;
        unsigned steps;
    };
    const Case cases[] = {
        {10, 0.5, 20},
        {10, 0.3, 33},
        // Never more than half a frame, so that events are answered within one.
        {30, 0.5, 33},
        {400, 1, 16},
        // At least one step, however long a step or short the time.
        {0.1, 2, 1},
        {-3, 0.5, 1},
        {10, 50, 1},
        // Before any step has been measured.
        {10, 0, 1},
        // A step measured as nothing at all cannot make a batch endless.
        {10, 1e-12, FastSteps::MOST_STEPS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastSteps::stepsWithin(c.milliseconds, c.perStep), c.steps)
            << c.milliseconds << " ms at " << c.perStep << " ms a step";
}

TEST(FastSteps, ABatchGoesOnPastAGenerationsEndAfterTheEvents)
{
    using After = FastSteps::AfterStep;
    struct Case {
        unsigned done;
        unsigned wanted;
        bool generationEnded;
        After after;
    };
    const Case cases[] = {
        {1, 20, false, After::NEXT_STEP},
        {19, 20, false, After::NEXT_STEP},
        {20, 20, false, After::END_BATCH},
        // A generation's end within the batch: the events, then the next generation.
        {1, 20, true, After::POLL_EVENTS_AND_GO_ON},
        {19, 20, true, After::POLL_EVENTS_AND_GO_ON},
        // At the batch's own end the next pass polls them.
        {20, 20, true, After::END_BATCH},
        {1, 1, true, After::END_BATCH},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FastSteps::afterStep(c.done, c.wanted, c.generationEnded), c.after)
            << c.done << " of " << c.wanted << " steps, generation ended " << c.generationEnded;
}
