#include "headless/HeadlessRunner.h"

#include <cstdlib>
#include <ctime>

#include "app/AtomicFile.h"
#include "app/Engine.h"
#include "headless/EngineMessages.h"
#include "headless/GenerationStatistics.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessProgress.h"
#include "nn/NoteLines.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

const char* const PROGRAM = "velmora-headless";

const char* const STANDARD_OUTPUT_NAME = "-";

// Standard output holds only the CSV, so the algorithms' lines join the
// runner's other messages.
void writeNoteToStandardError(const char* line)
{
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
}

} // namespace

HeadlessRunner::HeadlessRunner(std::ostream& errors, bool showProgress) : errors(errors), showProgress(showProgress)
{
}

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
    if (!options.seedGiven)
        options.seed = static_cast<unsigned>(std::time(nullptr));
    errors << "seed: " << options.seed << std::endl;

    if (!options.outPath.empty() && options.outPath != STANDARD_OUTPUT_NAME)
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
    AtomicFile file(options.outPath);
    const OutputOpener openFile = [&]() -> std::ostream* {
        const std::string problem = file.open();
        if (!problem.empty()) {
            errors << PROGRAM << ": cannot write " << options.outPath << ": " << problem << std::endl;
            return nullptr;
        }
        return &file.stream();
    };
    if (!run(options, openFile))
        return 1;
    const std::string problem = file.commit();
    if (!problem.empty()) {
        errors << PROGRAM << ": writing " << options.outPath << " failed: " << problem << std::endl;
        return 1;
    }
    return 0;
}

bool HeadlessRunner::run(const HeadlessOptions& options, std::ostream& csv)
{
    return run(options, [&csv]() { return &csv; });
}

bool HeadlessRunner::run(const HeadlessOptions& options, const OutputOpener& openOutput)
{
    EngineMessages engineMessages(errors, PROGRAM);
    StartOptions start;
    start.driverType = video::EDT_NULL;
    start.fullscreen = false;
    start.withPanel = false;
    start.programName = PROGRAM;
    start.messageReceiver = &engineMessages;
    if (!engine.startUp(start))
        return false;
    std::ostream* csv = openOutput();
    if (!csv) {
        engine.shutDown();
        return false;
    }
    setNoteWriter(writeNoteToStandardError);

    // The World seeded the generator from the clock; from here on every draw
    // follows from the chosen seed, in the order of the panel's start action.
    std::srand(options.seed);
    World& world = *engine.world;
    world.startEvolution(options.parameters);

    GenerationStatistics statistics(*csv);
    statistics.writeHeader();
    world.addGenerationObserver(statistics);
    HeadlessProgress progress(errors, options.generations);

    scene::ISceneNode* root = engine.sceneManager->getRootSceneNode();
    // The engine's timer is shared by every device of the process; each run
    // restarts it so that runs in one process are alike too.
    u32 now = 0;
    statistics.start();
    while (statistics.generationsRecorded() < options.generations && world.evolver) {
        now += STEP_MILLISECONDS;
        engine.timer->setTime(now);
        statistics.countStep();
        world.update(TIME_STEP);
        root->OnAnimate(engine.timer->getTime());
        if (showProgress) {
            const double running = world.generationTime > 0 ? world.elapsedTime / world.generationTime : 0;
            progress.show(statistics.generationsRecorded() + running);
        }
    }
    if (showProgress)
        progress.finish();

    world.removeGenerationObserver(statistics);
    setNoteWriter(nullptr);
    engine.shutDown();
    return true;
}

} // namespace modules
