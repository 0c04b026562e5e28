// Fast mode in a real window, full screen on the display it is given, with
// the graph shown, started as the panel starts a run (Start, then Fast mode)
// with the values and seed velmora-headless takes:
//   velmora-fast-mode rate SECONDS HEADLESS-OPTIONS...
//     runs the window's own frame loop for SECONDS after a settling second and
//     prints "generations/s G frames/s F";
//   velmora-fast-mode profile SECONDS HEADLESS-OPTIONS...
//     runs the frame loop, the world on its stepping thread, and clocks each
//     part: the stepping thread's steps and animation passes, the window
//     thread's event polls and frames. Prints each part's share of its
//     thread's clock time; a frame is split into the window thread's own
//     processor time (drawing) and the rest of its clock time (waiting on
//     the renderer's threads and the X server).
//   velmora-fast-mode profile-one-per-pass SECONDS HEADLESS-OPTIONS...
//     the same for the frame loop as it was before the stepping thread and
//     batches of steps: one event poll, one step and one animation pass per
//     pass on the window thread, a frame whenever one is due.
//   velmora-fast-mode frame-parts FRAMES HEADLESS-OPTIONS...
//     pauses the run and draws FRAMES frames of each part alone (an empty
//     frame, the scene, the panels) and whole, and prints each one's clock
//     time and processor time: this thread's, all the program's threads'
//     (the renderer's included) and the X server's (XVFB_PID) per frame.
//   velmora-fast-mode follow SECONDS HEADLESS-OPTIONS...
//     follows the best car with the follow camera and, after each drawn
//     frame, notes the followed
//     car's rank among the cars and whether the frame drew its ring in the
//     part of the screen the panels leave free; prints the share of frames
//     of each.
// e.g. velmora-fast-mode rate 10 --seed 5 --generation-time 1
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <algorithm>

#include "evolution/Evolver.h"
#include "monitor/CarRank.h"
#include "shell/CameraController.h"
#include "world/Vehicle.h"
#include "headless/HeadlessOptions.h"
#include "shell/Engine.h"
#include "shell/FastSteps.h"
#include "shell/FramePacing.h"
#include "shell/SceneView.h"
#include "shell/SteppingThread.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "ui/WindowPanel.h"
#include "world/World.h"

using namespace irr;
using modules::engine;

namespace {

using Clock = std::chrono::steady_clock;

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

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double threadProcessorSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

struct Counts {
    double generations = 0;
    double seconds = 0;
    long frames = 0;
};

Counts runFrameLoop(double seconds)
{
    Counts counts;
    const double before = generationsSoFar();
    const Clock::time_point start = Clock::now();
    while (counts.seconds < seconds) {
        const u32 lastFrame = engine.lastFrameTime;
        if (!engine.runPass())
            break;
        counts.frames += engine.lastFrameTime != lastFrame;
        counts.seconds = secondsSince(start);
    }
    counts.generations = generationsSoFar() - before;
    return counts;
}

// After each drawn frame, the followed car: its rank, and whether the
// camera shows it clear of the panels, the run windows and the log.
void sampleFollowing(double seconds)
{
    long frames = 0, first = 0, inView = 0;
    std::vector<float> fitness;
    const Clock::time_point start = Clock::now();
    while (secondsSince(start) < seconds) {
        const u32 lastFrame = engine.lastFrameTime;
        if (!engine.runPass())
            break;
        const modules::Vehicle* followed = engine.cameraController->followedVehicle;
        const core::vector3df* ring = engine.sceneView->ring();
        if (engine.lastFrameTime == lastFrame || !followed || !ring)
            continue;
        ++frames;
        const std::vector<modules::Vehicle*>& cars = engine.world->vehicles;
        fitness.clear();
        std::size_t index = 0;
        for (std::size_t car = 0; car < cars.size(); ++car) {
            fitness.push_back(cars[car]->fitness);
            if (cars[car] == followed)
                index = car;
        }
        first += modules::CarRank::of(fitness, index) == 1;
        const modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
        const modules::Box free = dashboard.layout.freeView(dashboard.graphVisible(), dashboard.networkVisible());
        // The ring as the frame drew it, through the frame's camera.
        const core::position2di seen =
            engine.sceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(
                *ring, engine.cameraController->camera);
        inView += seen.X >= free.left && seen.X < free.right && seen.Y >= free.top && seen.Y < free.bottom;
    }
    std::printf("frames %ld rank-1 %.1f%% clear-in-view %.1f%%\n", frames, 100.0 * first / std::max(frames, 1L),
                100.0 * inView / std::max(frames, 1L));
}

// Time by part of a pass, and what the parts did. The world's steps and
// animation passes are shares of the stepping thread's clock (of the window
// thread's, one per pass), the rest of the window thread's.
struct Profile {
    double poll = 0, step = 0, animate = 0, draw = 0, wait = 0, held = 0, total = 0;
    long steps = 0, frames = 0, polls = 0;
    double generations = 0;

