/*
 * Turns the program generator's integers into floats on a decimal grid.
 */
#include "nn/Random.h"

#include "nn/RandomGenerator.h"

namespace modules {

namespace {

float drawMagnitude()
{
    // A draw of 123456789 leaves 6789, which becomes 0.6789.
    return static_cast<float>((programRandom().next() % 10000) * 0.0001);
}

} // namespace

float fRand()
{
    return drawMagnitude();
}

float fRand2()
{
    // A separate statement fixes the order: sign first, then magnitude.
    const bool positive = programRandom().next() % 2 != 0;
    const float magnitude = drawMagnitude();
    return positive ? magnitude : -magnitude;
}

} // namespace modules
