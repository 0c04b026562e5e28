#pragma once

#include <vector>

namespace modules {

class NeuralNetwork;

// What one generation's fitness values come to: the figures the CSV rows
// and the window's graph both show, computed in one place.
struct FitnessSummary {
    double best = 0;
    double mean = 0;
    double median = 0;
    double worst = 0;
    // The sum over all networks; one point of fitness is one item collected.
    double total = 0;

    // All zero for an empty generation.
    static FitnessSummary of(std::vector<float> fitness);
    // Of the networks' fitness, as a generation ends: what every observer of
    // the world's generations records.
    static FitnessSummary ofPopulation(const std::vector<NeuralNetwork>& population);
};

} // namespace modules
