#include "shell/CameraZoom.h"

#include <algorithm>
#include <cmath>

namespace modules {

CameraZoom::Bounds CameraZoom::boundsFor(bool following)
{
    // Following, from just behind the car to a view of most of the arena;
    // from above, from a quarter of the arena to all of it with room around.
    return following ? Bounds{0.35f, 4.0f} : Bounds{0.3f, 1.5f};
}

float CameraZoom::zoomed(float scale, float notches, bool following)
{
    const Bounds bounds = boundsFor(following);
    const float next = std::isfinite(notches) ? scale * std::pow(NOTCH, notches) : scale;
    return std::isfinite(next) ? std::clamp(next, bounds.nearest, bounds.farthest) : bounds.farthest;
}

} // namespace modules
