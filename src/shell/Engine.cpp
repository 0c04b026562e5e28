#include "shell/Engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "shell/CameraController.h"
#include "shell/CarVisibility.h"
#include "evolution/Evolver.h"
#include "platform/CloseRequest.h"
#include "platform/Display.h"
#include "shell/FastSteps.h"
#include "shell/FramePacing.h"
#include "shell/IdleFrames.h"
#include "shell/SceneView.h"
#include "shell/SteppingThread.h"
#include "media/MediaFileCheck.h"
#include "media/MediaLocator.h"
#include "platform/WindowIcon.h"
#include "world/Vehicle.h"
#include "world/WorkerPool.h"
#include "world/World.h"

using namespace irr;

namespace modules {

Engine engine;

namespace {

const video::SColor CLEAR_COLOR(0x00000000);

const char* programName = "velmora";

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void reportFailure(const std::string& what)
{
    std::fprintf(stderr, "%s: %s\n", programName, what.c_str());
}

// Makes the folder holding "media" the working directory, because the
// engine resolves the font and the media archive against it.
bool enterMediaRoot()
{
    const std::vector<std::string> candidates = mediaRootCandidates();
    const std::string root = findMediaRoot(candidates);
    if (root.empty()) {
        std::string searched;
        for (const std::string& candidate : candidates)
            searched += (searched.empty() ? "" : ", ") + (std::filesystem::path(candidate) / "media").string();
        reportFailure("cannot find the media folder (looked in " + searched + ")");
        return false;
    }
    if (chdir(root.c_str()) != 0) {
        reportFailure("cannot enter the folder " + root);
        return false;
    }
    return true;
}

// Lets fast mode's world step while the window's thread does what touches
// neither the world, the scene nor the panel; holds it again at the end. A
// generation that ended meanwhile took the highlighted and the followed car
// with it, so the fittest of the new cars is highlighted then.
class StepsMeanwhile {
public:
    explicit StepsMeanwhile(bool stepping) : stepper(stepping ? engine.stepper.get() : nullptr)
    {
        if (stepper)
            stepper->release();
    }
    ~StepsMeanwhile()
    {
        if (stepper) {
            stepper->hold();
            engine.highlightBest();
        }
    }
    StepsMeanwhile(const StepsMeanwhile&) = delete;
    StepsMeanwhile& operator=(const StepsMeanwhile&) = delete;

private:
    SteppingThread* stepper;
};

bool meshLoads(const char* name, bool needsBuffer)
{
    scene::IAnimatedMesh* mesh = engine.sceneManager->getMesh(name);
    if (!mesh) {
        reportFailure(std::string("cannot load the mesh media/") + name);
        return false;
    }
    if (needsBuffer && (mesh->getMesh(0) == nullptr || mesh->getMesh(0)->getMeshBufferCount() == 0)) {
        reportFailure(std::string("the mesh media/") + name + " holds no mesh buffer");
        return false;
    }
    return true;
}

// The engine's loaders trust their input, so every file that start-up reads
// is checked first; the ground is the World's, which goes on without it.
std::string damagedMedia()
{
    const MediaFileCheck media(engine.fileSystem);
    std::string problem = MediaFileCheck::irregularFileIn("media");
    if (problem.empty())
        problem = media.meshProblem("walls.b3d", true);
    if (problem.empty())
        problem = media.meshProblem("vehicle.b3d", false);
    return problem;
}

} // namespace

bool Engine::main(const StartOptions& options)
{
    if (!startUp(options))
        return false;
    runFrameLoop();
    if (panel)
        panel->closing();
    shutDown();
    return true;
}

bool Engine::startUp(const StartOptions& options)
{
    programName = options.programName;
    if (!enterMediaRoot())
        return false;

    core::dimension2d<u32> windowSize = options.windowSize;
    bool fullscreen = options.fullscreen;
    std::optional<DisplayConnection> display;
    if (options.driverType != video::EDT_NULL) {
        display.emplace();
        if (!display->problem().empty()) {
            reportFailure("cannot open a window: " + display->problem());
            return false;
        }
        if (windowSize.Width == 0 || windowSize.Height == 0) {
            windowSize = display->desktopResolution();
            // A window as large as the desktop needs no mode switch: where
            // the engine cannot switch, asking it to only adds two warnings
            // to the same window at the same place.
            fullscreen = fullscreen && display->switchesModes();
        }
    } else if (windowSize.Width == 0 || windowSize.Height == 0) {
        windowSize = core::dimension2d<u32>(640, 480);
    }

    SIrrlichtCreationParameters parameters;
    parameters.DriverType = options.driverType;
    parameters.WindowSize = windowSize;
    parameters.Bits = 32;
    parameters.Fullscreen = fullscreen;
    parameters.Stencilbuffer = false;
    parameters.Vsync = false;
    messageReceiver = options.messageReceiver;
    parameters.EventReceiver = messageReceiver;
    // The engine's one-line-per-file information messages are not the user's business.
    parameters.LoggingLevel = ELL_WARNING;
    device = createDeviceEx(parameters);
    // The device holds its own connection now, or has failed.
    display.reset();
    if (!device) {
        reportFailure("cannot create the graphics device");
        return false;
    }

    guiEnvironment = device->getGUIEnvironment();
    driver = device->getVideoDriver();
    sceneManager = device->getSceneManager();
    timer = device->getTimer();
    cursorControl = device->getCursorControl();
    fileSystem = device->getFileSystem();
    logger = device->getLogger();

    if (!fileSystem->addFileArchive("media", true, true, io::EFAT_FOLDER)) {
        reportFailure("cannot open the media folder");
        shutDown();
        return false;
    }
    device->setWindowCaption(L"Velmora");
    showWindowIcon(*device);
    fastMode = false;
    pause.reset();
    lastFrameMilliseconds = 0;
    sensorLinesHidden = false;
    otherCarsHidden = false;
    const std::string mediaProblem = damagedMedia();
    if (!mediaProblem.empty()) {
        reportFailure(mediaProblem);
        shutDown();
        return false;
    }

    cameraController = new CameraController();
    sceneView = new SceneView();
    if (!meshLoads("walls.b3d", false) || !meshLoads("vehicle.b3d", true)) {
        shutDown();
        return false;
    }
    WorldServices services;
    services.sceneManager = sceneManager;
    services.logger = logger;
    services.writeLine = [this](const wchar_t* line) {
        if (panel)
            panel->writeLine(line);
    };
    services.carsGoing = [this]() {
        if (cameraController)
            cameraController->carsGone();
    };
    world = new World(services);
    try {
        if (options.fastModeThread)
            stepper = std::make_unique<SteppingThread>([this] { return stepFast(); });
    } catch (const std::system_error& error) {
        reportFailure(std::string("cannot start a thread to step the world (") + error.what() +
                      "); end other programs, or raise the limit on processes (ulimit -u), and start again");
        shutDown();
        return false;
    }
    worldThreads = options.threadCount > 0 ? options.threadCount : WorkerPool::coreCount();
    world->setThreadCount(worldThreads);
    if (world->threadCount() < worldThreads) {
        reportFailure("only " + std::to_string(world->threadCount()) + " of " + std::to_string(worldThreads) +
                      " threads could be started to step the world; the runs are the same, only slower (end "
                      "other programs, or raise the limit on processes, ulimit -u, for more)");
        worldThreads = world->threadCount();
    }
    if (options.makePanel) {
        // Reachable through the engine while it opens, as the panel's parts expect.
        panel = options.makePanel().release();
        const std::string problem = panel->open(options);
        if (!problem.empty()) {
            reportFailure(problem);
            shutDown();
            return false;
        }
    }
    lastFrameTime = timer->getTime();
    return true;
}

void Engine::runFrameLoop()
{
    lastFrameTime = timer->getTime();
    while (runPass()) {
    }
}

bool Engine::runPass()
{
    if (closeRequested())
        device->closeDevice();
    if (!device->run())
        return false;
    const u32 now = timer->getTime();
    const unsigned threads = FastSteps::worldThreads(worldThreads, stepsFast());
    if (world->threadCount() != threads)
        world->setThreadCount(threads);
    if (stepsFast()) {
        runFastPass(now);
    } else if (isFrameDue(now, lastFrameTime)) {
        if (frameNeeded())
            renderFrame();
        else
            lastFrameTime = now;
    } else {
        // Nothing is due before the next frame: sleep until then rather than spin.
        device->sleep(millisecondsUntilFrameDue(now, lastFrameTime));
    }
    return true;
}

// The world steps on a thread of its own between frames, and while a frame's
// copy of the arena is drawn and the frame is shown; the window's thread
// holds it for the events and for what reads the world, the scene or the
// panel. So the events are polled once a frame, and each core has its own
// work: the world's steps, and the frames.
void Engine::runFastPass(u32 now)
{
    const double left = FastSteps::millisecondsBeforeFrame(now - lastFrameTime, lastFrameMilliseconds);
    if (left <= 0) {
        renderFrame();
        return;
    }
    const StepsMeanwhile steps(true);
    device->sleep(static_cast<u32>(std::ceil(left)));
}

bool Engine::stepFast()
{
    if (!stepsFast())
        return false;
    stepWorld();
    world->animateCars(timer->getTime());
    return true;
}

bool Engine::stepsFast() const
{
    return fastMode && !pause.paused() && world->evolver;
}

bool Engine::frameNeeded()
{
    const u32 now = timer->getTime();
    gui::IGUIElement* focus = guiEnvironment->getFocus();
    const IdleFrames::State state{world->evolver != nullptr,
                                  inputSinceFrame,
                                  now - lastInputTime,
                                  now - lastDrawnTime,
                                  focus && focus->getType() == gui::EGUIET_EDIT_BOX,
                                  driver->getScreenSize() != lastDrawnSize,
                                  cameraController->moving()};
    return IdleFrames::frameNeeded(state);
}

void Engine::stepWorld()
{
    world->update(TIME_STEP);
    if (panel)
        panel->countStep();
}

void Engine::renderFrame()
{
    // What keeps fast mode's world waiting, for the next frame's spacing.
    double heldMilliseconds = 0;
    auto start = std::chrono::steady_clock::now();
    const bool fast = stepsFast();
    const bool stepped = pause.takeStep();
    if (stepped)
        stepWorld();
    cameraController->update();
    driver->beginScene(true, true, CLEAR_COLOR);
    // Paused, nothing of the run moves, the highlight and the camera's car
    // neither, until the user acts.
    if (stepped || fast)
        runHighlightCycle();
    // The cars' collision responses and nodes, as after every step of the
    // batch program, before the batched cars leave the scene's own pass.
    world->animateCars(timer->getTime());
    showCarBodies(world->vehicles, cameraController->followedVehicle, otherCarsHidden);
    SceneView::Shown shown;
    shown.followed = cameraController->followedVehicle;
    shown.eye = cameraController->camera->getPosition();
    shown.sensorLinesHidden = sensorLinesHidden;
    shown.otherCarsHidden = otherCarsHidden;
    sceneView->take(*world, shown);
    sceneManager->drawAll();
    sceneView->showNodes(*world);
    heldMilliseconds += millisecondsSince(start);
    {
        const StepsMeanwhile steps(fast);
        sceneView->draw(*driver);
    }
    start = std::chrono::steady_clock::now();
    if (panel)
        panel->drawOverScene();
    heldMilliseconds += millisecondsSince(start);
    {
        const StepsMeanwhile steps(fast);
        driver->endScene();
    }
    lastFrameMilliseconds = heldMilliseconds;
    lastFrameTime = timer->getTime();
    lastDrawnTime = lastFrameTime;
    lastDrawnSize = driver->getScreenSize();
    inputSinceFrame = false;
}

void Engine::runHighlightCycle()
{
    highlightBest();
    world->highlightCountdown -= TIME_STEP;
}

void Engine::highlightBest()
{
    if (world->highlightCountdown > 0)
        return;
    Vehicle* best = nullptr;
    for (Vehicle* vehicle : world->vehicles) {
        if (!best || vehicle->fitness > best->fitness)
            best = vehicle;
    }
    world->bestVehicle = best;
    if (best && best != world->highlightedVehicle) {
        if (world->highlightedVehicle)
            world->highlightedVehicle->setHighlight(false);
        best->setHighlight(true);
        world->highlightCountdown = HIGHLIGHT_PERIOD;
        if (!cameraController->carChosen)
            cameraController->followedVehicle = best;
        world->highlightedVehicle = best;
    }
}

void Engine::shutDown()
{
    // It steps the world, so it goes first.
    stepper.reset();
    // It watches the world.
    delete panel;
    panel = nullptr;
    if (device)
        device->setEventReceiver(messageReceiver);
    delete world;
    world = nullptr;
    delete cameraController;
    cameraController = nullptr;
    delete sceneView;
    sceneView = nullptr;
    if (device) {
        device->drop();
        device = nullptr;
    }
    driver = nullptr;
    guiEnvironment = nullptr;
    sceneManager = nullptr;
    timer = nullptr;
    cursorControl = nullptr;
    fileSystem = nullptr;
    logger = nullptr;
    messageReceiver = nullptr;
    fastMode = false;
    pause.reset();
}

} // namespace modules
