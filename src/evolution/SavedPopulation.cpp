/*
 * Derives a run's layer sizes from its parameters and builds a zero-weight network to match, layer
 * by layer from the input side.
 */
#include "evolution/SavedPopulation.h"

namespace modules {

std::vector<int> SavedPopulation::networkShape(const EvolutionParameters& parameters)
{
    return {EvolutionParameters::INPUT_COUNT, parameters.hiddenNeuronCount, EvolutionParameters::OUTPUT_COUNT};
}

NeuralNetwork SavedPopulation::emptyNetwork(const EvolutionParameters& parameters)
{
    NeuralNetwork network(parameters.weightRange);
    // Each neuron has one weight per neuron of the layer before: sizes 4, 6, 2 would give 0, 4 and
    // 6 weights.
    std::size_t inputs = 0;
    for (const int size : networkShape(parameters)) {
        std::vector<Neuron> layer(static_cast<std::size_t>(size));
        for (Neuron& neuron : layer) {
            neuron.weights.assign(inputs, 0.0f);
            neuron.weightRange = parameters.weightRange;
        }
        // Taken before the move below, which gives the layer's contents away.
        inputs = layer.size();
        network.layers.push_back(std::move(layer));
    }
    return network;
}

} // namespace modules
