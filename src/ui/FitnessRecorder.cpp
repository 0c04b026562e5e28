/*
 * Appends one fitness summary of the evolver's current population to the history each time a
 * generation ends.
 */
#include "ui/FitnessRecorder.h"

#include "evolution/Evolver.h"
#include "world/World.h"

namespace modules {

FitnessRecorder::FitnessRecorder(std::size_t columns) : history(columns) {}

void FitnessRecorder::generationEnded(const World& world)
{
    history.add(FitnessSummary::ofPopulation(world.evolver->population));
}

} // namespace modules
