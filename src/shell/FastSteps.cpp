/*
 * Computes the pacing of fast mode; a frame that costs 40 ms, for instance, spaces frames at least
 * 40 / (1 - 0.5) = 80 ms apart.
 */
#include "shell/FastSteps.h"

#include <algorithm>

#include "shell/Engine.h"

namespace modules {

double FastSteps::millisecondsBeforeFrame(double sinceFrameBegan, double frameCost)
{
    const double frameInterval = static_cast<double>(1000.0f * TIME_STEP);
    const double spacing = std::max(frameInterval, frameCost / (1 - WORLD_SHARE));
    return spacing - sinceFrameBegan;
}

unsigned FastSteps::worldThreads(unsigned chosen, bool fast)
{
    return fast ? std::max(chosen, 2u) - 1 : chosen;
}

} // namespace modules
