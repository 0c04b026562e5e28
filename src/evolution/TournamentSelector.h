#pragma once

#include "evolution/Selector.h"

namespace modules {

// Chooses the fittest of a few randomly drawn networks.
class TournamentSelector : public Selector {
public:
    // 2, or the population's size when that is smaller.
    int tournamentSize;

    explicit TournamentSelector(Evolver* evolver);

    NeuralNetwork select() override;
};

} // namespace modules
