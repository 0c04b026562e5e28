/*
 * Formats into a fixed buffer; snprintf cuts a longer line and still terminates it.
 */
#include "monitor/PausedLine.h"

#include <cstdio>

namespace modules {

std::string PausedLine::text(double elapsed, double generationTime, long steps)
{
    char line[96];
    std::snprintf(line, sizeof line, "Paused at %.1f of %.1f s (step %ld)", elapsed, generationTime, steps);
    return line;
}

} // namespace modules
