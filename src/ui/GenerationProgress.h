#pragma once

#include <irrlicht.h>

#include "monitor/Box.h"

namespace modules {

class PanelCanvas;
class ThroughputMeter;

// A thin bar of how much of the running generation's simulated time has
// passed, under a line naming the generation and the run's seed and a line
// of the time passed, in fast mode the generations and world steps per
// second, or that the run is paused.
class GenerationProgress {
public:
    static const irr::video::SColor BAR_COLOUR;

    // Rates only in fast mode; null otherwise.
    void draw(PanelCanvas& canvas, const Box& box, long runningGeneration, float elapsed, float generationTime,
              const ThroughputMeter* rates, const irr::core::stringw& randomSource, bool paused);
};

} // namespace modules
