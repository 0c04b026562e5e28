/*
 * Draws a neural network as columns of discs joined by lines in a titled window, with readings
 * beside the outer columns and a legend below. draw works out the layer sizes, the kind of labels
 * and the layout anew each time, and the drawing methods then read labels and layout from the
 * members. They must therefore run after that step and with the same network. heightFor answers
 * beforehand how high a box the network needs, using the same area arithmetic as draw.
 */
#include "parameters/numberToString.h"
#include "ui/NetworkPanel.h"

#include <algorithm>
#include <cmath>

#include "monitor/NetworkStyle.h"
#include "nn/NeuralNetwork.h"
#include "ui/PanelCanvas.h"

using namespace irr;

namespace modules {

namespace {

const int PADDING = 10;
const int LABEL_GAP = 6;
const video::SColor OUTLINE_COLOUR(0xFF303640);
// What the car's sensors and wheels mean, in the order of the network's
// inputs and outputs.
const wchar_t* const INPUT_NAMES[] = {L"wall left", L"wall right", L"item left", L"item right"};
const wchar_t* const OUTPUT_NAMES[] = {L"turn", L"speed"};
// One row for weights and one for outputs. legendArea reserves this many lines, so a further row
// in drawLegend needs a larger count here.
const int LEGEND_ROWS = 2;
const float SWATCH_LENGTH = 18;
const int LEGEND_GAP = 4;
const int LEGEND_SPACING = 12;
// Closer than this many rows of text, the connections run together.
const int LEAST_COLUMN_GAP_ROWS = 4;
// The widest reading either side shows.
const wchar_t* const WIDEST_READING = L"-0.00";

// Two decimals, in the program's number format.
core::stringw reading(float value)
{
    // Rounds by way of hundredths: 0.237 becomes 23.7, then 24, then 0.24.
    return numberToString(std::round(value * 100) / 100);
}

// An index past the names is shown as a number counted from 1: the fifth input, index 4, is
// labelled 5 before its reading.
core::stringw labelFor(const wchar_t* const* names, size_t nameCount, size_t index, float value,
                       NetworkLayout::Labels labels)
{
    if (labels == NetworkLayout::Labels::READINGS)
        return reading(value);
    core::stringw label = index < nameCount ? core::stringw(names[index]) : core::stringw(static_cast<s32>(index + 1));
    label += L" ";
    label += reading(value);
    return label;
}

} // namespace

// The width left after padding and disc edges, together with namedRoom, mirrors what neuronArea
// takes away for named labels. The two must change together, or the choice is made for another
// width than the one drawn.
NetworkLayout::Labels NetworkPanel::labelsFor(const Box& inside, const PanelCanvas& canvas, std::size_t layerCount)
{
    const int namedRoom = canvas.textWidth(L"item right 0.00") + canvas.textWidth(L"speed 0.00") + 2 * LABEL_GAP;
    const int width = inside.width() - 2 * PADDING - 2 * (static_cast<int>(NetworkLayout::LARGEST_RADIUS) + 2);
    return NetworkLayout::labelsFor(width, static_cast<int>(layerCount), namedRoom,
                                    LEAST_COLUMN_GAP_ROWS * canvas.lineHeight());
}

Box NetworkPanel::neuronArea(const Box& inside, const PanelCanvas& canvas, NetworkLayout::Labels labels)
{
    // Room for the captions above and the readings at either side.
    const bool named = labels == NetworkLayout::Labels::NAMED;
    const int inputRoom = canvas.textWidth(named ? L"item right 0.00" : WIDEST_READING) + LABEL_GAP;
    const int outputRoom = canvas.textWidth(named ? L"speed 0.00" : WIDEST_READING) + LABEL_GAP;
    // Room for half a disc of the largest radius and 2 pixels more, so that a neuron centred on
    // the area's edge stays clear of its label.
    const int edge = static_cast<int>(NetworkLayout::LARGEST_RADIUS) + 2;
    return {inside.left + PADDING + inputRoom + edge, inside.top + PADDING + canvas.lineHeight(),
            inside.right - PADDING - outputRoom - edge, legendArea(inside, canvas).top - PADDING / 2};
}

Box NetworkPanel::legendArea(const Box& inside, const PanelCanvas& canvas)
{
    const int bottom = inside.bottom - PADDING / 2;
    return {inside.left + PADDING, bottom - LEGEND_ROWS * canvas.lineHeight(), inside.right - PADDING, bottom};
}

// The kind of labels moves only the left and right edges of the area, so NAMED serves here
// whatever draw chooses later.
int NetworkPanel::heightFor(const NeuralNetwork& network, const PanelCanvas& canvas)
{
    std::vector<int> sizes;
    for (const std::vector<Neuron>& layer : network.layers)
        sizes.push_back(static_cast<int>(layer.size()));
    // An empty box turns the area inside out, and its top less its bottom is then the height that
    // everything but the neurons takes. With lines of 14 and a bar of 14, the area runs from 42 to
    // -39, which adds 81.
    const Box inside = canvas.insideWindow({0, 0, 0, 0}, true);
    const Box area = neuronArea(inside, canvas, NetworkLayout::Labels::NAMED);
    return NetworkLayout::heightFor(sizes) + area.top - area.bottom;
}

void NetworkPanel::draw(PanelCanvas& canvas, const Box& box, const NeuralNetwork& network, float fitness)
{
    core::stringw note(L"fitness ");
    note += numberToString(fitness);
    // The window comes first, as later shapes are drawn over its background, and it returns the
    // area everything else is placed in.
    const Box inside = canvas.window(box, L"Followed car's network", note.c_str(), true);
    const int height = canvas.lineHeight();

    layerSizes.clear();
    for (const std::vector<Neuron>& layer : network.layers)
        layerSizes.push_back(static_cast<int>(layer.size()));
    // Chosen before the layout, because named labels leave the neurons a narrower area.
    labels = labelsFor(inside, canvas, layerSizes.size());
    layout = NetworkLayout::arrange(layerSizes, neuronArea(inside, canvas, labels));

    // Connections go before neurons so that the discs cover the ends of the lines.
    drawConnections(canvas, network);
    drawNeurons(canvas, network);
    drawLabels(
        canvas, network,
        {inside.left + PADDING, inside.top + PADDING / 2, inside.right - PADDING, inside.top + PADDING / 2 + height});
    drawLegend(canvas, legendArea(inside, canvas));
}

// Each helper draws one thing and returns the x where the next may start, so the calls chain from
// left to right, a sign's word taking its start from its swatch.
void NetworkPanel::drawLegend(PanelCanvas& canvas, const Box& area)
{
    const video::SColor text = canvas.textColour();
    const int height = canvas.lineHeight();
    // Writes one word at `left` in the row from `top`, and returns where the next thing goes.
    auto word = [&](const wchar_t* what, int left, int top) {
        // Clipped at the legend's edge only: a last letter may reach past its advance.
        canvas.text(what, {left, top, area.right, top + height}, text, PanelCanvas::Align::LEFT);
        return left + canvas.textWidth(what) + LEGEND_GAP;
    };
    auto swatch = [&](std::uint32_t colour, int left, int top) {
        const float middle = top + height / 2.0f;
        canvas.line({static_cast<float>(left), middle}, {left + SWATCH_LENGTH, middle}, NetworkStyle::THICKEST,
                    video::SColor(colour));
        return left + static_cast<int>(SWATCH_LENGTH) + LEGEND_GAP;
    };
    auto neuron = [&](float output, int left, int top) {
        const float radius = height / 2.0f - 1;
        canvas.disc({left + radius, top + height / 2.0f}, radius, video::SColor(NetworkStyle::neuronFill(output)),
                    OUTLINE_COLOUR);
        // With lines of 14 the radius is 6, and the next thing starts 16 to the right: 12 for the
        // disc and 4 for the gap.
        return left + static_cast<int>(2 * radius) + LEGEND_GAP;
    };

    const wchar_t* const thicker = L"thicker: larger";
    int top = area.top;
    int left = word(L"weight", area.left, top);
    // word has already added LEGEND_GAP, so only the difference is added and the entries stand
    // LEGEND_SPACING apart.
    left = word(L"+", swatch(NetworkStyle::POSITIVE, left, top), top) + LEGEND_SPACING - LEGEND_GAP;
    left = word(L"-", swatch(NetworkStyle::NEGATIVE, left, top), top) + LEGEND_SPACING - LEGEND_GAP;
    // After the outputs' row where a narrow panel has no room for it here.
    const bool besideWeights = left + canvas.textWidth(thicker) <= area.right;
    if (besideWeights)
        word(thicker, left, top);

    top += height;
    left = word(L"output", area.left, top);
    left = word(L"0", neuron(0, left, top), top) + LEGEND_SPACING - LEGEND_GAP;
    left = word(L"1", neuron(1, left, top), top) + LEGEND_SPACING - LEGEND_GAP;
    // In the second row the words are cut to the width that is left.
    if (!besideWeights)
        word(canvas.shortened(thicker, area.right - left).c_str(), left, top);
}

void NetworkPanel::drawConnections(PanelCanvas& canvas, const NeuralNetwork& network)
{
    // A first pass finds the largest weight among the connections shown, since thickness and
    // colour are relative to it. Both passes need the same limits, or a weight could exceed the
    // largest.
    float largest = 0;
    for (size_t i = 1; i < layout.layers.size(); ++i) {
        for (size_t k = 0; k < layout.layers[i].neurons.size(); ++k) {
            const std::vector<float>& weights = network.layers[i][k].weights;
            // Weight j belongs to neuron j of the layer before. The smaller count keeps j inside
            // both lists when the layout places fewer neurons than there are weights.
            const size_t shown = std::min(weights.size(), layout.layers[i - 1].neurons.size());
            for (size_t j = 0; j < shown; ++j)
                largest = std::max(largest, std::abs(weights[j]));
        }
    }
    for (size_t i = 1; i < layout.layers.size(); ++i) {
        const NetworkLayout::Layer& from = layout.layers[i - 1];
        const NetworkLayout::Layer& to = layout.layers[i];
        for (size_t k = 0; k < to.neurons.size(); ++k) {
            const std::vector<float>& weights = network.layers[i][k].weights;
            const size_t shown = std::min(weights.size(), from.neurons.size());
            for (size_t j = 0; j < shown; ++j) {
                canvas.line(from.neurons[j], to.neurons[k], NetworkStyle::connectionThickness(weights[j], largest),
                            video::SColor(NetworkStyle::connectionColour(weights[j], largest)));
            }
        }
    }
}

// Bounded by the layout and not by the network, as the layout may place only the first neurons of
// a large layer.
void NetworkPanel::drawNeurons(PanelCanvas& canvas, const NeuralNetwork& network)
{
    for (size_t i = 0; i < layout.layers.size(); ++i) {
        const std::vector<Point>& neurons = layout.layers[i].neurons;
        for (size_t k = 0; k < neurons.size(); ++k) {
            canvas.disc(neurons[k], layout.radius, video::SColor(NetworkStyle::neuronFill(network.layers[i][k].output)),
                        OUTLINE_COLOUR);
        }
    }
}

void NetworkPanel::drawLabels(PanelCanvas& canvas, const NeuralNetwork& network, const Box& captions)
{
    // Must come before last is worked out: with no layers, size() - 1 would wrap round to a huge
    // index.
    if (layout.layers.empty())
        return;
    const video::SColor text = canvas.textColour();
    const int height = canvas.lineHeight();
    const size_t last = layout.layers.size() - 1;
    // The readings name the inputs and outputs; only the layers between need a caption.
    for (size_t i = 1; i < last; ++i) {
        const NetworkLayout::Layer& layer = layout.layers[i];
        if (layer.neurons.empty())
            continue;
        core::stringw caption(L"hidden");
        // Says so when not every neuron is placed: 12 placed out of 40 reads "hidden (12 of 40)".
        if (layer.neurons.size() < static_cast<size_t>(layer.neuronCount)) {
            caption += L" (";
            caption += core::stringw(static_cast<s32>(layer.neurons.size()));
            caption += L" of ";
            caption += core::stringw(layer.neuronCount);
            caption += L")";
        }
        const int x = static_cast<int>(layer.neurons.front().x);
        const int width = canvas.textWidth(caption.c_str());
        // A box twice as wide as the text centres it on the column: at x 100 with a width of 40,
        // the box runs from 60 to 140 and the text from 80 to 120.
        canvas.text(caption, {x - width, captions.top, x + width, captions.bottom}, text, PanelCanvas::Align::CENTRE);
    }
    // A single layer would be labelled as inputs and as outputs at once, so it gets no readings.
    if (last == 0)
        return;

    const std::vector<Point>& inputs = layout.layers.front().neurons;
    for (size_t j = 0; j < inputs.size(); ++j) {
        const int y = static_cast<int>(inputs[j].y) - height / 2;
        // The box ends a gap short of the disc and the text is set against that end: a neuron at
        // 100 with radius 8 has its reading end at 86. The outputs below mirror this.
        const int right = static_cast<int>(inputs[j].x - layout.radius) - LABEL_GAP;
        canvas.text(labelFor(INPUT_NAMES, 4, j, network.layers.front()[j].output, labels),
                    {captions.left, y, right, y + height}, text, PanelCanvas::Align::RIGHT);
    }
    const std::vector<Point>& outputs = layout.layers.back().neurons;
    for (size_t j = 0; j < outputs.size(); ++j) {
        const int y = static_cast<int>(outputs[j].y) - height / 2;
        const int left = static_cast<int>(outputs[j].x + layout.radius) + LABEL_GAP;
        canvas.text(labelFor(OUTPUT_NAMES, 2, j, network.layers.back()[j].output, labels),
                    {left, y, captions.right, y + height}, text, PanelCanvas::Align::LEFT);
    }
}

} // namespace modules
