#include "ui/GenerationProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "monitor/ThroughputMeter.h"
#include "ui/PanelCanvas.h"

using namespace irr;

namespace modules {

const video::SColor GenerationProgress::BAR_COLOUR(0xFF3C9A5F);

namespace {

const int PADDING = 8;
const int BAR_HEIGHT = 6;
const video::SColor TRACK_COLOUR(0x50000000);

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
                              float generationTime, const ThroughputMeter* rates,
                              const core::stringw& randomSource, bool paused)
{
    const Box inside = canvas.window(box, nullptr);
    const int height = canvas.lineHeight();
    // The seed and the speed together are too long for one row of the
    // panel on most screens, so each has a row of its own.
    const Box row{inside.left + PADDING, inside.top + 2, inside.right - PADDING, inside.top + 2 + height};
    const Box secondRow{row.left, row.bottom, row.right, row.bottom + height};

    core::stringw generation(L"Generation ");
    generation += core::stringw(static_cast<s32>(runningGeneration));
    if (!randomSource.empty()) {
        generation += L", ";
        generation += randomSource;
    }
    canvas.text(canvas.shortened(generation, row.width()), row, canvas.textColour(), PanelCanvas::Align::LEFT);

    core::stringw detail;
    if (paused) {
        detail = L"Paused";
    } else if (!rates) {
        detail = tenths(elapsed);
        detail += L" of ";
        detail += tenths(generationTime);
        detail += L" s";
    } else if (rates->hasRates()) {
        detail = tenths(rates->generationsPerSecond());
        detail += L" generations/s, ";
        detail += tenths(std::round(rates->stepsPerSecond()));
        detail += L" steps/s";
    } else {
        detail = L"measuring speed...";
    }
    canvas.text(canvas.shortened(detail, secondRow.width()), secondRow, canvas.textColour(), PanelCanvas::Align::LEFT);

    const Box track{row.left, secondRow.bottom + 3, row.right, secondRow.bottom + 3 + BAR_HEIGHT};
    // A generation of no time is over as soon as it starts.
    const float done = generationTime > 0 ? std::clamp(elapsed / generationTime, 0.0f, 1.0f) : 1.0f;
    canvas.rectangle(track, TRACK_COLOUR);
    const int filled = static_cast<int>(std::lround(track.width() * done));
    if (filled > 0)
        canvas.rectangle({track.left, track.top, track.left + filled, track.bottom}, BAR_COLOUR);
}

} // namespace modules
