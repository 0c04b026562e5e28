#pragma once

#include <ostream>

#include "world/GenerationObserver.h"

namespace modules {

// A one-line progress display, redrawn in place, for a terminal: a bar, the
// generation, the best fitness so far and the time left. When the CSV rows
// go to the same terminal, the line is cleared before each row (it watches
// the run's generations, ahead of the rows' writer) and redrawn after it.
class HeadlessProgress : public GenerationObserver {
public:
    static constexpr int WIDTH = 16;
    // Longest line drawn; it stays below 80 columns so that no terminal
    // wraps it, which would leave the carriage return short of its start.
    static constexpr int MAX_LINE = 79;

    HeadlessProgress(std::ostream& out, int totalGenerations, bool rowsShareTerminal);

    // `generationsDone` may be fractional: the part of the running
    // generation already simulated. `hasBest` is false before the first
    // generation has ended. Redraws only when the line changes.
    void show(double generationsDone, double secondsElapsed, bool hasBest, double bestFitness);
    // Leaves the finished line on its own line.
    void finish();
    // Blanks the line, so that what comes next starts at its first column.
    void clear();

    void generationEnded(const World& world) override;

    // The line for a run `generationsDone` of `totalGenerations` through;
    // no time left is told before a second has passed.
    static void format(char (&line)[MAX_LINE + 1], double generationsDone, int totalGenerations, double secondsElapsed,
                       bool hasBest, double bestFitness);

private:
    std::ostream& out;
    int totalGenerations;
    bool rowsShareTerminal;
    char shown[MAX_LINE + 1] = "";
    int shownLength = 0;
};

} // namespace modules
