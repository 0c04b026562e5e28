/*
 * Draws a few networks at random and returns a copy of the fittest, comparing fitness only, so its
 * scale and sign don't matter.
 */
#include "evolution/TournamentSelector.h"

#include "evolution/Evolver.h"
#include "nn/RandomGenerator.h"

namespace modules {

TournamentSelector::TournamentSelector(Evolver* evolver)
    : Selector(evolver),
      tournamentSize(evolver->population.size() < 2 ? static_cast<int>(evolver->population.size()) : 2)
{}

NeuralNetwork TournamentSelector::select()
{
    const std::vector<NeuralNetwork>& population = evolver->population;
    const NeuralNetwork* winner = nullptr;
    for (int contestant = 0; contestant < tournamentSize; ++contestant) {
        // Draws are independent, so one network can be drawn twice and meet itself. The cast to
        // unsigned keeps the index from being negative.
        const NeuralNetwork& drawn = population[static_cast<unsigned>(programRandom().next()) % population.size()];
        // Ties go to the contestant drawn first.
        if (winner == nullptr || drawn.fitness > winner->fitness) {
            winner = &drawn;
        }
    }
    return *winner;
}

} // namespace modules
