/*
 * Checks a tournament between networks drawn at random by making the randomness predictable.
 * hostFor fills an Evolver by hand with networks tagged by their position, findSeed looks for a
 * seed whose draws land on the wanted positions, and a RandomTape made with that seed counts what
 * select draws. The tag and fitness of the returned network then tell which contestant won.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evolution/Evolver.h"
#include "evolution/TournamentSelector.h"
#include "nn/RandomGenerator.h"
#include "nn/RandomTape.h"
#include "nn/TestNetworks.h"

using modules::Evolver;
using modules::NeuralNetwork;
using modules::TournamentSelector;

namespace {

Evolver hostFor(const std::vector<float>& fitness)
{
    Evolver host(0, 0, 1, 0.0f, 0.0f, 0.0f, NeuralNetwork());
    for (std::size_t i = 0; i < fitness.size(); ++i) {
        // The tag equals the index in the population, which the tests use to go from a network
        // back to its place.
        host.population.push_back(makeTagged(static_cast<float>(i), fitness[i]));
    }
    return host;
}

} // namespace

TEST(TournamentSelector, holdsTwoContestantsUnlessThePopulationIsSmaller)
{
    const std::pair<std::vector<float>, int> cases[] = {{{1}, 1}, {{1, 2}, 2}, {{1, 2, 3, 4, 5}, 2}};
    for (const auto& c : cases) {
        Evolver host = hostFor(c.first);
        EXPECT_EQ(TournamentSelector(&host).tournamentSize, c.second) << c.first.size() << " networks";
    }
}

TEST(TournamentSelector, strictlyFitterLaterContestantWinsElseTheFirstDrawn)
{
    struct Case {
        const char* name;
        std::vector<float> fitness;
        std::vector<unsigned> drawnPositions;
        float winner;
    };
    const Case cases[] = {
        {"tie goes to position 1, drawn first", {5, 5}, {1, 0}, 1},
        {"tie goes to position 0, drawn first", {5, 5}, {0, 1}, 0},
        {"fitter second contestant wins", {1, 5}, {0, 1}, 1},
        {"fitter first contestant wins", {1, 5}, {1, 0}, 1},
        {"one network drawn twice", {5, 1, 3}, {1, 1}, 1},
        {"single network", {2}, {0}, 0},
    };
    for (const Case& c : cases) {
        Evolver host = hostFor(c.fitness);
        TournamentSelector selector(&host);
        const std::size_t size = c.fitness.size();
        // A draw picks the position that is its remainder by the population size: with two
        // networks, positions {1, 0} need an odd draw followed by an even one.
        const unsigned seed = RandomTape::findSeed(c.drawnPositions.size(), [&](const std::vector<int>& draws) {
            for (std::size_t i = 0; i < draws.size(); ++i) {
                if (static_cast<unsigned>(draws[i]) % size != c.drawnPositions[i]) {
                    return false;
                }
            }
            return true;
        });
        RandomTape tape(seed);

        const NeuralNetwork chosen = selector.select();
        EXPECT_EQ(tagOf(chosen), c.winner) << c.name;
        EXPECT_EQ(chosen.fitness, c.fitness[static_cast<std::size_t>(c.winner)]) << c.name;
        // A lone network costs one draw and a larger population two; a different count would shift
        // the later draws of a seeded run.
        EXPECT_EQ(tape.drawsConsumed(), static_cast<long>(c.drawnPositions.size())) << c.name;
    }
}

TEST(TournamentSelector, returnsACopyThatLeavesThePopulationAlone)
{
    Evolver host = hostFor({2, 1});
    TournamentSelector selector(&host);
    modules::programRandom().seed(1);
    NeuralNetwork chosen = selector.select();
    // Noted before the copy is changed, since it is the index under which the original is looked
    // up.
    const float tag = tagOf(chosen);
    chosen.layers[0][0].threshold = 99.0f;
    EXPECT_EQ(tagOf(host.population[static_cast<std::size_t>(tag)]), tag);
}
