/*
 * Builds a layered network, runs inputs through it, and flattens its values into one vector and
 * back. Layers are appended from input to output, since addLayer sizes each neuron's weights by
 * the layer before it. process leaves its results in the neurons, where the next layer reads them,
 * so the object carries the state of its last pass. getData and setData walk layers and neurons in
 * the same order, and that shared order is what makes a flattened vector readable again.
 */
#include "nn/NeuralNetwork.h"

#include <cstdio>

#include "exactmath/Exponential.h"
#include "nn/NoteLines.h"

namespace modules {

NeuralNetwork::NeuralNetwork(float weightRange) : weightRange(weightRange), fitness(0.0f) {}

void NeuralNetwork::addLayer(int count)
{
    // Tested before the cast to size_t, which would turn a negative count into a huge one.
    if (count < 0) {
        char line[128];
        std::snprintf(line, sizeof line, "Error: NeuralNetwork::addLayer: negative neuron count %d", count);
        writeNoteLine(line);
        return;
    }
    // The first layer has nothing before it, so its neurons get no weights. After a layer of 3,
    // each new neuron gets 3.
    const std::size_t inputCount = layers.empty() ? 0 : layers.back().size();
    std::vector<Neuron> layer(static_cast<std::size_t>(count));
    for (Neuron& neuron : layer) {
        neuron.weights.assign(inputCount, 0.0f);
        // Must be set before randomize, which scales its draws by the neuron's own range.
        neuron.weightRange = weightRange;
        neuron.randomize();
    }
    layers.push_back(std::move(layer));
}

// Draws in the order addLayer did, so the order of layers and neurons decides which random number
// lands where.
void NeuralNetwork::randomize()
{
    for (std::vector<Neuron>& layer : layers) {
        for (Neuron& neuron : layer) {
            neuron.randomize();
        }
    }
}

void NeuralNetwork::process(const std::vector<float>& inputs, std::vector<float>& outputs)
{
    if (layers.empty()) {
        writeNoteLine("Error: NeuralNetwork::process: no neuron layers.");
        return;
    }
    if (inputs.size() != layers.front().size()) {
        writeNoteLine("Error: NeuralNetwork::process: incorrect number of inputs given");
        return;
    }
    // Input neurons pass their value on as it is; their threshold is never read.
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        layers.front()[j].output = inputs[j];
    }
    for (std::size_t i = 1; i < layers.size(); ++i) {
        const std::vector<Neuron>& previous = layers[i - 1];
        for (Neuron& neuron : layers[i]) {
            neuron.output = 0.0f;
            for (std::size_t k = 0; k < previous.size(); ++k) {
                neuron.output += neuron.weights[k] * previous[k].output;
            }
            // The threshold shifts the logistic curve: a weighted sum equal to it leaves 0 here
            // and gives 1 / (1 + 1) = 0.5 below.
            neuron.output -= neuron.threshold;
            neuron.output = static_cast<float>(1.0 / (powerOfE(-neuron.output) + 1.0));
        }
    }
    const std::vector<Neuron>& last = layers.back();
    outputs.assign(last.size(), 0.0f);
    for (std::size_t j = 0; j < last.size(); ++j) {
        outputs[j] = last[j].output;
    }
}

std::vector<float> NeuralNetwork::getData() const
{
    std::vector<float> data;
    // Layers of 2 and 3 neurons need 2 * 1 + 3 * (2 + 1) = 11 values.
    data.reserve(countValues());
    for (const std::vector<Neuron>& layer : layers) {
        for (const Neuron& neuron : layer) {
            data.insert(data.end(), neuron.weights.begin(), neuron.weights.end());
            data.push_back(neuron.threshold);
        }
    }
    return data;
}

void NeuralNetwork::setData(const std::vector<float>& data)
{
    const std::size_t expected = countValues();
    // Only the total length is compared, so the caller must pair the data with a network of the
    // same layer sizes.
    if (data.size() != expected) {
        char line[128];
        std::snprintf(line, sizeof line, "Error: NeuralNetwork::setData: expected %zu values, got %zu", expected,
                      data.size());
        writeNoteLine(line);
        return;
    }
    std::size_t index = 0;
    for (std::vector<Neuron>& layer : layers) {
        for (Neuron& neuron : layer) {
            for (float& weight : neuron.weights) {
                weight = data[index++];
            }
            neuron.threshold = data[index++];
        }
    }
}

// The result points into the population and lasts only as long as that vector keeps its elements
// in place.
NeuralNetwork* NeuralNetwork::getFittest(std::vector<NeuralNetwork>& population)
{
    if (population.empty()) {
        return nullptr;
    }
    NeuralNetwork* best = &population.front();
    for (NeuralNetwork& network : population) {
        if (network.fitness > best->fitness) {
            best = &network;
        }
    }
    return best;
}

std::size_t NeuralNetwork::countValues() const
{
    std::size_t count = 0;
    for (const std::vector<Neuron>& layer : layers) {
        for (const Neuron& neuron : layer) {
            count += neuron.weights.size() + 1;
        }
    }
    return count;
}

} // namespace modules
