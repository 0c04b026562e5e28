#pragma once

#include <ostream>

namespace modules {

// A one-line progress bar, redrawn in place, for a terminal.
class HeadlessProgress {
public:
    static constexpr int WIDTH = 40;

    HeadlessProgress(std::ostream& out, int totalGenerations);

    // `generationsDone` may be fractional: the part of the running
    // generation already simulated. Redraws only when the bar changes.
    void show(double generationsDone);
    // Leaves the finished bar on its own line.
    void finish();

private:
    std::ostream& out;
    int totalGenerations;
    int shownPermille = -1;
};

} // namespace modules
