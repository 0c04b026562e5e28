/*
 * Times a run and prints a CSV row as each generation ends. start() must come before the first
 * step, since it sets both clocks; countStep() feeds one counter for the generation and one for
 * the run; generationEnded() uses and resets the first, while closingLine() reads the second.
 * writeRow() also keeps the best fitness and the number of generations.
 */
#include "headless/GenerationStatistics.h"

#include <algorithm>
#include <cstdio>

#include "evolution/Evolver.h"
#include "evolution/FitnessColumns.h"
#include "evolution/FitnessSummary.h"
#include "world/World.h"

namespace modules {

const std::string GenerationStatistics::HEADER = FitnessColumns::header(
    {FitnessColumns::GENERATION, FitnessColumns::BEST, FitnessColumns::MEAN, FitnessColumns::MEDIAN,
     FitnessColumns::WORST, FitnessColumns::ITEMS_COLLECTED, "seconds", "steps_per_second"});

GenerationStatistics::GenerationStatistics(std::ostream& out) : out(out) {}

void GenerationStatistics::writeHeader()
{
    out << HEADER << '\n';
}

void GenerationStatistics::start()
{
    // One reading serves both clocks, so the run and its first generation begin at the same
    // instant. The best fitness and the generation count are not reset.
    generationStart = std::chrono::steady_clock::now();
    runStart = generationStart;
    stepsInGeneration = 0;
    stepsInRun = 0;
}

void GenerationStatistics::countStep()
{
    ++stepsInGeneration;
    ++stepsInRun;
}

double GenerationStatistics::secondsSinceStart() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
}

std::string GenerationStatistics::closingLine() const
{
    const double seconds = secondsSinceStart();
    char line[160];
    std::snprintf(line, sizeof line, "done: %d generation%s, best fitness %.6g, %.1f s, %.0f world steps per second",
                  generations, generations == 1 ? "" : "s", best, seconds, seconds > 0 ? stepsInRun / seconds : 0.0);
    return line;
}

void GenerationStatistics::generationEnded(const World& world)
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - generationStart).count();
    // The counter still holds the generations completed before this one.
    writeRow(world.evolver->generation + 1, FitnessSummary::ofPopulation(world.evolver->population), stepsInGeneration,
             seconds);
    // Going on from the reading taken on entry leaves no gap: the time spent writing the row
    // counts towards the next generation.
    generationStart = now;
    stepsInGeneration = 0;
}

void GenerationStatistics::writeRow(int generation, const FitnessSummary& summary, unsigned long steps, double seconds)
{
    const double stepsPerSecond = seconds > 0 ? steps / seconds : 0;
    char row[256];
    std::snprintf(row, sizeof row, "%d,%.6g,%.6g,%.6g,%.6g,%.10g,%.6f,%.1f\n", generation, summary.best, summary.mean,
                  summary.median, summary.worst, summary.total, seconds, stepsPerSecond);
    out << row;
    out.flush();
    // The first row sets the best outright, so that the initial 0 cannot win: bests of -3 and then
    // -5 give -3, not 0.
    best = generations == 0 ? summary.best : std::max(best, summary.best);
    ++generations;
}

} // namespace modules
