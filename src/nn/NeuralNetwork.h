#pragma once

#include <cstddef>
#include <vector>

#include "nn/Neuron.h"

namespace modules {

// A layered feed-forward network of logistic neurons. It steers a vehicle and is,
// flattened by getData, the genome the evolver breeds.
class NeuralNetwork {
public:
    float weightRange;
    std::vector<std::vector<Neuron>> layers;
    float fitness;

    NeuralNetwork(float weightRange = 1.0f);

    // Appends a layer fully connected to the current last one, with random values.
    void addLayer(int count);
    void randomize();
    // On failure prints one line and leaves outputs as they were.
    void process(const std::vector<float>& inputs, std::vector<float>& outputs);

    // Flat order: layers, neurons, each neuron's weights and then its threshold.
    std::vector<float> getData() const;
    // Refuses, with one line, a vector whose length does not match the network.
    void setData(const std::vector<float>& data);

    // The first network with the highest fitness; null when there is none.
    static NeuralNetwork* getFittest(std::vector<NeuralNetwork>& population);

private:
    std::size_t countValues() const;
};

} // namespace modules
