/*
 * Times frames by the millisecond counter, both functions measuring against one interval so that
 * they agree.
 */
#include "shell/FramePacing.h"

#include <cmath>

#include "shell/Engine.h"

namespace modules {

namespace {

double frameInterval()
{
    return static_cast<double>(1000.0f * TIME_STEP);
}

} // namespace

bool isFrameDue(std::uint32_t now, std::uint32_t lastFrameTime)
{
    const std::uint32_t elapsed = now - lastFrameTime;
    return static_cast<double>(elapsed) > frameInterval();
}

std::uint32_t millisecondsUntilFrameDue(std::uint32_t now, std::uint32_t lastFrameTime)
{
    // Also keeps the subtraction below from wrapping: for an interval of 33.3 ms, 34 or more
    // elapsed returns here.
    if (isFrameDue(now, lastFrameTime))
        return 0;
    // The first whole millisecond strictly past the interval.
    const std::uint32_t due = static_cast<std::uint32_t>(std::floor(frameInterval())) + 1;
    return due - (now - lastFrameTime);
}

} // namespace modules
