#include "nn/Random.h"

#include <cstdlib>

namespace modules {

namespace {

float drawMagnitude() {
    return static_cast<float>((std::rand() % 10000) * 0.0001);
}

}  // namespace

float fRand() {
    return drawMagnitude();
}

float fRand2() {
    const bool positive = std::rand() % 2 != 0;
    const float magnitude = drawMagnitude();
    return positive ? magnitude : -magnitude;
}

}  // namespace modules
