/*
 * Spreads each layer's shown neurons about the area's middle at that layer's own pitch, then
 * derives one radius from the tightest pitch. The label and height helpers work from sizes alone,
 * without an arranged layout.
 */
#include "monitor/NetworkLayout.h"

#include <algorithm>

namespace modules {

NetworkLayout NetworkLayout::arrange(const std::vector<int>& layerSizes, const Box& area)
{
    NetworkLayout layout;
    const float height = static_cast<float>(std::max(area.height(), 0));
    const float middle = area.top + height / 2;
    // A height of 100 fits 16 neurons; even no height leaves room for one.
    const int fitting = std::max(1, static_cast<int>(height / SMALLEST_PITCH));
    float smallestPitch = LARGEST_PITCH;
    const size_t layerCount = layerSizes.size();
    for (size_t i = 0; i < layerCount; ++i) {
        Layer layer;
        layer.neuronCount = std::max(layerSizes[i], 0);
        const int shown = std::min(layer.neuronCount, fitting);
        // A lone layer is centred, which also avoids dividing by zero.
        const float x = layerCount == 1 ? area.left + area.width() / 2.0f
                                        : area.left + area.width() * static_cast<float>(i) / (layerCount - 1);
        const float pitch = shown > 0 ? std::min(height / shown, LARGEST_PITCH) : LARGEST_PITCH;
        // Three neurons sit at -1, 0 and 1 pitches from the middle, four at -1.5 to 1.5.
        for (int k = 0; k < shown; ++k)
            layer.neurons.push_back({x, middle + (k - (shown - 1) / 2.0f) * pitch});
        if (shown > 0)
            smallestPitch = std::min(smallestPitch, pitch);
        layout.layers.push_back(std::move(layer));
    }
    // At 0.35 of the pitch neighbours keep a gap: pitch 10 gives radius 3.5.
    layout.radius = std::clamp(smallestPitch * 0.35f, SMALLEST_RADIUS, LARGEST_RADIUS);
    return layout;
}

NetworkLayout::Labels NetworkLayout::labelsFor(int width, int layerCount, int namedRoom, int leastColumnGap)
{
    // A width of 400 with 160 for names and 4 layers leaves 240 / 3 = 80 per gap.
    const int gaps = std::max(layerCount - 1, 1);
    return (width - namedRoom) / gaps >= leastColumnGap ? Labels::NAMED : Labels::READINGS;
}

int NetworkLayout::heightFor(const std::vector<int>& layerSizes)
{
    int largest = 1;
    for (int size : layerSizes)
        largest = std::max(largest, size);
    return static_cast<int>(largest * LARGEST_PITCH);
}

} // namespace modules
