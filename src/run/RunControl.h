#pragma once

#include <memory>
#include <optional>
#include <string>

#include "run/RunStarter.h"

namespace modules {

class PopulationRecorder;
class World;

// Two lines for the log, read top to bottom.
struct TwoLines {
    std::string first;
    std::string second;
};

// Start, Continue, Stop, keep, save and load of the window's runs, without
// the panel: each action changes the run and the world and returns what the
// user is told. Every run begins through RunStarter, as in the batch program.
class RunControl {
public:
    explicit RunControl(World& world);
    ~RunControl();
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // The population Start goes on from instead of a random one, if any, and
    // the name of its file.
    std::shared_ptr<const SavedPopulation> startingPopulation;
    std::string startingPopulationName;

    bool running() const;
    bool canContinue() const { return stoppedRun.has_value(); }

    // Why Start cannot begin with `parameters`, as two lines; none when it can.
    std::optional<TwoLines> startRefusal(const EvolutionParameters& parameters) const;
    // Begins a run at the engine's time `timeMs`; returns the log line that
    // says how. A run already under way is left alone, with an empty line.
    std::string start(const EvolutionParameters& parameters, std::optional<unsigned> seed, unsigned timeMs);
    // The stopped run's origin, for Continue; none unless a run was stopped.
    const std::optional<RunOrigin>& stopped() const { return stoppedRun; }
    // Goes on with the stopped run from its last finished generation, or from
    // its own start; returns the log line.
    std::string continueStopped(unsigned timeMs);
    // Keeps the run as last-run.txt and ends it; returns what the user is told
    // of the keeping, empty without a run.
    std::string stop();
    // Writes the last finished generation as last-run.txt into the user's
    // data folder; what the user is told, or empty without a run.
    std::string keepLastRun();
    // Writes the last finished generation into the user's data folder under
    // a dated name; two lines for the log.
    TwoLines save();
    // Reads the file; on success Start goes on from it and the result is
    // empty, otherwise it says why not and nothing changes.
    std::string load(const std::string& path);
    // Start goes on from `population`, read from the file `fileName`.
    void startFrom(const SavedPopulation& population, const std::string& fileName);
    // What the progress panel calls the run's source of randomness; empty
    // without a run.
    std::string randomSource() const;
    // The seed that repeats the run under way from its beginning; none
    // without a run, or for a run that took up a file's random state.
    std::optional<unsigned> runSeed() const;

private:
    std::string begin(const RunOrigin& origin, unsigned timeMs);
    // Writes the last finished generation into the user's data folder as
    // `name`; the folder, or empty with where it failed (":" or more, to
    // follow "not saved") and the reason.
    std::string saveInDataFolder(const std::string& name, std::string& where, std::string& problem);

    World& world;
    // How the run under way began, and after Stop where Continue takes it up.
    std::optional<RunOrigin> currentRun;
    std::optional<RunOrigin> stoppedRun;
    // Watches the current run, if any.
    std::unique_ptr<PopulationRecorder> recorder;
};

} // namespace modules
