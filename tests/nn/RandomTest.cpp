/*
 * Checks the two random helpers against a RandomTape, which holds the raw draws that the generator
 * is about to make.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "nn/Random.h"
#include "nn/RandomGenerator.h"
#include "nn/RandomTape.h"

using modules::fRand;
using modules::fRand2;

TEST(Random, fRandUsesOneDrawOnAGridOfOneTenThousandth)
{
    RandomTape tape(7);
    for (int i = 0; i < 100; ++i) {
        const int raw = tape.raws[static_cast<std::size_t>(i)];
        EXPECT_EQ(fRand(), static_cast<float>((raw % 10000) * 0.0001)) << "draw " << i;
    }
    EXPECT_EQ(tape.drawsConsumed(), 100);
}

TEST(Random, fRandStaysWithinZeroAndPointNineNineNineNine)
{
    // Searches for a seed whose first draw ends in 9999, since the upper bound comes up about once
    // in ten thousand draws and might otherwise go untested.
    const unsigned seed =
        RandomTape::findSeed(1, [](const std::vector<int>& draws) { return draws[0] % 10000 == 9999; });
    modules::programRandom().seed(seed);
    EXPECT_EQ(fRand(), 0.9999f);
    modules::programRandom().seed(3);
    for (int i = 0; i < 20000; ++i) {
        const float value = fRand();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 0.9999f);
    }
}

TEST(Random, fRand2TakesItsSignFromTheFirstDrawAndItsMagnitudeFromTheSecond)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        RandomTape tape(seed);
        const int signDraw = tape.raws[0];
        const float magnitude = static_cast<float>((tape.raws[1] % 10000) * 0.0001);
        const float value = fRand2();
        EXPECT_EQ(std::fabs(value), magnitude) << "seed " << seed;
        // signbit also tells -0.0 from 0.0, so the sign can be checked even when the magnitude is
        // zero, where a comparison with 0 could not.
        EXPECT_EQ(std::signbit(value), signDraw % 2 == 0) << "seed " << seed;
        EXPECT_EQ(tape.drawsConsumed(), 2) << "seed " << seed;
    }
}
