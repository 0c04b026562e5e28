#pragma once

#include <vector>

#include "monitor/Box.h"
#include "monitor/Point.h"

namespace modules {

// Where a layered network's neurons go in an area: one column per layer from
// the left edge to the right, each column's neurons evenly spaced about the
// middle. A layer with more neurons than fit at the smallest pitch shows its
// first ones only.
class NetworkLayout {
public:
    static constexpr float SMALLEST_PITCH = 6;
    static constexpr float LARGEST_PITCH = 32;
    static constexpr float SMALLEST_RADIUS = 2;
    static constexpr float LARGEST_RADIUS = 9;

    struct Layer {
        int neuronCount = 0;
        // Centres of the shown neurons, the first neuron on top.
        std::vector<Point> neurons;
    };

    std::vector<Layer> layers;
    // One size for every neuron, so that no layer looks more important.
    float radius = SMALLEST_RADIUS;

    // How the inputs and outputs are labelled: by name and reading, or,
    // where the names would leave the layers' columns closer than
    // `leastColumnGap`, by their reading alone (their order is the car's).
    enum class Labels {
        NAMED,
        READINGS
    };

    static NetworkLayout arrange(const std::vector<int>& layerSizes, const Box& area);
    // `width` is all the panel has for the labels at either side and the
    // columns between; `namedRoom` what the named labels of both sides take.
    static Labels labelsFor(int width, int layerCount, int namedRoom, int leastColumnGap);
    // The height in which the largest layer shows at the largest pitch.
    static int heightFor(const std::vector<int>& layerSizes);
};

} // namespace modules
