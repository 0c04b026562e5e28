#include "headless/GenerationStatistics.h"

#include <cstdio>

#include "evolution/Evolver.h"
#include "evolution/FitnessSummary.h"
#include "world/World.h"

namespace modules {

const char* const GenerationStatistics::HEADER =
    "generation,best,mean,median,worst,items_collected,seconds,steps_per_second";

GenerationStatistics::GenerationStatistics(std::ostream& out) : out(out) {}

void GenerationStatistics::writeHeader()
{
    out << HEADER << '\n';
}

void GenerationStatistics::start()
{
    generationStart = std::chrono::steady_clock::now();
    stepsInGeneration = 0;
}

void GenerationStatistics::countStep()
{
    ++stepsInGeneration;
}

void GenerationStatistics::generationEnded(const World& world)
{
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - generationStart).count();
    // The counter still holds the generations completed before this one.
    writeRow(world.evolver->generation + 1, FitnessSummary::ofPopulation(world.evolver->population),
             stepsInGeneration, seconds);
    generationStart = now;
    stepsInGeneration = 0;
}

void GenerationStatistics::writeRow(int generation, const FitnessSummary& summary, unsigned long steps,
                                    double seconds)
{
    const double stepsPerSecond = seconds > 0 ? steps / seconds : 0;
    char row[256];
    std::snprintf(row, sizeof row, "%d,%.6g,%.6g,%.6g,%.6g,%.10g,%.6f,%.1f\n", generation, summary.best,
                  summary.mean, summary.median, summary.worst, summary.total, seconds, stepsPerSecond);
    out << row;
    out.flush();
    ++generations;
}

} // namespace modules
