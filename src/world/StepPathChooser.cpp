/*
 * Picks one of two ways for each world step from recorded timings. Each together() is to be
 * followed by one record(), which finds the timed step from the counter together() has just
 * advanced; the last trial step runs decide().
 */
#include "world/StepPathChooser.h"

#include <algorithm>

namespace modules {

bool StepPathChooser::together()
{
    if (step == 0) {
        trying = toSkip == 0;
        toSkip = std::max(toSkip - 1, 0);
        countedAlone = 0;
        countedTogether = 0;
    }
    lastTogether = trying && step < TRIALS ? (step / RUN) % 2 == 1 : choice;
    step = (step + 1) % PERIOD;
    return lastTogether;
}

void StepPathChooser::record(double seconds)
{
    // Adding PERIOD keeps this from going negative: step 0 gives 511.
    const int taken = (step + PERIOD - 1) % PERIOD;
    if (!trying || taken >= TRIALS)
        return;
    if (taken % RUN != 0) {
        if (lastTogether)
            timesTogether[countedTogether++] = seconds;
        else
            timesAlone[countedAlone++] = seconds;
    }
    if (taken == TRIALS - 1)
        decide();
}

void StepPathChooser::decide()
{
    const double alone = median(timesAlone);
    const double shared = median(timesTogether);
    choice = shared < alone;
    const bool clear = choice ? alone >= shared * CLEAR_MARGIN : shared >= alone * CLEAR_MARGIN;
    // Clear wins in a row give 1, 2, 4, 8, 16; an unclear one brings trials back in the next
    // period.
    skipped = clear ? std::min(std::max(2 * skipped, 1), MOST_SKIPPED) : 0;
    toSkip = skipped;
}

double StepPathChooser::median(double* times)
{
    // Of the 9 counted times, the middle one is at index 4.
    std::nth_element(times, times + COUNTED / 2, times + COUNTED);
    return times[COUNTED / 2];
}

} // namespace modules
