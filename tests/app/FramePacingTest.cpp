/*
 * Pins the fixed time step to its exact float bits and checks, from pairs of millisecond readings,
 * when the next frame is due.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "app/Engine.h"
#include "app/FramePacing.h"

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
    // A step is about 33.3 ms, so 33 ms is too early and 34 ms is due. Modulo 2^32, 18 -
    // 0xFFFFFFF0 is 34.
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
