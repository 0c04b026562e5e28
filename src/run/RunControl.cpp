/*
 * Takes the window's runs through start, stop and continue, one at a time, and words the result
 * for the user. Both ways of starting build a RunOrigin and meet in begin(), which attaches a
 * recorder to the world before RunStarter sets the run going. The recorder holds the finished
 * generation that saving writes out and that stop() turns into the origin for Continue.
 */
#include "run/RunControl.h"

#include <cassert>
#include <ctime>
#include <filesystem>

#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "files/DatedName.h"
#include "files/PopulationRecorder.h"
#include "platform/UserDataFolder.h"
#include "run/StartPlan.h"
#include "world/World.h"

namespace modules {

namespace {

const std::string LAST_RUN_NAME = "last-run.txt";

} // namespace

RunControl::RunControl(World& world) : world(world) {}

RunControl::~RunControl()
{
    // The world refers to the recorder without owning it, so it must let go before the recorder is
    // destroyed.
    if (recorder)
        world.removeGenerationObserver(*recorder);
}

bool RunControl::running() const
{
    // The world's evolver decides this, not currentRun.
    return world.evolver != nullptr;
}

std::optional<TwoLines> RunControl::startRefusal(const EvolutionParameters& parameters) const
{
    // The message below reads startingPopulation unchecked, so it relies on a refusal coming only
    // when there is one.
    if (StartPlan::startable(startingPopulation.get(), parameters))
        return std::nullopt;
    const std::string saved = std::to_string(startingPopulation->parameters.hiddenNeuronCount);
    return TwoLines{"Not started: the loaded networks have " + saved + " hidden neurons,",
                    "so Hidden neurons must be " + saved + "."};
}

std::string RunControl::start(const EvolutionParameters& parameters, std::optional<unsigned> seed, unsigned timeMs)
{
    // A second population would add a second set of cars to the arena.
    if (running())
        return std::string();
    // A new start gives up the stopped run; Continue has nothing to take up until the next stop.
    stoppedRun.reset();
    RunOrigin origin;
    origin.parameters = parameters;
    origin.seed = seed;
    origin.population = startingPopulation;
    origin.populationName = startingPopulationName;
    return begin(origin, timeMs);
}

std::string RunControl::continueStopped(unsigned timeMs)
{
    if (running() || !stoppedRun)
        return std::string();
    // Copied before the reset, which destroys the original.
    RunOrigin origin = *stoppedRun;
    stoppedRun.reset();
    // A run stopped after generation 12 continues from 12; one with no population to go on from
    // counts as continued from 0.
    origin.continuedFrom = origin.population ? origin.population->generation : 0;
    return begin(origin, timeMs);
}

std::string RunControl::begin(const RunOrigin& origin, unsigned timeMs)
{
    // One run at a time: a second would put a second set of cars in the arena.
    assert(!running());
    recorder = std::make_unique<PopulationRecorder>(origin.parameters);
    // A continued run hands its new recorder the generation it had already finished; a population
    // loaded from a file is not handed over.
    if (origin.populationFinishedByTheRun)
        recorder->takeUp(*origin.population);
    // Observing starts before the run does, so no generation can end unrecorded.
    world.addGenerationObserver(*recorder);
    std::string line;
    currentRun = RunStarter::begin(world, origin, timeMs, line);
    return line;
}

std::string RunControl::stop()
{
    // Must come first: it needs both the recorder and the running world, which are gone by the end
    // of this method.
    const std::string kept = keepLastRun();
    if (currentRun) {
        // Continue runs the generation under way again from its start: from
        // the last finished one, or from the run's own beginning.
        stoppedRun = currentRun;
        // Without a finished generation the origin stays as RunStarter returned it, seed included,
        // so Continue repeats the run from its beginning.
        if (recorder && recorder->hasGeneration()) {
            stoppedRun->population = std::make_shared<const SavedPopulation>(recorder->last());
            stoppedRun->populationName = "the stopped run";
            stoppedRun->populationFinishedByTheRun = true;
            // RunStarter restores a saved random state only when no seed is given; a seed left
            // here would start the random sequence anew.
            stoppedRun->seed.reset();
        }
        currentRun.reset();
    }
    if (recorder) {
        world.removeGenerationObserver(*recorder);
        recorder.reset();
    }
    // The recorder is already detached, so ending the run cannot reach it.
    world.endRun();
    return kept;
}

std::string RunControl::keepLastRun()
{
    if (!running())
        return std::string();
    if (!recorder || !recorder->hasGeneration())
        return "No generation had finished: " + LAST_RUN_NAME + " was not written.";
    std::string where;
    std::string problem;
    const std::string folder = saveInDataFolder(LAST_RUN_NAME, where, problem);
    if (folder.empty())
        return "The last run was not kept" + where + " " + problem;
    return "Generation " + std::to_string(recorder->last().generation) + " kept in " +
           (std::filesystem::path(folder) / LAST_RUN_NAME).string();
}

TwoLines RunControl::save()
{
    if (!recorder || !recorder->hasGeneration())
        return {"No generation has finished yet: there is nothing to save.", ""};
    const int generation = recorder->last().generation;
    const std::string name = DatedName::make("population", generation, "txt", std::time(nullptr));
    std::string where;
    std::string problem;
    const std::string folder = saveInDataFolder(name, where, problem);
    if (folder.empty())
        return {"Population not saved" + where, problem};
    // Two lines, so that the file's name is not cut off at the log's edge.
    return {"Generation " + std::to_string(generation) + " saved in " + folder, "as " + name};
}

std::string RunControl::load(const std::string& path)
{
    // Read into a local first, so a failed read leaves the earlier starting population in place.
    SavedPopulation population;
    const std::string problem = PopulationFile::readFile(path, population);
    if (!problem.empty())
        return problem;
    startFrom(population, path);
    return std::string();
}

void RunControl::startFrom(const SavedPopulation& population, const std::string& fileName)
{
    // Origins share this pointer, so loading another file replaces it here without touching the
    // population a current or stopped run holds.
    startingPopulation = std::make_shared<const SavedPopulation>(population);
    startingPopulationName = std::filesystem::path(fileName).filename().string();
}

std::string RunControl::randomSource() const
{
    return currentRun ? RunStarter::randomSource(*currentRun) : std::string();
}

std::optional<unsigned> RunControl::runSeed() const
{
    return currentRun ? currentRun->runSeed : std::nullopt;
}

std::string RunControl::saveInDataFolder(const std::string& name, std::string& where, std::string& problem)
{
    where = ":";
    const std::string folder = UserDataFolder::create(problem);
    if (folder.empty())
        return folder;
    const std::string file = (std::filesystem::path(folder) / name).string();
    problem = recorder->save(file);
    if (!problem.empty()) {
        where = " in " + file + ":";
        return std::string();
    }
    return folder;
}

} // namespace modules
