#pragma once

#include <irrlicht.h>

#include "monitor/Box.h"
#include "monitor/FitnessHistory.h"
#include "monitor/FitnessPlot.h"

namespace modules {

class PanelCanvas;

// The graph panel: best, mean and median fitness of every finished
// generation, with a legend, round ticks on both axes and the number of the
// generation running now.
class FitnessGraph {
public:
    static const irr::video::SColor BEST_COLOUR;
    static const irr::video::SColor MEAN_COLOUR;
    static const irr::video::SColor MEDIAN_COLOUR;

    void draw(PanelCanvas& canvas, const Box& box, const FitnessHistory& history, long runningGeneration);

private:
    Box drawLegend(PanelCanvas& canvas, const Box& inside);
    void drawAxes(PanelCanvas& canvas, const Box& area);
    void drawLines(PanelCanvas& canvas);

    FitnessPlot plot;
};

} // namespace modules
