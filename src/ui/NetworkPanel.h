#pragma once

#include <vector>

#include "monitor/Box.h"
#include "monitor/NetworkLayout.h"

namespace modules {

class NeuralNetwork;
class PanelCanvas;

// The followed car's network as it drives: inputs with their sensor
// readings, hidden neurons and outputs filled by their current output,
// connections coloured by the sign of their weight and thicker the larger it
// is, with a legend of both.
class NetworkPanel {
public:
    // The panel fills its box; it needs no more height than this, which
    // holds the largest layer at the largest pitch.
    static int heightFor(const NeuralNetwork& network, const PanelCanvas& canvas);
    void draw(PanelCanvas& canvas, const Box& box, const NeuralNetwork& network, float fitness);

private:
    void drawConnections(PanelCanvas& canvas, const NeuralNetwork& network);
    void drawNeurons(PanelCanvas& canvas, const NeuralNetwork& network);
    void drawLabels(PanelCanvas& canvas, const NeuralNetwork& network, const Box& area);
    // What the colours and widths mean, in two rows at the bottom.
    void drawLegend(PanelCanvas& canvas, const Box& area);
    static Box legendArea(const Box& inside, const PanelCanvas& canvas);
    // Where the neurons go in the area inside the window.
    static Box neuronArea(const Box& inside, const PanelCanvas& canvas, NetworkLayout::Labels labels);
    static NetworkLayout::Labels labelsFor(const Box& inside, const PanelCanvas& canvas, std::size_t layerCount);

    std::vector<int> layerSizes;
    NetworkLayout layout;
    NetworkLayout::Labels labels = NetworkLayout::Labels::NAMED;
};

} // namespace modules
