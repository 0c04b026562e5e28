#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "shell/SteppingThread.h"

using modules::SteppingThread;

namespace {

void waitAWhile()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

// The steps' count is a plain int: what a hold returns after must be seen
// whole, which the thread sanitizer checks.
TEST(SteppingThread, StepsOnlyBetweenAReleaseAndTheHoldAfterIt)
{
    int steps = 0;
    SteppingThread stepper([&steps] {
        ++steps;
        return true;
    });
    waitAWhile();
    EXPECT_EQ(steps, 0) << "it stepped before a release";
    for (int round = 1; round <= 3; ++round) {
        const int before = steps;
        stepper.release();
        stepper.hold();
        EXPECT_GT(steps, before) << "a release and a hold at once took no step, round " << round;
        const int held = steps;
        waitAWhile();
        EXPECT_EQ(steps, held) << "it stepped while held, round " << round;
    }
}

TEST(SteppingThread, AStepThatSaysNoMoreStopsItUntilTheNextRelease)
{
    int steps = 0;
    SteppingThread stepper([&steps] { return ++steps % 3 != 0; });
    stepper.release();
    waitAWhile();
    stepper.hold();
    EXPECT_EQ(steps, 3);
    stepper.release();
    waitAWhile();
    stepper.hold();
    EXPECT_EQ(steps, 6);
}

TEST(SteppingThread, EndsWhileReleasedOrNeverReleased)
{
    int steps = 0;
    {
        SteppingThread stepper([&steps] {
            ++steps;
            return true;
        });
        stepper.release();
    }
    EXPECT_GT(steps, 0);
    { SteppingThread idle([] { return true; }); }
}
