#include "monitor/NetworkStyle.h"

#include <algorithm>
#include <cmath>

namespace modules {

namespace {

// The weight's size as a share of the largest, 0 where that cannot be told.
float strength(float weight, float largestMagnitude)
{
    const float share = std::abs(weight) / largestMagnitude;
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
}

std::uint32_t channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

} // namespace

std::uint32_t NetworkStyle::connectionColour(float weight, float largestMagnitude)
{
    const std::uint32_t colour = weight < 0 ? NEGATIVE : POSITIVE;
    // Weak connections fade so that the strong ones stand out, but stay visible.
    const auto alpha = static_cast<std::uint32_t>(std::lround(90 + 165 * strength(weight, largestMagnitude)));
    return (alpha << 24) | (colour & 0x00FFFFFF);
}

float NetworkStyle::connectionThickness(float weight, float largestMagnitude)
{
    return THINNEST + (THICKEST - THINNEST) * strength(weight, largestMagnitude);
}

std::uint32_t NetworkStyle::neuronFill(float output)
{
    const float share = std::isfinite(output) ? std::clamp(output, 0.0f, 1.0f) : 0.0f;
    std::uint32_t fill = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        const float quiet = static_cast<float>(channel(QUIET_FILL, shift));
        const float busy = static_cast<float>(channel(BUSY_FILL, shift));
        fill |= static_cast<std::uint32_t>(std::lround(quiet + (busy - quiet) * share)) << shift;
    }
    return fill;
}

} // namespace modules
