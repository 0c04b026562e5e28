#pragma once

#include <vector>

#include "monitor/Box.h"
#include "monitor/FitnessHistory.h"
#include "monitor/GraphAxis.h"
#include "monitor/Point.h"

namespace modules {

// The fitness graph's geometry: both axes and one point per history column
// and line, so that the points never outnumber the history's columns.
class FitnessPlot {
public:
    // Generations run from the one before the first to at least the last,
    // fitness from 0 (or the lowest value, if below) to at least the highest.
    GraphAxis generationAxis;
    GraphAxis fitnessAxis;
    std::vector<Point> best;
    std::vector<Point> mean;
    std::vector<Point> median;

    static GraphAxis fitnessAxisFor(const FitnessHistory& history, int maxIntervals);
    // Keeps its buffers between calls, so that a frame allocates nothing.
    void update(const FitnessHistory& history, const GraphAxis& fitness, const Box& area, int maxGenerationIntervals);
};

} // namespace modules
