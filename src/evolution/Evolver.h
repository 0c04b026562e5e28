#pragma once

#include <memory>
#include <vector>

#include "nn/NeuralNetwork.h"

namespace modules {

class Selector;

// The genetic algorithm: ranks the population, keeps the best networks and breeds
// the rest by selection, single-point crossover and additive mutation.
class Evolver {
public:
    std::vector<NeuralNetwork> population;
    int populationSize;
    int eliteCount;
    // 0 = roulette wheel, 1 = tournament.
    int selectorType;
    float crossoverRate;
    float mutationRate;
    float mutationMagnitude;
    int generation;

    // The first population is made of freshly randomised copies of templateNetwork.
    Evolver(int populationSize, int eliteCount, int selectorType, float crossoverRate, float mutationRate,
            float mutationMagnitude, const NeuralNetwork& templateNetwork);
    // Goes on from a population already bred `generation` times, drawing
    // nothing from the random generator until the next step.
    Evolver(int populationSize, int eliteCount, int selectorType, float crossoverRate, float mutationRate,
            float mutationMagnitude, std::vector<NeuralNetwork> population, int generation);

    void step();
    void mutate(NeuralNetwork& network);

private:
    void rank();
    std::unique_ptr<Selector> makeSelector();
    void crossover(NeuralNetwork& a, NeuralNetwork& b);
};

} // namespace modules
