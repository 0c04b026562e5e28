// The engine's start-up and shutdown: the device, the media, the world,
// fast mode's thread and the panel, each refused with one line that says
// what failed.
#include "shell/Engine.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

#include "media/MediaFileCheck.h"
#include "media/MediaLocator.h"
#include "platform/Display.h"
#include "platform/WindowIcon.h"
#include "shell/CameraController.h"
#include "shell/SceneView.h"
#include "shell/SteppingThread.h"
#include "world/WorkerPool.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

const char* programName = "velmora";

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

// The window's size and whether it covers the screen, as the display allows.
struct WindowPlace {
    core::dimension2d<u32> size;
    bool fullscreen;
};

// Where no display is given (the null driver) the window is only a size.
WindowPlace placeWindow(const StartOptions& options, const DisplayConnection* display)
{
    WindowPlace place{options.windowSize, options.fullscreen};
    if (place.size.Width != 0 && place.size.Height != 0)
        return place;
    if (!display) {
        place.size = core::dimension2d<u32>(640, 480);
        return place;
    }
    place.size = display->desktopResolution();
    // A window as large as the desktop needs no mode switch: where the
    // engine cannot switch, asking it to only adds two warnings to the same
    // window at the same place.
    place.fullscreen = place.fullscreen && display->switchesModes();
    return place;
}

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

bool Engine::startUp(const StartOptions& options)
{
    programName = options.programName;
    if (!enterMediaRoot() || !openDevice(options))
        return false;
    fastMode = false;
    pause.reset();
    lastFrameMilliseconds = 0;
    sensorLinesHidden = false;
    otherCarsHidden = false;
    if (!loadMedia() || !startWorld(options) || !openPanel(options)) {
        shutDown();
        return false;
    }
    lastFrameTime = timer->getTime();
    return true;
}

bool Engine::openDevice(const StartOptions& options)
{
    // Kept open until the device has its own, so that an X server that
    // resets when its last client leaves does not reset in between.
    std::optional<DisplayConnection> display;
    if (options.driverType != video::EDT_NULL) {
        display.emplace();
        if (!display->problem().empty()) {
            reportFailure("cannot open a window: " + display->problem());
            return false;
        }
    }
    const WindowPlace place = placeWindow(options, display ? &*display : nullptr);
    SIrrlichtCreationParameters parameters;
    parameters.DriverType = options.driverType;
    parameters.WindowSize = place.size;
    parameters.Bits = 32;
    parameters.Fullscreen = place.fullscreen;
    parameters.Stencilbuffer = false;
    parameters.Vsync = false;
    messageReceiver = options.messageReceiver;
    parameters.EventReceiver = messageReceiver;
    // The engine's one-line-per-file information messages are not the user's business.
    parameters.LoggingLevel = ELL_WARNING;
    device = createDeviceEx(parameters);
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
    device->setWindowCaption(L"Velmora");
    showWindowIcon(*device);
    return true;
}

bool Engine::loadMedia()
{
    if (!fileSystem->addFileArchive("media", true, true, io::EFAT_FOLDER)) {
        reportFailure("cannot open the media folder");
        return false;
    }
    const std::string mediaProblem = damagedMedia();
    if (!mediaProblem.empty()) {
        reportFailure(mediaProblem);
        return false;
    }
    cameraController = new CameraController();
    sceneView = new SceneView();
    return meshLoads("walls.b3d", false) && meshLoads("vehicle.b3d", true);
}

bool Engine::startWorld(const StartOptions& options)
{
    WorldServices services;
    services.sceneManager = sceneManager;
    services.logger = logger;
    world = new World(services);
    try {
        if (options.fastModeThread)
            stepper = std::make_unique<SteppingThread>([this] { return stepFast(); });
    } catch (const std::system_error& error) {
        reportFailure(std::string("cannot start a thread to step the world (") + error.what() +
                      "); end other programs, or raise the limit on processes (ulimit -u), and start again");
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
    return true;
}

bool Engine::openPanel(const StartOptions& options)
{
    if (!options.makePanel)
        return true;
    // Reachable through the engine while it opens, as the panel's parts expect.
    panel = options.makePanel().release();
    const std::string problem = panel->open(options);
    if (!problem.empty()) {
        reportFailure(problem);
        return false;
    }
    return true;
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
