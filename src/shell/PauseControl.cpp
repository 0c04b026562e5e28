#include "shell/PauseControl.h"

namespace modules {

void PauseControl::toggle()
{
    isPaused = !isPaused;
    // A step asked for while paused belongs to that pause.
    pendingSteps = 0;
}

void PauseControl::requestStep()
{
    if (isPaused)
        ++pendingSteps;
}

bool PauseControl::takeStep()
{
    if (!isPaused)
        return true;
    if (pendingSteps == 0)
        return false;
    --pendingSteps;
    return true;
}

void PauseControl::reset()
{
    isPaused = false;
    pendingSteps = 0;
}

} // namespace modules
