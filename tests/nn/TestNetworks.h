#pragma once

#include <vector>

#include "nn/NeuralNetwork.h"

// Builds a network of the given shape with chosen values, without touching the
// random generator (addLayer would draw).
inline modules::NeuralNetwork makeNetwork(const std::vector<int>& shape, const std::vector<float>& values,
                                          float fitness = 0.0f)
{
    modules::NeuralNetwork network;
    std::size_t inputs = 0;
    for (int count : shape) {
        network.layers.emplace_back(static_cast<std::size_t>(count));
        for (modules::Neuron& neuron : network.layers.back()) {
            neuron.weights.assign(inputs, 0.0f);
        }
        inputs = static_cast<std::size_t>(count);
    }
    network.setData(values);
    network.fitness = fitness;
    return network;
}

// A one-value network whose only value tells it apart from the others.
inline modules::NeuralNetwork makeTagged(float tag, float fitness)
{
    return makeNetwork({1}, {tag}, fitness);
}

inline float tagOf(const modules::NeuralNetwork& network)
{
    return network.layers.at(0).at(0).threshold;
}
