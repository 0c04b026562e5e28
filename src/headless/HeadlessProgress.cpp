#include "headless/HeadlessProgress.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace modules {

HeadlessProgress::HeadlessProgress(std::ostream& out, int totalGenerations)
    : out(out), totalGenerations(std::max(totalGenerations, 1))
{
}

void HeadlessProgress::show(double generationsDone)
{
    const double fraction = std::clamp(generationsDone / totalGenerations, 0.0, 1.0);
    const int permille = static_cast<int>(fraction * 1000);
    if (permille == shownPermille)
        return;
    shownPermille = permille;
    const int filled = static_cast<int>(fraction * WIDTH);
    char line[128];
    std::snprintf(line, sizeof line, "\r[%s%s] %5.1f%%  generation %d of %d",
                  std::string(filled, '#').c_str(), std::string(WIDTH - filled, '.').c_str(), permille / 10.0,
                  std::min(static_cast<int>(generationsDone) + 1, totalGenerations), totalGenerations);
    out << line << std::flush;
}

void HeadlessProgress::finish()
{
    show(totalGenerations);
    out << '\n' << std::flush;
}

} // namespace modules
