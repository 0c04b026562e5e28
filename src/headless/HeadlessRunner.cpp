#include "headless/HeadlessRunner.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "files/AtomicFile.h"
#include "shell/Engine.h"
#include "shell/EngineMessages.h"
#include "platform/FreshSeed.h"
#include "run/RunStarter.h"
#include "evolution/PopulationFile.h"
#include "headless/GenerationStatistics.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessProgress.h"
#include "headless/PopulationCheckpointer.h"
#include "nn/NoteLines.h"
#include "nn/RandomGenerator.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

const char* const PROGRAM = "velmora-headless";

// Standard output holds only the CSV, so the algorithms' lines join the
// runner's other messages.
void writeNoteToStandardError(const char* line)
{
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
}

// A loaded run without a seed of its own goes on with the random state saved
// with it, where it holds one the generator takes; `problem` tells why not.
bool continuesSavedRandomState(const HeadlessOptions& options, std::string& problem)
{
    if (!options.loaded || options.seedGiven)
        return false;
    if (options.loaded->randomStateKind.empty()) {
        problem = "it holds no random state";
        return false;
    }
    return RandomGenerator::canRestore(options.loaded->randomStateKind, options.loaded->randomState, problem);
}

// The engine without a window, a panel or fast mode's stepping thread.
StartOptions engineStart(const HeadlessOptions& options, EngineMessages& engineMessages)
{
    StartOptions start;
    start.driverType = video::EDT_NULL;
    start.fullscreen = false;
    start.programName = PROGRAM;
    start.messageReceiver = &engineMessages;
    start.threadCount = options.threads;
    start.fastModeThread = false;
    return start;
}

// Begins the run the one way every run begins, and returns the engine's
// time after it. From here on every draw follows from the chosen seed, or
// the saved state, in the order of the panel's Start.
u32 beginRun(World& world, const HeadlessOptions& options)
{
    // The engine's timer is shared by every device of the process; each run
    // restarts it so that runs in one process are alike too.
    u32 now = 0;
    RunOrigin origin;
    origin.parameters = options.parameters;
    std::string notContinued;
    if (!continuesSavedRandomState(options, notContinued))
        origin.seed = options.seed;
    if (options.loaded) {
        origin.population = std::shared_ptr<const SavedPopulation>(&*options.loaded, [](const SavedPopulation*) {});
        origin.populationName = options.loadPath;
        // The end of a generation shows its new cars to the scene in the same
        // step; their collision response starts from where they stand.
        now += HeadlessRunner::STEP_MILLISECONDS;
        engine.timer->setTime(now);
    }
    std::string logLine;
    RunStarter::begin(world, origin, engine.timer->getTime(), logLine);
    return now;
}

} // namespace

HeadlessRunner::HeadlessRunner(std::ostream& errors, bool showProgress, bool standardOutputIsTerminal)
    : errors(errors), showProgress(showProgress), standardOutputIsTerminal(standardOutputIsTerminal)
{}

int HeadlessRunner::main(const std::vector<std::string>& arguments, std::ostream& standardOutput)
{
    HeadlessOptions options;
    const std::string problem = options.parse(arguments);
    if (!problem.empty()) {
        errors << problem << std::endl;
        return 2;
    }
    if (options.helpRequested) {
        standardOutput << HeadlessOptions::usage() << std::flush;
        return 0;
    }
    if (options.versionRequested) {
        standardOutput << HeadlessOptions::versionLine() << std::flush;
        return 0;
    }
    if (options.checkOnly)
        return 0;
    std::error_code unknownFolder;
    const std::filesystem::path here = std::filesystem::current_path(unknownFolder);
    if (!unknownFolder)
        options.anchorFilesIn(here);
    if (!options.seedGiven)
        options.seed = freshSeed();
    std::string notContinued;
    if (continuesSavedRandomState(options, notContinued))
        errors << "random state: continued from " << options.loadPath << std::endl;
    else if (options.loaded && !options.seedGiven)
        errors << "seed: " << options.seed << " (" << options.loadPath
               << " cannot go on exactly as it would have: " << notContinued << ")" << std::endl;
    else
        errors << "seed: " << options.seed << std::endl;

    if (!options.outPath.empty() && options.outPath != HeadlessOptions::STANDARD_OUTPUT_NAME)
        return writeToFile(options);
    if (!run(options, standardOutput))
        return 1;
    if (!standardOutput.flush()) {
        errors << PROGRAM << ": writing the CSV to standard output failed" << std::endl;
        return 1;
    }
    return 0;
}

