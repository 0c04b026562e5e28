#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "shell/Engine.h"
#include "shell/FramePacing.h"

using modules::isFrameDue;

TEST(TimeStep, IsOneThirtiethInSinglePrecision)
{
    const float step = modules::TIME_STEP;
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof step);
    std::memcpy(&bits, &step, sizeof bits);
    EXPECT_EQ(bits, 0x3D088889u);
}

TEST(FramePacing, DueOnlyAfterMoreThanOneStepOfMilliseconds)
{
    struct Case {
        std::uint32_t now;
        std::uint32_t last;
        bool due;
    };
    const Case cases[] = {
        {1000, 1000, false},
        {1033, 1000, false},
        {1034, 1000, true},
        {5000, 1000, true},
        // The 32-bit millisecond counter wraps between two frames.
        {10, 0xFFFFFFF0u, false},
        {18, 0xFFFFFFF0u, true},
        {33, 0, false},
        {34, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFrameDue(c.now, c.last), c.due) << "now " << c.now << ", last " << c.last;
}

TEST(FramePacing, SleepsUntilTheFirstMillisecondAFrameIsDue)
{
    struct Case {
        std::uint32_t now;
        std::uint32_t last;
        std::uint32_t sleep;
    };
    const Case cases[] = {
        {1000, 1000, 34},
        {1001, 1000, 33},
        {1033, 1000, 1},
        {1034, 1000, 0},
        {5000, 1000, 0},
        {10, 0xFFFFFFF0u, 8},
        {18, 0xFFFFFFF0u, 0},
        // A last frame in the future reads as long ago, as isFrameDue has it.
        {1000, 1010, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modules::millisecondsUntilFrameDue(c.now, c.last), c.sleep) << "now " << c.now << ", last " << c.last;
}

// Whatever the time since the last frame, waking after the sleep finds a
// frame due, and waking a millisecond earlier would not have.
TEST(FramePacing, SleepEndsExactlyWhenTheFrameBecomesDue)
{
    for (std::uint32_t last : {0u, 1000u, 0xFFFFFFE0u}) {
        for (std::uint32_t elapsed = 0; elapsed < 100; ++elapsed) {
            const std::uint32_t now = last + elapsed;
            const std::uint32_t sleep = modules::millisecondsUntilFrameDue(now, last);
            EXPECT_TRUE(isFrameDue(now + sleep, last)) << "elapsed " << elapsed;
            if (sleep > 0) {
                EXPECT_FALSE(isFrameDue(now + sleep - 1, last)) << "elapsed " << elapsed;
            }
        }
    }
}
