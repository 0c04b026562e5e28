#pragma once

#include <memory>
#include <optional>
#include <string>

#include "evolution/EvolutionParameters.h"
#include "evolution/SavedPopulation.h"

namespace modules {

class World;

// How a run begins: its values, its seed, and the population it goes on
// from, if any. Begun twice in the same world, it computes the same run.
struct RunOrigin {
    EvolutionParameters parameters;
    // None: the saved population's random state where it can be taken up,
    // otherwise a fresh seed.
    std::optional<unsigned> seed;
    std::shared_ptr<const SavedPopulation> population;
    // How the log names the population.
    std::string populationName;
    // The population is the last generation the run itself finished before
    // it was stopped: going on, the run has it as its last finished one.
    bool populationFinishedByTheRun = false;
    // The seed the run was first begun with, which Start repeats it with,
    // kept through Stop and Continue; none for a run that took up a file's
    // random state, which no seed repeats.
    std::optional<unsigned> runSeed;
    // The generation Continue took the run up from; none until it did.
    std::optional<int> continuedFrom;
};

// Begins runs in the world with the random draws in the order
// velmora-headless makes them, so that the window and the batch program
// compute the same generations from the same origin.
class RunStarter {
public:
    // Begins the run at the engine's time `timeMs`; returns the origin with
    // the seed it used filled in, unless it took up the population's random
    // state, and with the run's seed filled in on its first beginning.
    // `logLine` says how the run began and with which values.
    static RunOrigin begin(World& world, const RunOrigin& origin, unsigned timeMs, std::string& logLine);
    // What the progress panel and the window's title call the run's source
    // of randomness: "seed N", and after Continue where it went on from.
    static std::string randomSource(const RunOrigin& begun);
};

} // namespace modules
