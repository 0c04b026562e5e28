#pragma once

#include <chrono>
#include <ostream>

#include "evolution/FitnessSummary.h"
#include "world/GenerationObserver.h"

namespace modules {

// Writes one CSV row per generation of the run it observes.
class GenerationStatistics : public GenerationObserver {
public:
    static const char* const HEADER;

    explicit GenerationStatistics(std::ostream& out);

    void writeHeader();
    // Starts the clock of the first generation.
    void start();
    // Called once per world step, before the step.
    void countStep();
    int generationsRecorded() const { return generations; }

    void writeRow(int generation, const FitnessSummary& summary, unsigned long steps, double seconds);

    void generationEnded(const World& world) override;

private:
    std::ostream& out;
    std::chrono::steady_clock::time_point generationStart;
    unsigned long stepsInGeneration = 0;
    int generations = 0;
};

} // namespace modules
