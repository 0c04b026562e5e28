#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "evolution/FitnessSummary.h"
#include "world/GenerationObserver.h"

namespace modules {

// Writes one CSV row per generation of the run it observes.
class GenerationStatistics : public GenerationObserver {
public:
    static const std::string HEADER;

    explicit GenerationStatistics(std::ostream& out);

    void writeHeader();
    // Starts the clock of the first generation.
    void start();
    // Called once per world step, before the step.
    void countStep();
    int generationsRecorded() const { return generations; }
    // The best fitness of any generation recorded so far; 0 before the first.
    double bestFitness() const { return best; }
    // Wall-clock seconds since start().
    double secondsSinceStart() const;
    // The run's closing line: generations, best fitness, time and speed.
    std::string closingLine() const;

    void writeRow(int generation, const FitnessSummary& summary, unsigned long steps, double seconds);

    void generationEnded(const World& world) override;

private:
    std::ostream& out;
    std::chrono::steady_clock::time_point runStart;
    std::chrono::steady_clock::time_point generationStart;
    unsigned long stepsInGeneration = 0;
    unsigned long long stepsInRun = 0;
    int generations = 0;
    double best = 0;
};

} // namespace modules
