/*
 * Fitting tries round steps from small to large and takes the first whose widened range needs few
 * enough intervals. Ticks and pixel positions then follow from low, high and step alone.
 */
#include "monitor/GraphAxis.h"

#include <algorithm>
#include <cmath>

namespace modules {

namespace {

// Guards against a quotient a rounding error puts just past a whole number.
const double SLACK = 1e-9;

long intervalsFor(double low, double high, double step)
{
    return std::lround(std::ceil(high / step - SLACK) - std::floor(low / step + SLACK));
}

} // namespace

GraphAxis GraphAxis::fit(double dataLow, double dataHigh, int maxIntervals, double minimumStep)
{
    if (!std::isfinite(dataHigh - dataLow)) {
        dataLow = 0;
        dataHigh = 1;
    }
    if (dataHigh < dataLow)
        std::swap(dataLow, dataHigh);
    // Relative to the values' size, so a range of mere rounding noise counts as empty.
    if (dataHigh - dataLow <= std::abs(dataHigh) * SLACK)
        dataHigh = dataLow + std::max(1.0, std::abs(dataLow));
    // A range across zero needs two intervals at any step.
    maxIntervals = std::max(maxIntervals, 2);

    const double rough = std::max((dataHigh - dataLow) / maxIntervals, minimumStep);
    // For 0..37 in 5 intervals, rough is 7.4 and power 1; steps 1, 2 and 5 are too small, so the
    // next round takes 10 and the axis becomes 0..40.
    double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double factors[] = {1, 2, 5};
    for (;;) {
        for (double factor : factors) {
            const double step = factor * power;
            if (step < rough * (1 - SLACK) || step < minimumStep)
                continue;
            // Rounding outwards can add intervals: 9..21 at step 10 becomes 0..30, three steps, so
            // a limit of two moves on to step 20.
            if (intervalsFor(dataLow, dataHigh, step) > maxIntervals)
                continue;
            GraphAxis axis;
            axis.step = step;
            axis.low = std::floor(dataLow / step + SLACK) * step;
            axis.high = std::ceil(dataHigh / step - SLACK) * step;
            return axis;
        }
        power *= 10;
    }
}

int GraphAxis::tickCount() const
{
    return static_cast<int>(intervalsFor(low, high, step)) + 1;
}

double GraphAxis::tick(int index) const
{
    return low + index * step;
}

float GraphAxis::toPixel(double value, float from, float to) const
{
    // Not clamped: a value outside the axis lands outside the pixels. `from` may be the larger
    // one.
    const double share = (value - low) / (high - low);
    return static_cast<float>(from + share * (to - from));
}

} // namespace modules
