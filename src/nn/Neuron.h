#pragma once

#include <vector>

namespace modules {

struct Neuron {
    // One weight per neuron of the previous layer; empty in the input layer.
    std::vector<float> weights;
    float threshold = 0.0f;
    // Kept so that the neuron can be re-drawn later with the range it was made with.
    float weightRange = 1.0f;
    // Result of the last forward pass, also its accumulator.
    float output = 0.0f;

    // Draws the threshold, then each weight, from fRand2() scaled by weightRange.
    void randomize();
};

} // namespace modules
