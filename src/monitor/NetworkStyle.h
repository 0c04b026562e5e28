#pragma once

#include <cstdint>

namespace modules {

// How the network panel shows values, as 0xAARRGGBB colours: a connection's
// colour by the sign of its weight, its thickness and opacity by its size
// against the largest weight shown; a neuron's fill by its output, dark at 0
// and bright at 1.
class NetworkStyle {
public:
    static constexpr std::uint32_t POSITIVE = 0xFF1F6FE0;
    static constexpr std::uint32_t NEGATIVE = 0xFFE0442A;
    static constexpr std::uint32_t QUIET_FILL = 0xFF202630;
    static constexpr std::uint32_t BUSY_FILL = 0xFFFFE45C;
    static constexpr float THINNEST = 1;
    static constexpr float THICKEST = 4;

    static std::uint32_t connectionColour(float weight, float largestMagnitude);
    static float connectionThickness(float weight, float largestMagnitude);
    // Outputs outside 0..1 are clamped.
    static std::uint32_t neuronFill(float output);
};

} // namespace modules
