#pragma once

#include <cstddef>

#include "monitor/FitnessHistory.h"
#include "world/GenerationObserver.h"

namespace modules {

// Sums up each generation's fitness once, as it ends, into the history the
// graph shows.
class FitnessRecorder : public GenerationObserver {
public:
    FitnessHistory history;

    explicit FitnessRecorder(std::size_t columns);
    void generationEnded(const World& world) override;
};

} // namespace modules
