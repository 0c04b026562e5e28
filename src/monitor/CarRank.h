#pragma once

#include <cstddef>
#include <vector>

namespace modules {

// A car's place in its generation by fitness: 1 for the fittest. Cars of
// equal fitness share a place, the place of the first of them, so that a
// car's rank never depends on the order of the cars.
class CarRank {
public:
    // 0 when `index` names no car.
    static int of(const std::vector<float>& fitness, std::size_t index);
};

} // namespace modules
