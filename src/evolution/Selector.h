#pragma once

#include "nn/NeuralNetwork.h"

namespace modules {

class Evolver;

// Chooses parents from the evolver's ranked population during one step.
class Selector {
public:
    // Not owned; only its population is read.
    Evolver* evolver;

    explicit Selector(Evolver* evolver) : evolver(evolver) {}
    virtual ~Selector() = default;

    // A copy of the chosen network, fitness included.
    virtual NeuralNetwork select() = 0;
};

} // namespace modules
