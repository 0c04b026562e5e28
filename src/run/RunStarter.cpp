/*
 * Begins a run in the world from a RunOrigin, first settling where its random numbers come from: a
 * given seed, the state saved with the population, or a fresh seed, in that order. The origin it
 * returns records that choice, and randomSource() words it for display.
 */
#include "run/RunStarter.h"

#include <cassert>

#include "platform/FreshSeed.h"
#include "nn/RandomGenerator.h"
#include "run/StartPlan.h"
#include "world/World.h"

namespace modules {

RunOrigin RunStarter::begin(World& world, const RunOrigin& origin, unsigned timeMs, std::string& logLine)
{
    RunOrigin begun = origin;
    const SavedPopulation* population = origin.population.get();
    // The saved networks fix the hidden layer (StartPlan::startable, the batch program's options).
    assert(!population || population->parameters.hiddenNeuronCount == origin.parameters.hiddenNeuronCount);
    std::string notTakenUp = "it holds no random state";
    // The tests run left to right, so the generator is touched only when no seed was given and the
    // population holds a state. A failed restore replaces the reason in notTakenUp.
    const bool takesUpState = population && !origin.seed && !population->randomStateKind.empty() &&
                              programRandom().restore(population->randomStateKind, population->randomState, notTakenUp);
    if (!takesUpState) {
        begun.seed = origin.seed ? *origin.seed : freshSeed();
        programRandom().seed(*begun.seed);
    }
    // A continued run keeps the runSeed it came with, as that belongs to its beginning.
    if (!origin.continuedFrom)
        begun.runSeed = begun.seed;

    logLine = population ? "Evolution goes on from generation " + std::to_string(population->generation)
                         : std::string("Evolution started");
    logLine += takesUpState ? " with the random state of " + origin.populationName
                            : " with seed " + std::to_string(*begun.seed);
    // A given seed makes this a choice, so no reason is logged.
    if (population && !origin.seed && !takesUpState)
        logLine += " (" + origin.populationName + " cannot go on exactly: " + notTakenUp + ")";
    logLine += ": " + StartPlan::valueOptions(origin.parameters);

    // Comes after seeding, so what the world draws from here on follows the chosen state.
    world.beginRun(origin.parameters, population);
    // The end of a generation shows its new cars to the scene in the same
    // pass; their collision response starts from where they stand.
    if (population)
        world.animateCars(timeMs);
    return begun;
}

std::string RunStarter::randomSource(const RunOrigin& begun)
{
    // For example "seed 7, continued from generation 12".
    std::string source = begun.runSeed ? "seed " + std::to_string(*begun.runSeed) : std::string("saved random state");
    if (begun.continuedFrom)
        source += ", continued from generation " + std::to_string(*begun.continuedFrom);
    return source;
}

} // namespace modules
