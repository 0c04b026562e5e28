/*
 * Picks a network by laying the fitness values end to end and finding the stretch a random
 * threshold falls in. The total is taken at construction, so a selector serves only while the
 * population and its fitness stay unchanged.
 */
#include "evolution/RouletteWheelSelector.h"

#include "evolution/Evolver.h"
#include "nn/NoteLines.h"
#include "nn/Random.h"
#include "nn/RandomGenerator.h"

namespace modules {

RouletteWheelSelector::RouletteWheelSelector(Evolver* evolver) : Selector(evolver), totalFitness(0.0f)
{
    // Added in the same order as in select(), so that rounding affects both sums alike.
    for (const NeuralNetwork& network : evolver->population) {
        totalFitness += network.fitness;
    }
}

NeuralNetwork RouletteWheelSelector::select()
{
    const std::vector<NeuralNetwork>& population = evolver->population;
    const float threshold = fRand() * totalFitness;
    float runningSum = 0.0f;
    for (const NeuralNetwork& network : population) {
        runningSum += network.fitness;
        // With fitness 1 and 3, a threshold of 2.5 passes the first network (sum 1) and stops at
        // the second (sum 4).
        if (runningSum >= threshold) {
            return network;
        }
    }
    // Only negative fitness values can leave the threshold unreached.
    writeNoteLine("Note: RouletteWheelSelector::select: roulette wheel failed");
    return population[static_cast<unsigned>(programRandom().next()) % population.size()];
}

} // namespace modules
