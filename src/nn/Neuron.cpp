/*
 * Gives a neuron new random values; the draw order shapes seeded runs.
 */
#include "nn/Neuron.h"

#include "nn/Random.h"

namespace modules {

void Neuron::randomize()
{
    threshold = fRand2() * weightRange;
    for (float& weight : weights) {
        weight = fRand2() * weightRange;
    }
}

} // namespace modules
