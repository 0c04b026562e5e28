#include "ui/GenerationProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "monitor/PausedLine.h"
#include "monitor/ThroughputMeter.h"
#include "ui/PanelCanvas.h"

using namespace irr;

namespace modules {

const video::SColor GenerationProgress::BAR_COLOUR(0xFF3C9A5F);

namespace {

const int PADDING = 8;
const int BAR_HEIGHT = 6;
const video::SColor TRACK_COLOUR(0x50000000);

// The row of the line at `index`, from the top, inside the panel.
Box rowOf(PanelCanvas& canvas, const Box& box, int index)
{
    const Box inside = canvas.insideWindow(box, false);
    const int height = canvas.lineHeight();
    const int top = inside.top + 2 + index * height;
    return {inside.left + PADDING, top, inside.right - PADDING, top + height};
}

// One decimal, as the program shows numbers at their shortest; the program's
// formatter would show a float's rounding error past the tenths.
core::stringw tenths(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return core::stringw(text);
}

} // namespace

void GenerationProgress::draw(PanelCanvas& canvas, const Box& box, long runningGeneration, float elapsed,
                              float generationTime, long steps, const ThroughputMeter* rates,
                              const core::stringw& randomSource, bool paused)
{
    canvas.window(box, nullptr);
    // The seed and the speed together are too long for one row of the
    // panel on most screens, so each has a row of its own; the followed car
    // has the third.
    const Box row = rowOf(canvas, box, 0);
    const Box secondRow = rowOf(canvas, box, 1);

    core::stringw generation(L"Generation ");
    generation += core::stringw(static_cast<s32>(runningGeneration));
    if (!randomSource.empty()) {
        generation += L", ";
        generation += randomSource;
    }
    canvas.text(canvas.shortened(generation, row.width()), row, canvas.textColour(), PanelCanvas::Align::LEFT);

    core::stringw detail;
    if (paused) {
        detail = core::stringw(PausedLine::text(elapsed, generationTime, steps).c_str());
    } else if (!rates) {
        detail = tenths(elapsed);
        detail += L" of ";
        detail += tenths(generationTime);
        detail += L" s";
    } else if (rates->hasRates()) {
        detail = tenths(rates->generationsPerSecond());
        detail += L" generations/s, ";
        detail += core::stringw(static_cast<s32>(std::lround(rates->stepsPerSecond())));
        detail += L" steps/s";
    } else {
        detail = L"measuring speed...";
    }
    canvas.text(canvas.shortened(detail, secondRow.width()), secondRow, canvas.textColour(), PanelCanvas::Align::LEFT);

    const Box under = rowOf(canvas, box, 2);
    const Box track{row.left, under.bottom + 3, row.right, under.bottom + 3 + BAR_HEIGHT};
    // A generation of no time is over as soon as it starts.
    const float done = generationTime > 0 ? std::clamp(elapsed / generationTime, 0.0f, 1.0f) : 1.0f;
    canvas.rectangle(track, TRACK_COLOUR);
    const int filled = static_cast<int>(std::lround(track.width() * done));
    if (filled > 0)
        canvas.rectangle({track.left, track.top, track.left + filled, track.bottom}, BAR_COLOUR);
}

void GenerationProgress::drawFollowedCar(PanelCanvas& canvas, const Box& box, const core::stringw& line)
{
    const Box row = rowOf(canvas, box, 2);
    canvas.text(canvas.shortened(line, row.width()), row, canvas.textColour(), PanelCanvas::Align::LEFT);
}

} // namespace modules
