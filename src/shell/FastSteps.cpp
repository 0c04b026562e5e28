#include "shell/FastSteps.h"

#include <algorithm>
#include <cmath>

#include "shell/Engine.h"

namespace modules {

double FastSteps::millisecondsBeforeFrame(double sinceFrameBegan, double frameCost)
{
    const double frameInterval = static_cast<double>(1000.0f * TIME_STEP);
    const double spacing = std::max(frameInterval, frameCost / (1 - WORLD_SHARE));
    return spacing - sinceFrameBegan;
}

unsigned FastSteps::stepsWithin(double milliseconds, double millisecondsPerStep)
{
    if (!(millisecondsPerStep > 0))
        return 1;
    const double fitting = std::floor(std::min(milliseconds, LONGEST_BATCH_MILLISECONDS) / millisecondsPerStep);
    return static_cast<unsigned>(std::clamp(fitting, 1.0, static_cast<double>(MOST_STEPS)));
}

FastSteps::AfterStep FastSteps::afterStep(unsigned stepsDone, unsigned stepsWanted, bool generationEnded)
{
    // The batch's own end polls the events anyway, in the next pass.
    if (stepsDone >= stepsWanted)
        return AfterStep::END_BATCH;
    return generationEnded ? AfterStep::POLL_EVENTS_AND_GO_ON : AfterStep::NEXT_STEP;
}

} // namespace modules
