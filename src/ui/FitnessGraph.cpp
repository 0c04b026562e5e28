#include "parameters/numberToString.h"
#include "ui/FitnessGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ui/PanelCanvas.h"

using namespace irr;

namespace modules {

// Blue, orange and bluish green, told apart also with the common red-green
// colour-vision deficiencies, and none of them the red of the sensor lines
// and the highlighted car.
const video::SColor FitnessGraph::BEST_COLOUR(0xFF0072B2);
const video::SColor FitnessGraph::MEAN_COLOUR(0xFFE69F00);
const video::SColor FitnessGraph::MEDIAN_COLOUR(0xFF009E73);

namespace {

const int PADDING = 8;
const int TICK_LENGTH = 4;
const int LABEL_GAP = 4;
// Ticks far enough apart that their labels never touch, in rows of text
// so that they keep apart in any font.
const int FITNESS_TICK_ROWS = 2;
int generationLabelSpacing(int textHeight)
{
    return textHeight * 12 / 7;
}
// Below the axis to the generation labels' tops: clear of its ticks and of
// the lowest fitness label, which is centred on it.
int labelDrop(int textHeight)
{
    return std::max(TICK_LENGTH, textHeight / 2) + LABEL_GAP / 2;
}
const float SWATCH_THICKNESS = 3;
const float LINE_THICKNESS = 2;
const float SWATCH_LENGTH = 18;
const video::SColor GRID_COLOUR(0x38000000);
const video::SColor AXIS_COLOUR(0xB0000000);

core::stringw fitnessLabel(double value)
{
    return numberToString(static_cast<float>(value));
}

core::stringw generationLabel(double value)
{
    return core::stringw(static_cast<long>(value));
}

} // namespace

void FitnessGraph::draw(PanelCanvas& canvas, const Box& box, const FitnessHistory& history, long runningGeneration)
{
    core::stringw note(L"Generation ");
    note += core::stringw(static_cast<s32>(runningGeneration));
    const Box inside = canvas.window(box, L"Fitness", note.c_str(), true);
    const Box below = drawLegend(canvas, inside);

    const int textHeight = canvas.lineHeight();
    // Half a label's height above the top tick, a label's height below the axis.
    Box area{below.left, below.top + textHeight / 2, below.right - PADDING,
             below.bottom - labelDrop(textHeight) - LABEL_GAP / 2 - textHeight};
    if (history.generationCount() == 0) {
        canvas.text(L"No finished generation yet", area, canvas.textColour(), PanelCanvas::Align::CENTRE);
        return;
    }
    const GraphAxis fitness =
        FitnessPlot::fitnessAxisFor(history, std::max(area.height(), 0) / (FITNESS_TICK_ROWS * textHeight));
    int labelWidth = 0;
    for (int i = 0; i < fitness.tickCount(); ++i)
        labelWidth = std::max(labelWidth, canvas.textWidth(fitnessLabel(fitness.tick(i)).c_str()));
    area.left += std::min(labelWidth + LABEL_GAP + TICK_LENGTH, area.width() / 2);
    // The widest generation label the axis can show, with room to spare.
    const int generationLabelWidth =
        canvas.textWidth(generationLabel(history.lastGeneration() * 10.0).c_str()) + generationLabelSpacing(textHeight);
    plot.update(history, fitness, area, std::max(area.width(), 0) / generationLabelWidth);

    drawAxes(canvas, area);
    drawLines(canvas);
}

Box FitnessGraph::drawLegend(PanelCanvas& canvas, const Box& inside)
{
    struct Entry {
        const wchar_t* name;
        video::SColor colour;
    };
    const Entry entries[] = {{L"best", BEST_COLOUR}, {L"mean", MEAN_COLOUR}, {L"median", MEDIAN_COLOUR}};
    const int height = canvas.lineHeight();
    const int top = inside.top + PADDING / 2;
    int left = inside.left + PADDING;
    for (const Entry& entry : entries) {
        const float middle = top + height / 2.0f;
        canvas.line({static_cast<float>(left), middle}, {left + SWATCH_LENGTH, middle}, SWATCH_THICKNESS, entry.colour);
        left += static_cast<int>(SWATCH_LENGTH) + LABEL_GAP;
        const int width = canvas.textWidth(entry.name);
        canvas.text(entry.name, {left, top, left + width, top + height}, canvas.textColour(), PanelCanvas::Align::LEFT);
        left += width + 3 * PADDING;
    }
    return {inside.left + PADDING, top + height + PADDING / 2, inside.right - PADDING, inside.bottom - PADDING / 2};
}

void FitnessGraph::drawAxes(PanelCanvas& canvas, const Box& area)
{
    // Filled one-pixel rows and columns rather than lines: shapes are drawn
    // in order, so the series drawn next lie over the axes, and a series on
    // an axis (a median of 0) still shows.
    const video::SColor text = canvas.textColour();
    const int height = canvas.lineHeight();
    const float left = area.left + 0.5f;
    const float right = area.right - 0.5f;
    const float bottom = area.bottom - 0.5f;
    const GraphAxis& fitness = plot.fitnessAxis;
    for (int i = 0; i < fitness.tickCount(); ++i) {
        const float y = fitness.toPixel(fitness.tick(i), bottom, area.top + 0.5f);
        const int pixelRow = static_cast<int>(std::floor(y));
        canvas.rectangle({area.left - TICK_LENGTH, pixelRow, area.right, pixelRow + 1},
                         i == 0 ? AXIS_COLOUR : GRID_COLOUR);
        const int row = static_cast<int>(y) - height / 2;
        canvas.text(fitnessLabel(fitness.tick(i)),
                    {area.left - 200, row, area.left - TICK_LENGTH - LABEL_GAP, row + height}, text,
                    PanelCanvas::Align::RIGHT);
    }
    canvas.rectangle({area.left, area.top, area.left + 1, area.bottom - 1 + TICK_LENGTH}, AXIS_COLOUR);
    const GraphAxis& generations = plot.generationAxis;
    for (int i = 1; i < generations.tickCount(); ++i) {
        const int column = static_cast<int>(std::floor(generations.toPixel(generations.tick(i), left, right)));
        canvas.rectangle({column, area.bottom, column + 1, area.bottom - 1 + TICK_LENGTH}, AXIS_COLOUR);
    }
    const int labelTop = area.bottom + labelDrop(height);
    int labelsRight = std::numeric_limits<int>::min();
    for (int i = 0; i < generations.tickCount(); ++i) {
        const core::stringw label = generationLabel(generations.tick(i));
        const int x = static_cast<int>(generations.toPixel(generations.tick(i), left, right));
        // Under its tick, but not past the window's edge; a label held back
        // from the edge onto the one before it is left out.
        const int halfWidth = canvas.textWidth(label.c_str()) / 2 + 1;
        const int centre = std::min(x, area.right + PADDING - halfWidth);
        if (centre - halfWidth < labelsRight + LABEL_GAP)
            continue;
        labelsRight = centre + halfWidth;
        canvas.text(label, {centre - halfWidth, labelTop, centre + halfWidth, labelTop + height}, text,
                    PanelCanvas::Align::CENTRE);
    }
}

void FitnessGraph::drawLines(PanelCanvas& canvas)
{
    struct Line {
        const std::vector<Point>* points;
        video::SColor colour;
    };
    // The best line is drawn last, on top, since it matters most.
    const Line lines[] = {{&plot.median, MEDIAN_COLOUR}, {&plot.mean, MEAN_COLOUR}, {&plot.best, BEST_COLOUR}};
    for (const Line& line : lines) {
        const std::vector<Point>& points = *line.points;
        if (points.size() == 1)
            canvas.disc(points.front(), SWATCH_THICKNESS, line.colour);
        for (size_t i = 1; i < points.size(); ++i)
            canvas.line(points[i - 1], points[i], LINE_THICKNESS, line.colour);
    }
}

} // namespace modules
