/*
 * Reads the command line, answers help and version requests without starting the engine, and
 * otherwise fills in the start options and hands control to the engine. The exit status is 2 for a
 * refused command line, 1 when the engine reports failure and 0 otherwise.
 */
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/CloseRequest.h"
#include "shell/Engine.h"
#include "shell/EngineMessages.h"
#include "ui/ProgramOptions.h"
#include "ui/WindowPanel.h"

int main(int argc, char** argv)
{
    modules::ProgramOptions options;
    const std::string problem = options.parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 2;
    }
    if (options.helpRequested) {
        std::fputs(modules::ProgramOptions::usage().c_str(), stdout);
        return 0;
    }
    if (options.versionRequested) {
        std::fputs(modules::ProgramOptions::versionLine().c_str(), stdout);
        return 0;
    }
    modules::closeOnSystemRequests();
    modules::EngineMessages engineMessages(std::cerr, "velmora");
    modules::StartOptions start;
    start.makePanel = modules::WindowPanel::maker(options.textSize);
    start.messageReceiver = &engineMessages;
    if (options.loaded) {
        // Points into `options`, which lives until main returns and so outlasts the engine's run.
        start.startingPopulation = &*options.loaded;
        start.startingPopulationName = options.loadPath;
    }
    start.seed = options.seed;
    // Without this option, the screen mode and window size stay at the defaults of StartOptions.
    if (options.windowed) {
        start.fullscreen = false;
        start.windowSize = {options.windowWidth, options.windowHeight};
    }
    return modules::engine.main(start) ? 0 : 1;
}
