/*
 * Sorts a generation's fitness values, then takes worst and best from the ends, the median from
 * the middle and the mean from a sum kept in double.
 */
#include "evolution/FitnessSummary.h"

#include <algorithm>

#include "nn/NeuralNetwork.h"

namespace modules {

FitnessSummary FitnessSummary::of(std::vector<float> fitness)
{
    FitnessSummary summary;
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
    // For 1, 2, 3 and 10 the middle pair at indexes 1 and 2 gives (2 + 3) / 2 = 2.5.
    summary.median = count % 2 == 1 ? fitness[count / 2] : (double(fitness[count / 2 - 1]) + fitness[count / 2]) / 2;
    summary.total = total;
    return summary;
}

FitnessSummary FitnessSummary::ofPopulation(const std::vector<NeuralNetwork>& population)
{
    std::vector<float> fitness;
    fitness.reserve(population.size());
    for (const NeuralNetwork& network : population)
        fitness.push_back(network.fitness);
    return of(std::move(fitness));
}

} // namespace modules
