#pragma once

#include <irrlicht.h>

#include "monitor/Box.h"

namespace modules {

class PanelCanvas;
class ThroughputMeter;

// A thin bar of how much of the running generation's simulated time has
// passed, under a row naming the generation and the run's seed, a row of
// the time passed, in fast mode the generations and world steps per second,
// or where the paused run stands, and a row on the followed car.
class GenerationProgress {
public:
    static const irr::video::SColor BAR_COLOUR;

    // Rates only in fast mode; null otherwise. `steps`: the world steps the
    // generation has taken.
    void draw(PanelCanvas& canvas, const Box& box, long runningGeneration, float elapsed, float generationTime,
              long steps, const ThroughputMeter* rates, const irr::core::stringw& randomSource, bool paused);
    // The second line, on the followed car.
    void drawFollowedCar(PanelCanvas& canvas, const Box& box, const irr::core::stringw& line);
};

} // namespace modules