    void print() const
    {
        const double rest = total - poll - draw - wait - (engine.stepper ? 0 : step + animate);
        std::printf("generations/s %.1f frames/s %.1f steps/s %.0f polls/s %.0f\n", generations / total, frames / total,
                    steps / total, polls / total);
        std::printf("share world-step %.1f%% animation %.1f%% event-poll %.1f%% drawing %.1f%% waiting %.1f%% "
                    "other %.1f%%\n",
                    100 * step / total, 100 * animate / total, 100 * poll / total, 100 * draw / total,
                    100 * wait / total, 100 * rest / total);
        std::printf("per-step-us world-step %.2f animation %.2f; per-poll-us %.2f; per-frame-ms drawing %.2f "
                    "waiting %.2f, of both keeping the world waiting %.2f\n",
                    1e6 * step / steps, 1e6 * animate / steps, 1e6 * poll / polls, 1e3 * draw / frames,
                    1e3 * wait / frames, 1e3 * held / frames);
    }
};

// Clocks a part of the frame: the program's own processor time is drawing,
// the rest of the clock time waiting (on the renderer's threads and the X server).
template <typename Part>
void clockFrame(Profile& profile, Part part)
{
    const Clock::time_point start = Clock::now();
    const double processor = threadProcessorSeconds();
    part();
    const double drawing = threadProcessorSeconds() - processor;
    profile.draw += drawing;
    profile.wait += secondsSince(start) - drawing;
}

void clockStep(Profile& profile)
{
    Clock::time_point part = Clock::now();
    engine.world->update(modules::TIME_STEP);
    engine.takeWorldEvents();
    profile.step += secondsSince(part);
    part = Clock::now();
    engine.world->animateCars(engine.timer->getTime());
    profile.animate += secondsSince(part);
    ++profile.steps;
}

bool clockPoll(Profile& profile)
{
    const Clock::time_point part = Clock::now();
    const bool running = engine.device->run();
    profile.poll += secondsSince(part);
    ++profile.polls;
    return running;
}

// The pass as it was: poll, then a frame if one is due, else one step and
// one animation pass, all on the window thread.
void profileOnePerPass(double seconds, Profile& profile)
{
    engine.stepper.reset();
    const Clock::time_point start = Clock::now();
    while (profile.total < seconds && clockPoll(profile)) {
        if (modules::isFrameDue(engine.timer->getTime(), engine.lastFrameTime)) {
            clockFrame(profile, [] { engine.renderFrame(); });
            ++profile.frames;
        } else {
            clockStep(profile);
        }
        profile.total = secondsSince(start);
    }
    profile.held = profile.total - profile.step - profile.animate;
}

// The pass as Engine::runPass runs it in fast mode, with a stepping thread
// that clocks its steps.
void profileStepper(double seconds, Profile& profile)
{
    engine.stepper = std::make_unique<modules::SteppingThread>([&profile] {
        if (!engine.stepsFast())
            return false;
        clockStep(profile);
        return true;
    });
    const Clock::time_point start = Clock::now();
    while (profile.total < seconds && clockPoll(profile)) {
        const u32 lastFrame = engine.lastFrameTime;
        const Clock::time_point pass = Clock::now();
        const double processor = threadProcessorSeconds();
        engine.runFastPass(engine.timer->getTime());
        if (engine.lastFrameTime != lastFrame) {
            const double drawing = threadProcessorSeconds() - processor;
            profile.draw += drawing;
            profile.wait += secondsSince(pass) - drawing;
            profile.held += engine.lastFrameMilliseconds / 1e3;
            ++profile.frames;
        }
        profile.total = secondsSince(start);
    }
}

double processSeconds(clockid_t clock)
{
    timespec now;
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

double xvfbSeconds()
{
    const char* pid = std::getenv("XVFB_PID");
    if (!pid)
        return 0;
    FILE* stat = std::fopen((std::string("/proc/") + pid + "/stat").c_str(), "r");
    if (!stat)
        return 0;
    char buffer[2048];
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, stat);
    std::fclose(stat);
    buffer[got] = 0;
    const char* p = std::strrchr(buffer, ')');
    unsigned long utime = 0, stime = 0;
    std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

template <typename Part>
void clockFrames(const char* name, int frames, Part part)
{
    part();
    const double wall0 = Clock::now().time_since_epoch().count() / 1e9;
    const double thread0 = processSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = processSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double x0 = xvfbSeconds();
    for (int i = 0; i < frames; ++i)
        part();
    const double wall = Clock::now().time_since_epoch().count() / 1e9 - wall0;
    const double thread = processSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0;
    const double process = processSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
    const double x = xvfbSeconds() - x0;
    std::printf("%-28s ms/frame: wall %6.2f main %6.2f all-threads %6.2f xvfb %6.2f\n", name, 1e3 * wall / frames,
                1e3 * thread / frames, 1e3 * process / frames, 1e3 * x / frames);
}

void frameParts(int frames)
{
    video::IVideoDriver* driver = engine.driver;
    engine.device->run();
    clockFrames("clear+swap", frames, [&] {
        driver->beginScene(true, true, video::SColor(0));
        driver->endScene();
    });
    clockFrames("scene", frames, [&] {
        driver->beginScene(true, true, video::SColor(0));
        engine.sceneManager->drawAll();
        driver->endScene();
    });
    clockFrames("panels", frames, [&] {
        driver->beginScene(true, true, video::SColor(0));
        engine.panel->drawOverScene(engine.held());
        driver->endScene();
    });
    clockFrames("renderFrame", frames, [&] { engine.renderFrame(); });
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 0;
    if ((mode != "rate" && mode != "profile" && mode != "frame-parts" && mode != "profile-one-per-pass" &&
         mode != "follow") ||
        !(seconds > 0)) {
        std::fprintf(stderr, "usage: velmora-fast-mode rate|profile|profile-one-per-pass|follow SECONDS "
                             "[velmora-headless options]\n");
        return 2;
    }
    modules::HeadlessOptions values;
    const std::string refused = values.parse(std::vector<std::string>(argv + 3, argv + argc));
    if (!refused.empty()) {
        std::fprintf(stderr, "velmora-fast-mode: %s\n", refused.c_str());
        return 2;
    }
    modules::StartOptions options;
    options.programName = "velmora-fast-mode";
    options.makePanel = modules::WindowPanel::maker();
    options.threadCount = values.threads;
    if (!engine.startUp(options))
        return 1;
    modules::windowPanel()->gui->form.parameters = values.parameters;
    modules::windowPanel()->gui->form.seed = values.seed;
    click(modules::GUIElementIDs::START_BUTTON);
    // Fast mode hides the camera's buttons.
    if (mode == "follow")
        click(modules::GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    click(modules::GUIElementIDs::FAST_MODE_BUTTON);
    runFrameLoop(1);
    if (!engine.fastMode || !modules::windowPanel()->dashboard->graphVisible()) {
        std::fprintf(stderr, "velmora-fast-mode: the run is not in fast mode with the graph shown\n");
        return 1;
    }
    if (mode == "frame-parts") {
        engine.pause.toggle();
        frameParts(static_cast<int>(seconds));
    } else if (mode == "follow") {
        sampleFollowing(seconds);
    } else if (mode == "rate") {
        const Counts counts = runFrameLoop(seconds);
        std::printf("generations/s %.1f frames/s %.1f\n", counts.generations / counts.seconds,
                    counts.frames / counts.seconds);
    } else {
        Profile profile;
        const double before = generationsSoFar();
        if (mode == "profile")
            profileStepper(seconds, profile);
        else
            profileOnePerPass(seconds, profile);
        profile.generations = generationsSoFar() - before;
        profile.print();
    }
    engine.shutDown();
    return 0;
}
