/*
 * Tests a roulette wheel selection whose random draws are known in advance. The tests fill an
 * Evolver with networks tagged by their position, build a RouletteWheelSelector on it and, where
 * one is picked, read the tag to learn which came out. The population must be filled before the
 * selector is built, since the total fitness is already there after construction. The main test
 * also follows the standard output and the number of draws, which tell a normal pick from the
 * fallback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evolution/Evolver.h"
#include "evolution/RouletteWheelSelector.h"
#include "nn/RandomGenerator.h"
#include "nn/RandomTape.h"
#include "nn/TestNetworks.h"

using modules::Evolver;
using modules::NeuralNetwork;
using modules::RouletteWheelSelector;

namespace {

const char* const WHEEL_FAILED = "Note: RouletteWheelSelector::select: roulette wheel failed\n";

// An evolver that only hosts a population for a selector to read.
Evolver hostFor(const std::vector<float>& fitness)
{
    Evolver host(0, 0, 0, 0.0f, 0.0f, 0.0f, NeuralNetwork());
    for (std::size_t i = 0; i < fitness.size(); ++i) {
        host.population.push_back(makeTagged(static_cast<float>(i), fitness[i]));
    }
    return host;
}

} // namespace

TEST(RouletteWheelSelector, sumsTheFitnessInPopulationOrderAsFloats)
{
    struct Case {
        std::vector<float> fitness;
        float total;
    };
    // The last sum is worked out in float, in population order, and compared exactly; doubles or
    // another order could round differently.
    const Case cases[] = {
        {{3, 1, 0}, 4.0f},
        {{-1, -2}, -3.0f},
        {{}, 0.0f},
        {{0.1f, 0.2f, 0.3f}, (0.1f + 0.2f) + 0.3f},
    };
    for (const Case& c : cases) {
        Evolver host = hostFor(c.fitness);
        EXPECT_EQ(RouletteWheelSelector(&host).totalFitness, c.total) << testing::PrintToString(c.fitness);
    }
}

TEST(RouletteWheelSelector, stopsAtTheFirstRunningSumThatReachesTheThreshold)
{
    const int UNIFORM = -1; // the wheel fails and the second draw picks the network
    struct Case {
        std::vector<float> fitness;
        int firstDrawResidue;
        int expected;
    };
    // The residue over 10000 times the total fitness is the threshold: 8000 gives 0.8 * 4 = 3.2,
    // which 3 does not reach and 3 + 1 does. With {-1, -2} and 1000 it is -0.3, and the running
    // sums -1 and -3 both stay below it.
    const Case cases[] = {
        {{3, 1, 0}, 5000, 0}, // threshold 2.0
        {{3, 1, 0}, 8000, 1}, // threshold 3.2, reached by the running sum 4
        {{3, 1, 0}, 9999, 1}, // a network of fitness 0 is never chosen
        {{3, 1, 0}, 0, 0},
        {{0, 0, 0}, 9999, 0},      // threshold 0
        {{-1, -2}, 5000, 0},       // threshold -1.5, reached by -1
        {{-1, -2}, 1000, UNIFORM}, // threshold -0.3, never reached
        {{4}, 9999, 0},
        {{-4}, 3000, UNIFORM},
    };
    for (const Case& c : cases) {
        const std::string name = testing::PrintToString(c.fitness) + " r=" + std::to_string(c.firstDrawResidue);
        Evolver host = hostFor(c.fitness);
        RouletteWheelSelector selector(&host);
        // Searches for a seed whose first draw leaves the wanted remainder, so the test controls
        // the wheel without replacing the generator.
        const unsigned seed = RandomTape::findSeed(
            1, [&](const std::vector<int>& draws) { return draws[0] % 10000 == c.firstDrawResidue; });
        RandomTape tape(seed);

        testing::internal::CaptureStdout();
        const NeuralNetwork chosen = selector.select();
        const std::string printed = testing::internal::GetCapturedStdout();

        const bool fails = c.expected == UNIFORM;
        // When the wheel fails, the second draw modulo the population size gives the position.
        const std::size_t expected =
            fails ? static_cast<unsigned>(tape.raws[1]) % c.fitness.size() : static_cast<std::size_t>(c.expected);
        EXPECT_EQ(tagOf(chosen), static_cast<float>(expected)) << name;
        EXPECT_EQ(chosen.fitness, c.fitness[expected]) << name;
        EXPECT_EQ(printed, fails ? WHEEL_FAILED : "") << name;
        EXPECT_EQ(tape.drawsConsumed(), fails ? 2 : 1) << name;
    }
}

TEST(RouletteWheelSelector, allZeroFitnessAlwaysGivesTheFirstNetworkSilently)
{
    Evolver host = hostFor({0, 0, 0, 0});
    RouletteWheelSelector selector(&host);
    modules::programRandom().seed(12);
    testing::internal::CaptureStdout();
    // A total of 0 makes the threshold 0 for any draw, and the first running sum, 0, already
    // reaches it.
    for (int call = 0; call < 200; ++call) {
        EXPECT_EQ(tagOf(selector.select()), 0.0f);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(RouletteWheelSelector, returnsACopyThatLeavesThePopulationAlone)
{
    Evolver host = hostFor({2, 1});
    RouletteWheelSelector selector(&host);
    modules::programRandom().seed(1);
    NeuralNetwork chosen = selector.select();
    chosen.layers[0][0].threshold = 99.0f;
    chosen.fitness = 99.0f;
    EXPECT_EQ(tagOf(host.population[0]), 0.0f);
    EXPECT_EQ(tagOf(host.population[1]), 1.0f);
    EXPECT_EQ(host.population[0].fitness, 2.0f);
}
