/*
 * Casts pointer rays at lists of car middles and checks which index comes back, or NONE when no
 * middle lies within REACH of the ray. The first test runs a table of rays and cars, and the
 * second repeats the question from 1000 units away, where rounding matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "monitor/CarPick.h"

using modules::CarPick;
using Vector = CarPick::Vector;

namespace {

const float REACH = 0.12f;
// Straight down from above the arena's middle.
const Vector ABOVE{0, 6, 0};
const Vector DOWN{0, -1, 0};

} // namespace

TEST(CarPick, PicksTheCarWhoseMiddleLiesNearestTheRay)
{
    struct Case {
        const char* what;
        Vector eye;
        Vector direction;
        std::vector<Vector> middles;
        int picked;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The slanted ray runs from (4,6,0) through the origin. It passes the second car at about
    // 0.065, inside the reach of 0.12, and the first at about 1.66.
    const Case cases[] = {
        {"no cars", ABOVE, DOWN, {}, CarPick::NONE},
        {"a car right under the pointer", ABOVE, DOWN, {{3, 0, 3}, {0, 0.04f, 0}}, 1},
        {"a car just within reach", ABOVE, DOWN, {{0.11f, 0, 0}}, 0},
        {"a car just out of reach", ABOVE, DOWN, {{0.13f, 0, 0}}, CarPick::NONE},
        {"the nearer of two to the ray, whichever comes first", ABOVE, DOWN, {{0.1f, 0, 0}, {0, 0, 0.05f}}, 1},
        {"of two equally near the ray, the one nearer the eye", ABOVE, DOWN, {{0, 0, 0}, {0, 1, 0}}, 1},
        {"a car behind the eye", ABOVE, {0, 1, 0}, {{0, 0, 0}}, CarPick::NONE},
        {"a slanted ray as the overview camera casts", {4, 6, 0}, {-4, -6, 0}, {{2, 0, 0}, {0.05f, 0, 0.05f}}, 1},
        {"a ray not normalised", ABOVE, {0, -250, 0}, {{0.11f, 0, 0}}, 0},
        {"a ray of length 0", ABOVE, {0, 0, 0}, {{0, 0, 0}}, CarPick::NONE},
        {"a ray of infinite length", ABOVE, {0, -inf, 0}, {{0, 0, 0}}, CarPick::NONE},
        {"a car at a position not finite", ABOVE, DOWN, {{std::nanf(""), 0, 0}, {0.1f, 0, 0}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarPick::nearest(c.eye, c.direction, c.middles, REACH), c.picked) << c.what;
}

TEST(CarPick, TellsApartCarsFarFromTheEye)
{
    // Far along the ray the miss is a small difference of large squares.
    const Vector eye{0, 1000, 0};
    // Squared distances are near 1e6 here, where neighbouring floats lie 0.0625 apart, yet the
    // squared misses are 0.01, 0.0169 and 0.0004.
    const std::vector<Vector> middles = {{0.1f, 0, 0}, {0.13f, 0, 0}, {0.02f, 0, 0}};
    EXPECT_EQ(CarPick::nearest(eye, DOWN, middles, REACH), 2);
    // Alone, the car at 0.13 must still be refused; above, the closer car would hide a wrong
    // reach.
    EXPECT_EQ(CarPick::nearest(eye, DOWN, {middles[1]}, REACH), CarPick::NONE);
}
