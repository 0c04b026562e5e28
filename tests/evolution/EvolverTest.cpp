/*
 * Checks the evolver's construction, ranking, breeding and mutation down to single values and
 * single random draws. A RandomTape starts the program's generator at a seed and gives the test
 * the same draws, from which it works out the expected networks and how many draws they cost. The
 * order of draws is thus part of what is tested: one added, dropped or moved in the evolver fails
 * tests here even if the breeding stays sensible. Several tests build an evolver of size 0 and
 * fill in its population by hand, which costs no draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "evolution/Evolver.h"
#include "nn/RandomGenerator.h"
#include "nn/RandomTape.h"
#include "nn/TestNetworks.h"

using modules::Evolver;
using modules::NeuralNetwork;

namespace {

// Passed to the evolver as plain integers; other values fall back to the roulette wheel with a
// printed note.
const int ROULETTE = 0;
const int TOURNAMENT = 1;

// Gives start, start + 1 and so on, so that each value tells its own position and a swapped or
// misplaced one shows up in a comparison.
std::vector<float> countingValues(std::size_t count, float start)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = start + static_cast<float>(i);
    }
    return values;
}

// Makes networks of 34 values: 4 inputs with one value each, then 4 and 2 neurons with 4 weights
// and a threshold each, so 4 + 20 + 10.
NeuralNetwork controllerTemplate()
{
    NeuralNetwork network;
    network.addLayer(4);
    network.addLayer(4);
    network.addLayer(2);
    return network;
}

// Keeps the order of the population, so comparing two results also compares the ranking.
std::vector<std::vector<float>> dataOf(const std::vector<NeuralNetwork>& population)
{
    std::vector<std::vector<float>> data;
    for (const NeuralNetwork& network : population) {
        data.push_back(network.getData());
    }
    return data;
}

std::vector<float> fitnessOf(const std::vector<NeuralNetwork>& population)
{
    std::vector<float> fitness;
    for (const NeuralNetwork& network : population) {
        fitness.push_back(network.fitness);
    }
    return fitness;
}

} // namespace

TEST(Evolver, storesItsParametersAndDrawsEveryMemberAfresh)
{
    // The nines lie far outside the weight range set below, so a member that kept a template value
    // would be noticed. The fitness of 4, in contrast, is expected to carry over.
    NeuralNetwork templateNetwork = makeNetwork({2, 1}, {9, 9, 9, 9, 9}, 4.0f);
    for (auto& layer : templateNetwork.layers) {
        for (auto& neuron : layer) {
            neuron.weightRange = 0.5f;
        }
    }
    RandomTape tape(8);
    const Evolver evolver(3, 1, TOURNAMENT, 0.7f, 0.1f, 5.0f, templateNetwork);

    EXPECT_EQ(evolver.populationSize, 3);
    EXPECT_EQ(evolver.eliteCount, 1);
    EXPECT_EQ(evolver.selectorType, TOURNAMENT);
    EXPECT_EQ(evolver.crossoverRate, 0.7f);
    EXPECT_EQ(evolver.mutationRate, 0.1f);
    EXPECT_EQ(evolver.mutationMagnitude, 5.0f);
    EXPECT_EQ(evolver.generation, 0);
    ASSERT_EQ(evolver.population.size(), 3u);
    for (const NeuralNetwork& member : evolver.population) {
        // A neuron's threshold is drawn before its weights, but getData lists it after them, so
        // the draws are taken in one order and compared in the other.
        const float input0 = tape.fRand2() * 0.5f;
        const float input1 = tape.fRand2() * 0.5f;
        const float threshold = tape.fRand2() * 0.5f;
        const float weight0 = tape.fRand2() * 0.5f;
        const float weight1 = tape.fRand2() * 0.5f;
        EXPECT_EQ(member.getData(), (std::vector<float>{input0, input1, weight0, weight1, threshold}));
        EXPECT_EQ(member.fitness, 4.0f);
    }
    // 3 members of 5 values make 15 values, and each fRand2 takes two draws.
    EXPECT_EQ(tape.drawsConsumed(), 30);
}

TEST(Evolver, startsEmptyWithoutDrawingWhenThePopulationSizeIsNotPositive)
{
    const NeuralNetwork templateNetwork = makeNetwork({2, 1}, {1, 2, 3, 4, 5});
    // A negative size is treated like zero: no members and no draws.
    for (int size : {0, -2}) {
        RandomTape tape(8);
        const Evolver evolver(size, 0, ROULETTE, 0.8f, 0.05f, 10.0f, templateNetwork);
        EXPECT_TRUE(evolver.population.empty()) << size;
        EXPECT_EQ(tape.drawsConsumed(), 0) << size;
    }
}

TEST(EvolverStep, ranksBySelectionSortSoEqualFitnessNeedNotKeepItsOrder)
{
    // With all four networks in the elite nothing is bred, so the result is the bare ranking and
    // no draw is made.
    Evolver evolver(0, 4, ROULETTE, 0.8f, 0.05f, 10.0f, NeuralNetwork());
    evolver.populationSize = 4;
    // Networks a, b, c, d.
    evolver.population = {makeTagged(0, 2), makeTagged(1, 1), makeTagged(2, 2), makeTagged(3, 3)};
    RandomTape tape(4);
    evolver.step();

    std::vector<float> tags;
    for (const NeuralNetwork& network : evolver.population) {
        tags.push_back(tagOf(network));
    }
    // From a2 b1 c2 d3, d swaps with a, giving d b c a; then c, the first of the best left, swaps
    // with b, giving d c b a; then a swaps with b. A stable sort would give d a c b, so replacing
    // the sort changes which equals survive as elite.
    EXPECT_EQ(tags, (std::vector<float>{3, 2, 0, 1})); // d, c, a, b
    EXPECT_EQ(fitnessOf(evolver.population), (std::vector<float>{3, 2, 2, 1}));
    EXPECT_EQ(evolver.generation, 1);
    EXPECT_EQ(tape.drawsConsumed(), 0);
}

struct SizeCase {
    int populationSize;
    int eliteCount;
    // The places left after the elite, halved and rounded up: size 20 with elite 3 leaves 17
    // places, so 9 pairs. The elite count is first limited to 0 up to the size.
    int pairs;
};

// GoogleTest finds this by argument-dependent lookup to describe a failing case, so it has to stay
// in the namespace of SizeCase.
void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << "size " << c.populationSize << ", elite " << c.eliteCount << ", " << c.pairs << " pairs";
}

class EvolverStepSizes : public testing::TestWithParam<SizeCase> {};

// With crossover and mutation switched off every pair costs a fixed number of draws,
// so the draws consumed count the pairs bred.
TEST_P(EvolverStepSizes, keepsTheEliteThenBreedsPairsUpToThePopulationSize)
{
    const SizeCase c = GetParam();
    modules::programRandom().seed(1);
    // One value per network means one mutation decision per child, which keeps the cost of a pair
    // easy to count.
    Evolver evolver(c.populationSize, c.eliteCount, TOURNAMENT, 0.0f, 0.0f, 10.0f, makeNetwork({1}, {0}));
    for (std::size_t i = 0; i < evolver.population.size(); ++i) {
        evolver.population[i] = makeTagged(static_cast<float>(i), static_cast<float>(i));
    }
    RandomTape tape(2);
    evolver.step();

    const int size = std::max(c.populationSize, 0);
    const int contestants = std::min(size, 2);
    // Two selections with one draw per contestant, one crossing decision and one mutation decision
    // per child: 7 draws, or 5 when the population has a single member. The spare child of an odd
    // last pair is mutated before it is dropped, so its draw counts too; size 5 without elite
    // costs 3 * 7 = 21.
    const int drawsPerPair = 2 * contestants + 1 + 2;
    EXPECT_EQ(tape.drawsConsumed(), c.pairs * drawsPerPair);
    ASSERT_EQ(evolver.population.size(), static_cast<std::size_t>(size));
    // Size 0 counts as a finished generation, as there was nothing to breed.
    EXPECT_EQ(evolver.generation, 1);

    const int elite = std::min(std::max(c.eliteCount, 0), size);
    for (int k = 0; k < size; ++k) {
        const NeuralNetwork& network = evolver.population[static_cast<std::size_t>(k)];
        if (k < elite) {
            // Ranked best first: the fitness equals the tag, so the best is the last one made.
            EXPECT_EQ(tagOf(network), static_cast<float>(size - 1 - k));
        } else {
            // An uncrossed, unmutated child is its parent, fitness included.
            EXPECT_EQ(network.fitness, tagOf(network));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EvolverStepSizes,
                         testing::Values(SizeCase{20, 2, 9}, SizeCase{20, 3, 9}, SizeCase{1, 0, 1}, SizeCase{4, 4, 0},
                                         SizeCase{4, 9, 0}, SizeCase{5, 0, 3}, SizeCase{2, -1, 1}, SizeCase{7, 6, 1},
                                         SizeCase{0, 0, 0}));

namespace {

// The step spelled out draw by draw for a population given in ranked order.
std::vector<std::vector<float>> replayStep(RandomTape& tape, const std::vector<NeuralNetwork>& ranked, int selectorType,
                                           int populationSize, int eliteCount, float crossoverRate, float mutationRate,
                                           float magnitude, int& crossings, int& mutations)
{
    // Added up in ranked order, the same order in which the wheel adds below, so rounding is the
    // same and the wheel's last sum equals this total.
    float total = 0.0f;
    for (const NeuralNetwork& network : ranked) {
        total += network.fitness;
    }
    auto select = [&]() -> std::vector<float> {
        if (selectorType == TOURNAMENT) {
            const NeuralNetwork* winner = &ranked[static_cast<unsigned>(tape.raw()) % ranked.size()];
            const NeuralNetwork& second = ranked[static_cast<unsigned>(tape.raw()) % ranked.size()];
            // Only a strictly fitter second contestant wins; on equal fitness the first one drawn
            // stays.
            if (second.fitness > winner->fitness) {
                winner = &second;
            }
            return winner->getData();
        }
        const float threshold = tape.fRand() * total;
        float sum = 0.0f;
        for (const NeuralNetwork& network : ranked) {
            sum += network.fitness;
            // With fitness 4, 3, 2, 1, 0 the total is 10. A draw of 0.65 gives the threshold 6.5;
            // the sums run 4, 7, so the second network is taken.
            if (sum >= threshold) {
                return network.getData();
            }
        }
        ADD_FAILURE() << "the wheel cannot fail with positive fitness";
        return {};
    };
    auto mutate = [&](std::vector<float>& values) {
        for (float& value : values) {
            // The noise is drawn right after the decision for its value, not after all decisions,
            // so the number of draws depends on how many values mutate.
            if (tape.fRand() < mutationRate) {
                value += tape.fRand2() * magnitude;
                ++mutations;
            }
        }
    };

    std::vector<std::vector<float>> next;
    for (int j = 0; j < eliteCount; ++j) {
        next.push_back(ranked[static_cast<std::size_t>(j)].getData());
    }
    for (int j = eliteCount; j < populationSize; j += 2) {
        std::vector<float> a = select();
        std::vector<float> b = select();
        if (tape.fRand() < crossoverRate) {
            ++crossings;
            // Drawn only once a crossing is decided. The cut lies from 1 to size - 1, so both
            // children get something from each parent: with 3 values it is 1 or 2. Networks of a
            // single value must not come here, as the remainder would be taken by zero.
            const std::size_t cut = static_cast<unsigned>(tape.raw()) % (a.size() - 1) + 1;
            for (std::size_t i = cut; i < a.size(); ++i) {
                std::swap(a[i], b[i]);
            }
        }
        mutate(a);
        // The second child is mutated even when it has no place left, because its draws are used
        // up either way.
        mutate(b);
        next.push_back(a);
        if (j < populationSize - 1) {
            next.push_back(b);
        }
    }
    return next;
}

} // namespace

TEST(EvolverStep, breedsExactlyAsReplayedFromTheSameSeed)
{
    for (int selectorType : {ROULETTE, TOURNAMENT}) {
        int crossings = 0;
        int mutations = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            Evolver evolver(0, 2, selectorType, 0.6f, 0.3f, 2.0f, NeuralNetwork());
            evolver.populationSize = 5;
            // All different, so the ranking has no ties and can be written out by hand below:
            // indices 1, 3, 4, 0, 2.
            const float fitness[] = {1, 4, 0, 3, 2};
            for (int k = 0; k < 5; ++k) {
                const float tag = 10.0f * static_cast<float>(k + 1);
                evolver.population.push_back(makeNetwork({1, 1}, {tag, tag + 1, tag + 2}, fitness[k]));
            }
            const std::vector<NeuralNetwork> ranked = {evolver.population[1], evolver.population[3],
                                                       evolver.population[4], evolver.population[0],
                                                       evolver.population[2]};
            RandomTape tape(seed);
            const std::vector<std::vector<float>> expected =
                replayStep(tape, ranked, selectorType, 5, 2, 0.6f, 0.3f, 2.0f, crossings, mutations);

            modules::programRandom().seed(seed);
            evolver.step();
            EXPECT_EQ(dataOf(evolver.population), expected) << "selector " << selectorType << " seed " << seed;
            // Equal data alone would miss draws made after the last value was settled; this also
            // requires the step to stop exactly where the replay did.
            EXPECT_EQ(tape.drawsConsumed(), static_cast<long>(tape.position));
        }
        // The seeds took both branches of crossover and mutation.
        EXPECT_GT(crossings, 0);
        // Each step breeds 2 pairs for the 3 places after the elite, so 40 seeds give 80 pairs,
        // and fewer crossings mean that some pair stayed uncrossed.
        EXPECT_LT(crossings, 80);
        EXPECT_GT(mutations, 0);
    }
}

TEST(EvolverStep, twoRunsSeededAlikeBreedIdenticalPopulations)
{
    for (int selectorType : {ROULETTE, TOURNAMENT}) {
        auto run = [selectorType](unsigned seed) {
            // Seeding comes before construction because the first population is drawn from the
            // same generator.
            modules::programRandom().seed(seed);
            Evolver evolver(20, 2, selectorType, 0.8f, 0.05f, 10.0f, controllerTemplate());
            for (int generation = 0; generation < 3; ++generation) {
                for (std::size_t k = 0; k < evolver.population.size(); ++k) {
                    // Runs 0, 2, 4, 1, 3 and repeats, so the ranking has ties, which must also be
                    // broken alike in both runs.
                    evolver.population[k].fitness = static_cast<float>((k * 7) % 5);
                }
                evolver.step();
            }
            return evolver.population;
        };
        const std::vector<NeuralNetwork> first = run(77);
        const std::vector<NeuralNetwork> second = run(77);
        EXPECT_EQ(dataOf(first), dataOf(second)) << "selector " << selectorType;
        EXPECT_EQ(fitnessOf(first), fitnessOf(second)) << "selector " << selectorType;
        // Another seed must give another result, or the equalities above would prove nothing.
        EXPECT_NE(dataOf(first), dataOf(run(78))) << "selector " << selectorType;
    }
}

TEST(EvolverStep, crossingSwapsEveryValueFromTheCutOn)
{
    const std::vector<float> first = countingValues(34, 0.0f);
    const std::vector<float> second = countingValues(34, 100.0f);
    // The lowest cut, a middle one and the highest for 34 values. Cut 1 leaves child A only its
    // first value; cut 33 swaps only the last.
    for (unsigned cut : {1u, 17u, 33u}) {
        Evolver evolver(0, 0, ROULETTE, 1.0f, 0.0f, 10.0f, NeuralNetwork());
        evolver.populationSize = 2;
        evolver.population = {makeNetwork({4, 4, 2}, first, 1.0f), makeNetwork({4, 4, 2}, second, 1.0f)};
        // Child A from the first network (r <= 0.5), child B from the second, the wanted cut.
        const unsigned seed = RandomTape::findSeed(4, [cut](const std::vector<int>& draws) {
            return draws[0] % 10000 <= 5000 && draws[1] % 10000 > 5000 &&
                   static_cast<unsigned>(draws[3]) % 33 + 1 == cut;
        });
        RandomTape tape(seed);
        evolver.step();

        std::vector<float> childA = first;
        std::vector<float> childB = second;
        std::copy(second.begin() + cut, second.end(), childA.begin() + cut);
        std::copy(first.begin() + cut, first.end(), childB.begin() + cut);
        EXPECT_EQ(dataOf(evolver.population), (std::vector<std::vector<float>>{childA, childB})) << "cut " << cut;
        // Mutation still decides on each of the 34 values of both children at rate 0, so 4 + 68 =
        // 72 draws.
        EXPECT_EQ(tape.drawsConsumed(), 4 + 2 * 34) << "cut " << cut;
    }
}

TEST(EvolverStep, networksOfOneValueAreNeverCut)
{
    // The crossover rate of 1 asks for a crossing, but one value has no inner cut: the range size
    // - 1 is 0.
    Evolver evolver(0, 0, ROULETTE, 1.0f, 0.0f, 10.0f, NeuralNetwork());
    evolver.populationSize = 2;
    evolver.population = {makeTagged(1, 1), makeTagged(2, 1)};
    RandomTape tape(9);
    evolver.step();
    // Two selections, the crossing decision and one mutation decision per child: no cut point.
    EXPECT_EQ(tape.drawsConsumed(), 5);
    EXPECT_EQ(evolver.population.size(), 2u);
}

TEST(EvolverStep, unknownSelectorTypeBreedsWithTheRouletteWheelAndSaysSo)
{
    auto breed = [](int selectorType, int eliteCount, std::string& printed) {
        // Each call starts from the same seed, so the populations differ only if the selection
        // does.
        modules::programRandom().seed(31);
        Evolver evolver(6, eliteCount, selectorType, 0.8f, 0.2f, 10.0f, controllerTemplate());
        for (std::size_t k = 0; k < evolver.population.size(); ++k) {
            evolver.population[k].fitness = static_cast<float>(k % 3);
        }
        testing::internal::CaptureStdout();
        evolver.step();
        printed = testing::internal::GetCapturedStdout();
        return dataOf(evolver.population);
    };
    std::string printed;
    const auto byRoulette = breed(ROULETTE, 1, printed);
    for (int selectorType : {-1, 2, 5}) {
        EXPECT_EQ(breed(selectorType, 1, printed), byRoulette) << selectorType;
        // Size 6 with elite 1 breeds 3 pairs and so selects 6 times, yet the note appears once per
        // step.
        EXPECT_EQ(printed, "Note: Evolver::step: unknown selector type " + std::to_string(selectorType) +
                               ", using the roulette wheel\n");
        breed(selectorType, 6, printed);
        EXPECT_EQ(printed, "") << "no breeding, no selector needed";
    }
}

TEST(EvolverStep, refusesToBreedFromAnEmptyPopulation)
{
    modules::programRandom().seed(3);
    Evolver evolver(3, 1, ROULETTE, 0.8f, 0.05f, 10.0f, controllerTemplate());
    // The size stays 3 while no parents are left, unlike an evolver of size 0, which has nothing
    // to breed and still advances its generation.
    evolver.population.clear();
    testing::internal::CaptureStdout();
    evolver.step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Evolver::step: no networks to breed from\n");
    EXPECT_TRUE(evolver.population.empty());
    EXPECT_EQ(evolver.generation, 0);
}

TEST(EvolverMutate, drawsADecisionForEveryValueAndAddsScaledNoiseBelowTheRate)
{
    struct Case {
        float rate;
        long draws; // -1: depends on how many values mutate
    };
    // At rate 0 each value costs its decision alone; at rate 1 it also costs the two draws of
    // fRand2, so 3 * 34 = 102.
    const Case cases[] = {{0.0f, 34}, {1.0f, 3 * 34}, {0.5f, -1}};
    for (const Case& c : cases) {
        Evolver evolver(0, 0, ROULETTE, 0.8f, c.rate, 3.0f, NeuralNetwork());
        NeuralNetwork network = makeNetwork({4, 4, 2}, countingValues(34, 0.0f), 6.0f);
        RandomTape tape(55);
        evolver.mutate(network);

        // Replayed after the call, which works because the tape reads its own draws and not the
        // program's generator.
        std::vector<float> expected = countingValues(34, 0.0f);
        for (float& value : expected) {
            if (tape.fRand() < c.rate) {
                value += tape.fRand2() * 3.0f;
            }
        }
        EXPECT_EQ(network.getData(), expected) << "rate " << c.rate;
        EXPECT_EQ(network.fitness, 6.0f);
        EXPECT_EQ(tape.drawsConsumed(), c.draws < 0 ? static_cast<long>(tape.position) : c.draws) << "rate " << c.rate;
        if (c.rate == 0.0f) {
            EXPECT_EQ(network.getData(), countingValues(34, 0.0f));
        }
    }
}

TEST(Evolver, goesOnFromASavedPopulationAsTheEvolverItCameFromWould)
{
    modules::programRandom().seed(3);
    Evolver original(7, 2, TOURNAMENT, 0.8f, 0.3f, 2.0f, controllerTemplate());
    original.step();
    for (std::size_t i = 0; i < original.population.size(); ++i) {
        // Ties are wanted here: how they rank depends on the order of the population, so the
        // resumed evolver must keep that order as well as the fitness.
        original.population[i].fitness = static_cast<float>(i % 3);
    }

    modules::programRandom().seed(5);
    // Notes the first draw after seed 5; if the constructor drew anything, the next draw after it
    // would be a later one.
    const int firstDraw = modules::programRandom().next();
    modules::programRandom().seed(5);
    Evolver resumed(7, 2, TOURNAMENT, 0.8f, 0.3f, 2.0f, original.population, original.generation);
    EXPECT_EQ(modules::programRandom().next(), firstDraw) << "going on from a population must draw nothing";
    EXPECT_EQ(resumed.generation, 1);
    EXPECT_EQ(dataOf(resumed.population), dataOf(original.population));
    EXPECT_EQ(fitnessOf(resumed.population), fitnessOf(original.population));

    // Seeding anew before each step gives both evolvers the same draws, so a difference could only
    // come from what the resumed one took over.
    modules::programRandom().seed(11);
    original.step();
    modules::programRandom().seed(11);
    resumed.step();
    EXPECT_EQ(resumed.generation, original.generation);
    EXPECT_EQ(dataOf(resumed.population), dataOf(original.population));
}
