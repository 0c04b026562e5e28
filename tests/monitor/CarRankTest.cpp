/*
 * Checks that a car's rank is one more than the number of cars with strictly higher fitness.
 */
#include <gtest/gtest.h>

#include <vector>

#include "monitor/CarRank.h"

using modules::CarRank;

TEST(CarRank, CountsTheFitterCarsAndSharesPlacesOnTies)
{
    struct Case {
        std::vector<float> fitness;
        std::size_t index;
        int rank;
    };
    // In {4, 4, 2, 4} the three fours share place 1 and the 2 takes place 4. An index past the end
    // gives 0.
    const Case cases[] = {
        {{5}, 0, 1},          {{1, 7, 3}, 1, 1},   {{1, 7, 3}, 2, 2}, {{1, 7, 3}, 0, 3}, {{4, 4, 2, 4}, 3, 1},
        {{4, 4, 2, 4}, 2, 4}, {{-1, 0, -2}, 2, 3}, {{1, 7, 3}, 3, 0}, {{}, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarRank::of(c.fitness, c.index), c.rank) << "car " << c.index << " of " << c.fitness.size();
}
