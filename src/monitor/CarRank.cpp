/*
 * Counts the strictly fitter cars, so fitness 5, 7, 7 gives ranks 3, 1, 1.
 */
#include "monitor/CarRank.h"

namespace modules {

int CarRank::of(const std::vector<float>& fitness, std::size_t index)
{
    if (index >= fitness.size())
        return 0;
    int rank = 1;
    for (float other : fitness) {
        if (other > fitness[index])
            ++rank;
    }
    return rank;
}

} // namespace modules
