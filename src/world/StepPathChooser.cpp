#include "world/StepPathChooser.h"

#include <algorithm>

namespace modules {

bool StepPathChooser::together()
{
    if (step == 0) {
        countedAlone = 0;
        countedTogether = 0;
    }
    lastTogether = step < TRIALS ? (step / RUN) % 2 == 1 : choice;
    step = (step + 1) % PERIOD;
    return lastTogether;
}

void StepPathChooser::record(double seconds)
{
    const int taken = (step + PERIOD - 1) % PERIOD;
    if (taken >= TRIALS)
        return;
    if (taken % RUN != 0) {
        if (lastTogether)
            timesTogether[countedTogether++] = seconds;
        else
            timesAlone[countedAlone++] = seconds;
    }
    if (taken == TRIALS - 1)
        choice = median(timesTogether) < median(timesAlone);
}

double StepPathChooser::median(double* times)
{
    std::nth_element(times, times + COUNTED / 2, times + COUNTED);
    return times[COUNTED / 2];
}

} // namespace modules
