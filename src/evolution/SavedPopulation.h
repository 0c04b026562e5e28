#pragma once

#include <string>
#include <vector>

#include "evolution/EvolutionParameters.h"
#include "nn/NeuralNetwork.h"

namespace modules {

// A run as it stood when a generation ended: its values, the number of that
// generation, every network with the fitness it earned in it and, where the
// file holds it, the random generator's state at that moment. A run
// can go on from here exactly as it would have gone on then.
class SavedPopulation {
public:
    EvolutionParameters parameters;
    // Generations finished; the networks' fitness is from the last of them.
    int generation = 0;
    std::vector<NeuralNetwork> networks;
    // Meaningful only to the generator that captured it
    // (RandomGenerator::capture); an empty kind means that there is none.
    std::string randomStateKind;
    std::vector<unsigned char> randomState;

    // Layer sizes of every network of a run with these values.
    static std::vector<int> networkShape(const EvolutionParameters& parameters);
    // A network of that shape with every value 0; drawing nothing from the
    // random generator, so that reading a file leaves a run's draws alone.
    static NeuralNetwork emptyNetwork(const EvolutionParameters& parameters);
};

} // namespace modules
