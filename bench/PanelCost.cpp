// Measures what drawing the run's panels costs fast mode, in a real window,
// with the panels (progress, fitness graph and the followed car's network)
// drawn and with none drawn, in one run that alternates between the two:
//  - generations per second, in short slices per side;
//  - the processor time of each drawn frame, frame by frame. On a busy
//    machine this is the steadier figure; with the graphics driver drawing in
//    the program's own thread (bench/run.sh sets LP_NUM_THREADS=0 for Mesa) it
//    holds all the drawing.
// Both with the camera over the arena (progress and graph) and following the
// best car (the network panel too). The graph starts full, as after a long
// run: every one of its columns holds a line point, the most it ever draws.
// Usage: velmora-panel-cost [slices per side] [seconds per slice] [frames per side]
//        (0 slices or 0 frames leaves that measurement out)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <time.h>
#include <tuple>
#include <vector>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "evolution/Evolver.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "world/World.h"

using namespace irr;
using modules::engine;

namespace {

void click(s32 id)
{
    SEvent event;
    event.EventType = EET_GUI_EVENT;
    event.GUIEvent.Caller = modules::GUIElementIDs::getElementFromID(id, nullptr);
    event.GUIEvent.Element = nullptr;
    event.GUIEvent.EventType = gui::EGET_BUTTON_CLICKED;
    engine.device->postEventFromUser(event);
}

// Finished generations, the running one counted by the share of its time done.
double generationsSoFar()
{
    const modules::World& world = *engine.world;
    return world.evolver->generation + std::min(world.elapsedTime / world.generationTime, 1.0f);
}

// What one side of the comparison ran to.
struct Tally {
    double generations = 0;
    double seconds = 0;
    // The whole process, the graphics driver's threads included.
    double processorSeconds = 0;
};

// Runs the frame loop for about this long and adds what it did to the tally.
void runFor(double seconds, Tally& tally)
{
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    const double before = generationsSoFar();
    double spent = 0;
    while (spent < seconds && engine.runPass())
        spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    tally.generations += generationsSoFar() - before;
    tally.seconds += spent;
    tally.processorSeconds += static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
}

double threadProcessorSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Milliseconds of each pass that drew a frame, of the processor and of the
// clock; passes that only stepped the world are left out.
struct FrameTimes {
    std::vector<double> processor;
    std::vector<double> clock;
    std::size_t withNetwork = 0;
};

// Alternates frame by frame between drawing the panels and not.
void measureFrames(modules::Dashboard* panels, std::size_t frames, FrameTimes& shown, FrameTimes& hidden)
{
    while (shown.processor.size() < frames || hidden.processor.size() < frames) {
        const bool drawn = shown.processor.size() <= hidden.processor.size();
        modules::windowPanel()->dashboard = drawn ? panels : nullptr;
        const u32 lastFrame = engine.lastFrameTime;
        const double processorStart = threadProcessorSeconds();
        const auto clockStart = std::chrono::steady_clock::now();
        if (!engine.runPass())
            break;
        if (engine.lastFrameTime == lastFrame)
            continue;
        if (drawn && panels->networkVisible())
            ++shown.withNetwork;
        FrameTimes& side = drawn ? shown : hidden;
        side.processor.push_back((threadProcessorSeconds() - processorStart) * 1000);
        side.clock.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count() *
                             1000);
    }
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void compareSlices(modules::Dashboard* panels, int slices, double seconds)
{
    Tally shown;
    Tally hidden;
    std::vector<double> pairRatios;
    for (int slice = 0; slice < slices; ++slice) {
        const Tally shownBefore = shown;
        const Tally hiddenBefore = hidden;
        // Every other pair starts with the other side, so neither always goes first.
        for (int side = 0; side < 2; ++side) {
            const bool drawn = (side == 0) == (slice % 2 == 0);
            modules::windowPanel()->dashboard = drawn ? panels : nullptr;
            runFor(seconds, drawn ? shown : hidden);
        }
        const double shownRate = (shown.generations - shownBefore.generations) / (shown.seconds - shownBefore.seconds);
        const double hiddenRate =
            (hidden.generations - hiddenBefore.generations) / (hidden.seconds - hiddenBefore.seconds);
        pairRatios.push_back(shownRate / hiddenRate);
    }
    modules::windowPanel()->dashboard = panels;
    std::sort(pairRatios.begin(), pairRatios.end());
    const double perSecondShown = shown.generations / shown.seconds;
    const double perSecondHidden = hidden.generations / hidden.seconds;
    const double perProcessorSecondShown = shown.generations / shown.processorSeconds;
    const double perProcessorSecondHidden = hidden.generations / hidden.processorSeconds;
    std::printf("  %d slices of %.1f s per side    generations/s   generations per processor second\n", slices,
                seconds);
    std::printf("  panels drawn                %15.3f   %15.3f\n", perSecondShown, perProcessorSecondShown);
    std::printf("  no panels drawn             %15.3f   %15.3f\n", perSecondHidden, perProcessorSecondHidden);
    std::printf("  cost of the panels          %14.1f%%   %14.1f%%\n", (1 - perSecondShown / perSecondHidden) * 100,
                (1 - perProcessorSecondShown / perProcessorSecondHidden) * 100);
    std::printf("  paired slices, generations/s: median cost %.1f%%, middle half %.1f%% to %.1f%%\n",
                (1 - median(pairRatios)) * 100, (1 - pairRatios[pairRatios.size() * 3 / 4]) * 100,
                (1 - pairRatios[pairRatios.size() / 4]) * 100);
}

void compareFrames(modules::Dashboard* panels, int frames)
{
    FrameTimes shown;
    FrameTimes hidden;
    measureFrames(panels, static_cast<std::size_t>(frames), shown, hidden);
    modules::windowPanel()->dashboard = panels;
    const double framesPerSecond = 1.0 / modules::TIME_STEP;
    std::printf("  %zu frames per side, the network panel in %zu of the drawn ones\n", shown.processor.size(),
                shown.withNetwork);
    // The world runs in the time the drawn frames leave: the panels' extra
    // time per frame shortens that share, and generations per second with it.
    for (const auto& [name, shownTimes, hiddenTimes] :
         {std::tuple{"the program's thread", &shown.processor, &hidden.processor},
          std::tuple{"the clock", &shown.clock, &hidden.clock}}) {
        const double with = median(*shownTimes);
        const double without = median(*hiddenTimes);
        const double worldShareWith = 1 - with * framesPerSecond / 1000;
        const double worldShareWithout = 1 - without * framesPerSecond / 1000;
        std::printf("  a drawn frame by %s, median: %.2f ms with the panels, %.2f ms without; the panels "
                    "take %.2f ms, %.1f%% of the generations per second\n",
                    name, with, without, with - without, (1 - worldShareWith / worldShareWithout) * 100);
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int slices = argc > 1 ? std::atoi(argv[1]) : 40;
    const double seconds = argc > 2 ? std::atof(argv[2]) : 1;
    const int frames = argc > 3 ? std::atoi(argv[3]) : 600;
    if (slices < 0 || !(seconds > 0) || frames < 0) {
        std::fprintf(stderr, "usage: velmora-panel-cost [slices per side >= 0] [seconds per slice > 0] "
                             "[frames per side >= 0]\n");
        return 2;
    }
    modules::StartOptions options;
    options.windowSize = core::dimension2d<u32>(1280, 720);
    options.fullscreen = false;
    options.programName = "velmora-panel-cost";
    if (!engine.startUp(options))
        return 1;
    click(modules::GUIElementIDs::START_BUTTON);
    click(modules::GUIElementIDs::FAST_MODE_BUTTON);
    modules::Dashboard* panels = modules::windowPanel()->dashboard;
    modules::FitnessHistory& history = panels->recorder.history;
    for (std::size_t g = 0; g < history.capacity(); ++g) {
        modules::FitnessSummary earlier;
        earlier.best = static_cast<double>(g % 17);
        earlier.mean = earlier.best / 3;
        earlier.median = static_cast<double>(g % 5);
        history.add(earlier);
    }

    const struct {
        modules::E_CAMERA_TYPE type;
        const char* name;
    } cameras[] = {{modules::ECT_TOP_DOWN, "overview camera: progress and graph"},
                   {modules::ECT_FOLLOW, "follow camera: progress, graph and network"}};
    for (const auto& camera : cameras) {
        // Fast mode hides the camera buttons.
        engine.cameraController->setCameraType(camera.type);
        // A first stretch lets the camera settle.
        Tally settling;
        runFor(3, settling);
        std::printf("fast mode, 1280x720, %s, graph of %zu columns\n", camera.name, history.columns().size());
        if (slices > 0)
            compareSlices(panels, slices, seconds);
        if (frames > 0)
            compareFrames(panels, frames);
    }
    std::printf("%ld generations run\n", static_cast<long>(engine.world->evolver->generation));
    engine.shutDown();
    return 0;
}
