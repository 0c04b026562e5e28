/*
 * Chooses the shares that CameraController::update blends with in one frame.
 */
#include "shell/CameraReach.h"

namespace modules {

CameraReach::Shares CameraReach::perFrame(bool fast)
{
    if (fast)
        return {FAST_PLACE, AT_ONCE};
    return {GLIDE, GLIDE};
}

} // namespace modules
