#include "world/StepPathChooser.h"

#include <algorithm>

namespace modules {

bool StepPathChooser::together()
{
    if (step == 0) {
        fastestAlone = 0;
        fastestTogether = 0;
    }
    lastTogether = step < TRIALS ? step % 2 == 1 : choice;
    step = (step + 1) % PERIOD;
    return lastTogether;
}

void StepPathChooser::record(double seconds)
{
    const int taken = (step + PERIOD - 1) % PERIOD;
    if (taken >= TRIALS)
        return;
    double& fastest = lastTogether ? fastestTogether : fastestAlone;
    fastest = fastest == 0 ? seconds : std::min(fastest, seconds);
    if (taken == TRIALS - 1)
        choice = fastestTogether > 0 && fastestAlone > 0 && fastestTogether < fastestAlone;
}

} // namespace modules
