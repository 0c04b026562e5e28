#pragma once

#include <cstdint>

namespace modules {

// World steps and generations per second over the last second or so: each
// sample that closes a window of at least a second turns the counts made in
// it into rates, which then hold until the next window closes.
class ThroughputMeter {
public:
    static constexpr std::uint32_t WINDOW_MS = 1000;

    // Forgets the rates and opens a window at these counts; steps and
    // generations count from the start of the run, a generation in progress
    // as the share of it done.
    void restart(std::uint32_t nowMs, std::uint64_t steps, double generations);
    void sample(std::uint32_t nowMs, std::uint64_t steps, double generations);

    bool hasRates() const { return measured; }
    double stepsPerSecond() const { return stepRate; }
    double generationsPerSecond() const { return generationRate; }

private:
    std::uint32_t windowStart = 0;
    std::uint64_t stepsAtStart = 0;
    double generationsAtStart = 0;
    bool measured = false;
    double stepRate = 0;
    double generationRate = 0;
};

} // namespace modules
