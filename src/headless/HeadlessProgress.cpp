/*
 * Builds the whole line as text first and sends it to the stream only when it differs from what
 * was last drawn. The last text and its length are kept between calls: they tell a redraw how many
 * old columns to blank, and a length of 0 means that no line is on screen. Clearing and finishing
 * both reset them, so drawing can start again after either.
 */
#include "headless/HeadlessProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace modules {

namespace {

// "1h05m", "4m09s" or "12s".
void formatDuration(char (&text)[24], double seconds)
{
    // Below 100 hours, which keeps the line short.
    const int whole = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 359999.0)));
    // The seconds were rounded up, so 0.2 reads as "1s". From an hour on they are dropped: 3905
    // gives "1h05m".
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%dh%02dm", whole / 3600, whole / 60 % 60);
    else if (whole >= 60)
        std::snprintf(text, sizeof text, "%dm%02ds", whole / 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%ds", whole);
}

} // namespace

HeadlessProgress::HeadlessProgress(std::ostream& out, int totalGenerations, bool rowsShareTerminal)
    : out(out), totalGenerations(std::max(totalGenerations, 1)), rowsShareTerminal(rowsShareTerminal)
{}

void HeadlessProgress::format(char (&line)[MAX_LINE + 1], double generationsDone, int totalGenerations,
                              double secondsElapsed, bool hasBest, double bestFitness)
{
    totalGenerations = std::max(totalGenerations, 1);
    const double fraction = std::clamp(generationsDone / totalGenerations, 0.0, 1.0);
    // Cut off rather than rounded, so that an unfinished run does not read as complete: a fraction
    // of 0.9996 gives 99.9% and 15 of the 16 marks.
    const int permille = static_cast<int>(fraction * 1000);
    const int filled = static_cast<int>(fraction * WIDTH);
    char bar[WIDTH + 1];
    std::memset(bar, '#', filled);
    std::memset(bar + filled, '.', WIDTH - filled);
    bar[WIDTH] = '\0';
    // The running generation counts from 1: 2.5 done of 10 shows 3. The minimum keeps a finished
    // run at 10/10 instead of 11/10.
    const int generation = std::min(static_cast<int>(generationsDone) + 1, totalGenerations);
    int length = std::snprintf(line, sizeof line, "[%s] %5.1f%%  generation %d/%d", bar, permille / 10.0, generation,
                               totalGenerations);
    // snprintf returns the length the full text would have had, even when it was cut, so the
    // length is tested before each addition to keep the write inside the buffer.
    if (hasBest && length < MAX_LINE)
        length += std::snprintf(line + length, sizeof line - length, "  best %.4g", bestFitness);
    if (fraction >= 1) {
        if (length < MAX_LINE)
            std::snprintf(line + length, sizeof line - length, "  done");
    } else if (fraction > 0 && secondsElapsed >= 1 && length < MAX_LINE) {
        char left[24];
        // Assumes the pace so far holds: 30 seconds for a quarter of the run leave 30 * 0.75 /
        // 0.25 = 90, shown as "1m30s". The test for a fraction above 0 keeps this from dividing by
        // zero.
        formatDuration(left, secondsElapsed * (1 - fraction) / fraction);
        std::snprintf(line + length, sizeof line - length, "  %s left", left);
    }
}

void HeadlessProgress::show(double generationsDone, double secondsElapsed, bool hasBest, double bestFitness)
{
    char line[MAX_LINE + 1];
    format(line, generationsDone, totalGenerations, secondsElapsed, hasBest, bestFitness);
    if (std::strcmp(line, shown) == 0)
        return;
    const int length = static_cast<int>(std::strlen(line));
    // A shorter line overwrites what the longer one left.
    out << '\r' << line;
    for (int column = length; column < shownLength; ++column)
        out << ' ';
    out << std::flush;
    std::memcpy(shown, line, sizeof line);
    shownLength = length;
}

void HeadlessProgress::clear()
{
    if (shownLength == 0)
        return;
    out << '\r' << std::string(shownLength, ' ') << '\r' << std::flush;
    // With the remembered text emptied, the next show draws the line again even if it has not
    // changed.
    shown[0] = '\0';
    shownLength = 0;
}

void HeadlessProgress::finish()
{
    if (shownLength > 0)
        out << '\n' << std::flush;
    // The finished line now belongs to the terminal's history; forgetting it keeps a later clear
    // from blanking columns on the row below.
    shown[0] = '\0';
    shownLength = 0;
}

void HeadlessProgress::generationEnded(const World&)
{
    if (rowsShareTerminal)
        clear();
}

} // namespace modules
