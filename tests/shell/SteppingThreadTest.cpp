#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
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

// A hold asked before the thread takes up a release stops it after one
// step, so the test waits for the step that says no more, not for a while.
TEST(SteppingThread, AStepThatSaysNoMoreStopsItUntilTheNextRelease)
{
    std::mutex mutex;
    std::condition_variable stopped;
    int steps = 0;
    SteppingThread stepper([&] {
        const std::lock_guard<std::mutex> lock(mutex);
        const bool more = ++steps % 3 != 0;
        if (!more)
            stopped.notify_all();
        return more;
    });
    for (int expected : {3, 6}) {
        stepper.release();
        {
            std::unique_lock<std::mutex> lock(mutex);
            ASSERT_TRUE(stopped.wait_for(lock, std::chrono::seconds(30), [&] { return steps >= expected; }))
                << "no step said no more after a release";
        }
        stepper.hold();
        const std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(steps, expected) << "it stepped on after a step said no more";
    }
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
    {
        SteppingThread idle([] { return true; });
    }
}
