#pragma once

#include "evolution/Selector.h"

namespace modules {

// Chooses a network with a chance proportional to its fitness.
class RouletteWheelSelector : public Selector {
public:
    // Summed once, when the selector is made.
    float totalFitness;

    explicit RouletteWheelSelector(Evolver* evolver);

    NeuralNetwork select() override;
};

} // namespace modules
