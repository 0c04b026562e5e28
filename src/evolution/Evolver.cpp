/*
 * Breeds one generation of networks from the last. A step ranks the population by fitness, copies
 * the elite unchanged, fills the other places with pairs of selected, crossed and mutated
 * children, and then replaces the population as a whole. The random draws come in a fixed order,
 * so changing that order changes what a seeded run breeds.
 */
#include "evolution/Evolver.h"

#include <cstdio>
#include <utility>

#include "evolution/EvolutionParameters.h"
#include "evolution/RouletteWheelSelector.h"
#include "evolution/TournamentSelector.h"
#include "nn/NoteLines.h"
#include "nn/Random.h"
#include "nn/RandomGenerator.h"

namespace modules {

Evolver::Evolver(int populationSize, int eliteCount, int selectorType, float crossoverRate, float mutationRate,
                 float mutationMagnitude, const NeuralNetwork& templateNetwork)
    : populationSize(populationSize), eliteCount(eliteCount), selectorType(selectorType), crossoverRate(crossoverRate),
      mutationRate(mutationRate), mutationMagnitude(mutationMagnitude), generation(0)
{
    for (int i = 0; i < populationSize; ++i) {
        population.push_back(templateNetwork);
        population.back().randomize();
    }
}

Evolver::Evolver(int populationSize, int eliteCount, int selectorType, float crossoverRate, float mutationRate,
                 float mutationMagnitude, std::vector<NeuralNetwork> population, int generation)
    : population(std::move(population)), populationSize(populationSize), eliteCount(eliteCount),
      selectorType(selectorType), crossoverRate(crossoverRate), mutationRate(mutationRate),
      mutationMagnitude(mutationMagnitude), generation(generation)
{}

void Evolver::step()
{
    rank();

    std::vector<NeuralNetwork> next;
    int j = 0;
    // Stops at whichever runs out first: the elite count, the places or the networks at hand, as a
    // population handed in may differ in size from populationSize.
    while (j < eliteCount && j < populationSize && static_cast<std::size_t>(j) < population.size()) {
        next.push_back(population[static_cast<std::size_t>(j)]);
        ++j;
    }

    if (j < populationSize) {
        if (population.empty()) {
            writeNoteLine("Error: Evolver::step: no networks to breed from");
            // Leaves the generation number as it was.
            return;
        }
        // The selector is built on this evolver after ranking, so population must stay as it is
        // until all children are bred; they gather in next.
        const std::unique_ptr<Selector> selector = makeSelector();
        while (j < populationSize) {
            NeuralNetwork childA = selector->select();
            NeuralNetwork childB = selector->select();
            crossover(childA, childB);
            mutate(childA);
            mutate(childB);
            next.push_back(std::move(childA));
            // With 5 places and 2 elites, the pairs start at places 2 and 4, and the second pair
            // has room for one child only. The other is still bred, and its draws still count.
            if (j < populationSize - 1) {
                next.push_back(std::move(childB));
            }
            j += 2;
        }
    }

    population = std::move(next);
    ++generation;
}

void Evolver::mutate(NeuralNetwork& network)
{
    std::vector<float> data = network.getData();
    for (float& value : data) {
        // The decision is drawn for every value, whatever the rate, to keep runs reproducible.
        if (fRand() < mutationRate) {
            value += fRand2() * mutationMagnitude;
        }
    }
    network.setData(data);
}

// A selection sort on purpose: where it leaves equal fitness values decides which
// networks breed, and runs seeded alike must breed alike.
void Evolver::rank()
{
    for (std::size_t i = 0; i < population.size(); ++i) {
        std::size_t best = i;
        for (std::size_t k = i + 1; k < population.size(); ++k) {
            if (population[k].fitness > population[best].fitness) {
                best = k;
            }
        }
        std::swap(population[i], population[best]);
    }
}

std::unique_ptr<Selector> Evolver::makeSelector()
{
    if (selectorType == EvolutionParameters::TOURNAMENT) {
        return std::make_unique<TournamentSelector>(this);
    }
    // An unknown type falls back to the roulette wheel, with a note in each step that breeds.
    if (selectorType != EvolutionParameters::ROULETTE_WHEEL) {
        char line[128];
        std::snprintf(line, sizeof line, "Note: Evolver::step: unknown selector type %d, using the roulette wheel",
                      selectorType);
        writeNoteLine(line);
    }
    return std::make_unique<RouletteWheelSelector>(this);
}

void Evolver::crossover(NeuralNetwork& a, NeuralNetwork& b)
{
    // Without a crossover the two children go on as copies of their parents, to be changed by
    // mutation only.
    if (fRand() >= crossoverRate) {
        return;
    }
    std::vector<float> dataA = a.getData();
    std::vector<float> dataB = b.getData();
    const std::size_t n = dataA.size();
    // A cut needs a value on each side of it.
    if (n < 2) {
        return;
    }
    // The cut lies from 1 to n - 1, so both children get values from both parents. With n = 5, a
    // draw of 10 gives 10 % 4 + 1 = 3, and the values at 3 and 4 change places.
    const std::size_t cut = static_cast<std::size_t>(static_cast<unsigned>(programRandom().next())) % (n - 1) + 1;
    for (std::size_t index = cut; index < n; ++index) {
        std::swap(dataA[index], dataB[index]);
    }
    a.setData(dataA);
    b.setData(dataB);
}

} // namespace modules