int HeadlessRunner::writeToFile(const HeadlessOptions& options)
{
    AtomicFile file(options.outPath, AtomicFile::Targets::ANY);
    bool opened = false;
    const OutputOpener openFile = [&]() -> std::ostream* {
        const std::string problem = file.open();
        if (!problem.empty()) {
            errors << PROGRAM << ": cannot write " << options.outPath << ": " << problem << std::endl;
            return nullptr;
        }
        opened = true;
        return &file.stream();
    };
    const bool succeeded = run(options, openFile);
    // Once the CSV is open the run has gone through: its rows are kept even
    // when saving the population at the end failed.
    if (!opened)
        return 1;
    const std::string problem = file.commit();
    if (!problem.empty()) {
        errors << PROGRAM << ": writing " << options.outPath << " failed: " << problem << std::endl;
        return 1;
    }
    return succeeded ? 0 : 1;
}

bool HeadlessRunner::run(const HeadlessOptions& options, std::ostream& csv)
{
    return run(options, [&csv]() { return &csv; });
}

bool HeadlessRunner::run(const HeadlessOptions& options, const OutputOpener& openOutput)
{
    EngineMessages engineMessages(errors, PROGRAM);
    if (!engine.startUp(engineStart(options, engineMessages)))
        return false;
    // Opened before the run, so that a run whose population could not be
    // kept fails before it has taken any time.
    AtomicFile saveFile(options.savePath, AtomicFile::Targets::ANY);
    std::ostream* csv = openSaveFile(options, saveFile) ? openOutput() : nullptr;
    if (!csv) {
        engine.shutDown();
        return false;
    }
    setNoteWriter(writeNoteToStandardError);

    World& world = *engine.world;
    const u32 now = beginRun(world, options);
    std::unique_ptr<PopulationRecorder> recorder;
    if (!options.checkpointPath.empty())
        recorder = std::make_unique<PopulationCheckpointer>(options.parameters, options.checkpointPath,
                                                            options.checkpointEvery, errors);
    else if (!options.savePath.empty())
        recorder = std::make_unique<PopulationRecorder>(options.parameters);
    stepGenerations(world, options.generations, now, *csv, recorder.get());
    setNoteWriter(nullptr);
    engine.shutDown();

    if (options.savePath.empty())
        return true;
    PopulationFile::write(recorder->last(), saveFile.stream());
    const std::string problem = saveFile.commit();
    if (!problem.empty()) {
        errors << PROGRAM << ": saving the population to " << options.savePath << " failed: " << problem << std::endl;
        return false;
    }
    return true;
}

bool HeadlessRunner::openSaveFile(const HeadlessOptions& options, AtomicFile& saveFile)
{
    if (options.savePath.empty())
        return true;
    const std::string problem = saveFile.open();
    if (problem.empty())
        return true;
    errors << PROGRAM << ": cannot write " << options.savePath << ": " << problem << std::endl;
    return false;
}

void HeadlessRunner::stepGenerations(World& world, int generations, u32 now, std::ostream& csv,
                                     PopulationRecorder* recorder)
{
    GenerationStatistics statistics(csv);
    statistics.writeHeader();
    HeadlessProgress progress(errors, generations, standardOutputIsTerminal);
    // Ahead of the rows' writer, so that the progress line is gone before a row.
    if (showProgress)
        world.addGenerationObserver(progress);
    world.addGenerationObserver(statistics);
    if (recorder)
        world.addGenerationObserver(*recorder);

    WorldEvents events;
    statistics.start();
    while (statistics.generationsRecorded() < generations && world.evolver) {
        now += STEP_MILLISECONDS;
        engine.timer->setTime(now);
        statistics.countStep();
        world.step(engine.timer->getTime());
        // Without a log or a camera, what the steps did is let go of, so
        // that it does not pile up.
        world.takeEvents(events);
        if (showProgress) {
            const double running = world.generationTime > 0 ? world.elapsedTime / world.generationTime : 0;
            progress.show(statistics.generationsRecorded() + running, statistics.secondsSinceStart(),
                          statistics.generationsRecorded() > 0, statistics.bestFitness());
        }
    }
    if (showProgress) {
        progress.show(statistics.generationsRecorded(), statistics.secondsSinceStart(),
                      statistics.generationsRecorded() > 0, statistics.bestFitness());
        progress.finish();
        world.removeGenerationObserver(progress);
    }
    errors << statistics.closingLine() << std::endl;

    world.removeGenerationObserver(statistics);
    if (recorder)
        world.removeGenerationObserver(*recorder);
}

} // namespace modules
