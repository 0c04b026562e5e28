/*
 * Maps every history column to three points that share one x, using a generation axis fitted here
 * and a fitness axis passed in.
 */
#include "monitor/FitnessPlot.h"

#include <algorithm>

namespace modules {

GraphAxis FitnessPlot::fitnessAxisFor(const FitnessHistory& history, int maxIntervals)
{
    // An empty history gives 0..0, which the fit widens to 0..1.
    return GraphAxis::fit(std::min(0.0, history.lowest()), std::max(0.0, history.highest()), maxIntervals);
}

void FitnessPlot::update(const FitnessHistory& history, const GraphAxis& fitness, const Box& area,
                         int maxGenerationIntervals)
{
    fitnessAxis = fitness;
    // The minimum step of 1 keeps ticks on whole generations, and the larger end keeps the range
    // from being empty before the first one is added.
    generationAxis = GraphAxis::fit(static_cast<double>(history.firstGeneration() - 1),
                                    static_cast<double>(std::max(history.lastGeneration(), history.firstGeneration())),
                                    maxGenerationIntervals, 1);
    best.clear();
    mean.clear();
    median.clear();
    // Pixel centres of the outermost columns and rows.
    const float left = area.left + 0.5f;
    const float right = area.right - 0.5f;
    const float top = area.top + 0.5f;
    const float bottom = area.bottom - 0.5f;
    for (const FitnessHistory::Column& column : history.columns()) {
        // A column of generations 5 to 8 is drawn at 5 + 3 / 2.0 = 6.5.
        const double middle = column.firstGeneration + (column.generationCount - 1) / 2.0;
        const float x = generationAxis.toPixel(middle, left, right);
        // Bottom comes first because pixel rows count downwards while fitness grows upwards.
        best.push_back({x, fitnessAxis.toPixel(column.best, bottom, top)});
        mean.push_back({x, fitnessAxis.toPixel(column.mean(), bottom, top)});
        median.push_back({x, fitnessAxis.toPixel(column.median(), bottom, top)});
    }
}

} // namespace modules
