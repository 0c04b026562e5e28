#pragma once

namespace modules {

class World;

// Watches a run from outside the World: statistics, graphs and checkpoints
// listen here so that the World itself keeps none of them.
class GenerationObserver {
public:
    virtual ~GenerationObserver() = default;
    // Once at the end of each generation, after the cars' fitness has been
    // copied into the population and before the cars go.
    virtual void generationEnded(const World& world) = 0;
};

} // namespace modules
