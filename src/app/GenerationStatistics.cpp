/*
 * Writes one CSV row per finished generation, with its fitness figures, duration and step rate.
 * Once attached, the world's generationEnded callback collects the population's fitness, writes
 * the row and restarts the clock and step count for the next generation. start() therefore has to
 * run before the first generation, and countStep() once per step, for the first row's figures to
 * hold.
 */
#include "app/GenerationStatistics.h"

#include <algorithm>
#include <cstdio>

#include "evolution/Evolver.h"
#include "world/World.h"

namespace modules {

const char* const GenerationStatistics::HEADER =
    "generation,best,mean,median,worst,items_collected,seconds,steps_per_second";

GenerationStatistics::GenerationStatistics(std::ostream& out) : out(out) {}

void GenerationStatistics::writeHeader()
{
    out << HEADER << '\n';
}

void GenerationStatistics::attach(World& world)
{
    // The callback keeps a bare pointer to this object, so detach the world before destroying the
    // object if another generation can still end.
    world.generationEnded = [this](const World& ended) { generationEnded(ended); };
}

void GenerationStatistics::detach(World& world)
{
    world.generationEnded = nullptr;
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
    std::vector<float> fitness;
    fitness.reserve(world.evolver->population.size());
    for (const NeuralNetwork& network : world.evolver->population)
        fitness.push_back(network.fitness);
    // The counter still holds the generations completed before this one.
    writeRow(world.evolver->generation + 1, fitness, stepsInGeneration, seconds);
    // Reusing the reading taken before the row was written leaves no gap: the writing time counts
    // towards the next generation.
    generationStart = now;
    stepsInGeneration = 0;
}

void GenerationStatistics::writeRow(int generation, const std::vector<float>& fitness, unsigned long steps,
                                    double seconds)
{
    const Summary summary = summarize(fitness);
    const double stepsPerSecond = seconds > 0 ? steps / seconds : 0;
    char row[256];
    std::snprintf(row, sizeof row, "%d,%.6g,%.6g,%.6g,%.6g,%.10g,%.6f,%.1f\n", generation, summary.best,
                  summary.mean, summary.median, summary.worst, summary.itemsCollected, seconds, stepsPerSecond);
    out << row;
    out.flush();
    ++generations;
}

GenerationStatistics::Summary GenerationStatistics::summarize(std::vector<float> fitness)
{
    Summary summary;
    if (fitness.empty())
        return summary;
    std::sort(fitness.begin(), fitness.end());
    const size_t count = fitness.size();
    double total = 0;
    for (float value : fitness)
        total += value;
    summary.worst = fitness.front();
    summary.best = fitness.back();
    summary.mean = total / count;
    // For 1, 2, 4, 9 the middle pair gives (2 + 4) / 2 = 3; the cast makes the sum a double.
    summary.median = count % 2 == 1 ? fitness[count / 2] : (double(fitness[count / 2 - 1]) + fitness[count / 2]) / 2;
    summary.itemsCollected = total;
    return summary;
}

} // namespace modules
