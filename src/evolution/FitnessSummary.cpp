#include "evolution/FitnessSummary.h"

#include <algorithm>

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
    summary.median = count % 2 == 1 ? fitness[count / 2] : (double(fitness[count / 2 - 1]) + fitness[count / 2]) / 2;
    summary.total = total;
    return summary;
}

} // namespace modules
