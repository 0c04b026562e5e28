#include "monitor/ThroughputMeter.h"

namespace modules {

void ThroughputMeter::restart(std::uint32_t nowMs, std::uint64_t steps, double generations)
{
    windowStart = nowMs;
    stepsAtStart = steps;
    generationsAtStart = generations;
    measured = false;
    stepRate = 0;
    generationRate = 0;
}

void ThroughputMeter::sample(std::uint32_t nowMs, std::uint64_t steps, double generations)
{
    // Counts that went back belong to a new run.
    if (steps < stepsAtStart || generations < generationsAtStart) {
        restart(nowMs, steps, generations);
        return;
    }
    // Unsigned arithmetic keeps a wrap of the millisecond clock harmless.
    const std::uint32_t elapsed = nowMs - windowStart;
    if (elapsed < WINDOW_MS)
        return;
    const double seconds = elapsed / 1000.0;
    stepRate = (steps - stepsAtStart) / seconds;
    generationRate = (generations - generationsAtStart) / seconds;
    measured = true;
    windowStart = nowMs;
    stepsAtStart = steps;
    generationsAtStart = generations;
}

} // namespace modules
