/*
 * Runs the evolution without the control panel: main parses the arguments, settles the seed and
 * picks the stream for the CSV, and run steps the world in fixed time until enough generations are
 * recorded. GenerationStatistics hangs on the world while the loop runs, and its count is what
 * ends the loop. The seed and the messages of main go to the error stream, so they do not mix with
 * CSV on standard output. The exit status is 2 for a bad command line and 1 for a failed start or
 * write.
 */
#include "app/HeadlessRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "app/Engine.h"
#include "app/GenerationStatistics.h"
#include "app/HeadlessOptions.h"
#include "app/HeadlessProgress.h"
#include "world/World.h"

using namespace irr;

namespace modules {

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

    if (options.outPath.empty()) {
        if (!run(options, standardOutput))
            return 1;
        // A stream keeps its error state, so this also catches a row that failed to write earlier
        // in the run.
        if (!standardOutput.flush()) {
            errors << "velmora-headless: writing the CSV to standard output failed" << std::endl;
            return 1;
        }
        return 0;
    }

    // Opened before the engine starts, so a bad path costs no run; an existing file is emptied at
    // once, even if the start then fails.
    std::ofstream file(options.outPath, std::ios::out | std::ios::trunc);
    if (!file) {
        errors << "velmora-headless: cannot write " << options.outPath << ": " << std::strerror(errno) << std::endl;
        return 1;
    }
    if (!run(options, file))
        return 1;
    // Closing writes out what is still buffered, so the test must follow it; the destructor would
    // drop such an error.
    file.close();
    if (!file) {
        errors << "velmora-headless: writing " << options.outPath << " failed" << std::endl;
        return 1;
    }
    return 0;
}

bool HeadlessRunner::run(const HeadlessOptions& options, std::ostream& csv)
{
    StartOptions start;
    start.driverType = video::EDT_NULL;
    start.fullscreen = false;
    start.withPanel = false;
    if (!engine.startUp(start))
        return false;

    // The World seeded the generator from the clock; from here on every draw
    // follows from the chosen seed, in the order of the panel's start action.
    std::srand(options.seed);
    World& world = *engine.world;
    world.startEvolution(options.parameters);

    GenerationStatistics statistics(csv);
    statistics.writeHeader();
    statistics.attach(world);
    HeadlessProgress progress(errors, options.generations);

    scene::ISceneNode* root = engine.sceneManager->getRootSceneNode();
    // The engine's timer is shared by every device of the process; each run
    // restarts it so that runs in one process are alike too.
    u32 now = 0;
    statistics.start();
    while (statistics.generationsRecorded() < options.generations && world.evolver) {
        // Time is counted, not measured, so a run does not depend on the machine's speed.
        now += STEP_MILLISECONDS;
        engine.timer->setTime(now);
        statistics.countStep();
        world.update(TIME_STEP);
        root->OnAnimate(engine.timer->getTime());
        if (showProgress) {
            // With 3 generations recorded and 5 of 20 seconds gone, progress shows 3.25; a
            // generation time of 0 must not divide.
            const double running = world.generationTime > 0 ? world.elapsedTime / world.generationTime : 0;
            progress.show(statistics.generationsRecorded() + running);
        }
    }
    if (showProgress)
        progress.finish();

    statistics.detach(world);
    engine.shutDown();
    return true;
}

} // namespace modules
