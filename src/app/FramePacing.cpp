/*
 * Compares two millisecond readings to tell whether more than one world time step has passed since
 * the last frame.
 */
#include "app/FramePacing.h"

#include "app/Engine.h"

namespace modules {

bool isFrameDue(std::uint32_t now, std::uint32_t lastFrameTime)
{
    const std::uint32_t elapsed = now - lastFrameTime;
    const double frameInterval = static_cast<double>(1000.0f * TIME_STEP);
    return static_cast<double>(elapsed) > frameInterval;
}

} // namespace modules
