#pragma once

#include <chrono>
#include <ostream>
#include <vector>

namespace modules {

class World;

// Watches a run from outside the World, through its end-of-generation hook,
// and writes one CSV row per generation.
class GenerationStatistics {
public:
    struct Summary {
        double best = 0;
        double mean = 0;
        double median = 0;
        double worst = 0;
        // One point of fitness is one item collected.
        double itemsCollected = 0;
    };

    static const char* const HEADER;

    explicit GenerationStatistics(std::ostream& out);

    void writeHeader();
    // Hooks onto the world; detach before this object goes.
    void attach(World& world);
    void detach(World& world);
    // Starts the clock of the first generation.
    void start();
    // Called once per world step, before the step.
    void countStep();
    int generationsRecorded() const { return generations; }

    void writeRow(int generation, const std::vector<float>& fitness, unsigned long steps, double seconds);

    static Summary summarize(std::vector<float> fitness);

private:
    void generationEnded(const World& world);

    std::ostream& out;
    std::chrono::steady_clock::time_point generationStart;
    unsigned long stepsInGeneration = 0;
    int generations = 0;
};

} // namespace modules
