/*
 * Decides from the caller's readings alone, keeping no state; any one reason is enough to draw.
 */
#include "shell/IdleFrames.h"

namespace modules {

bool IdleFrames::frameNeeded(const State& state)
{
    return state.runExists || state.inputSinceLastFrame || state.sinceLastInput < SETTLE_MS || state.screenResized ||
           state.cameraMoving || (state.editBoxFocused && state.sinceLastFrame >= CARET_MS) ||
           state.sinceLastFrame >= STEADY_MS;
}

} // namespace modules
