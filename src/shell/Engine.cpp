#include "shell/Engine.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "shell/CameraController.h"
#include "shell/CarVisibility.h"
#include "evolution/Evolver.h"
#include "platform/DrawingQueue.h"
#include "platform/Display.h"
#include "shell/FastSteps.h"
#include "shell/FollowMarker.h"
#include "shell/FramePacing.h"
#include "shell/IdleFrames.h"
#include "shell/MeshBatchNode.h"
#include "media/MediaFileCheck.h"
#include "media/MediaLocator.h"
#include "platform/WindowIcon.h"
#include "monitor/CarView.h"
#include "world/Vehicle.h"
#include "world/ItemManager.h"
#include "world/VehicleSensor.h"
#include "world/WorkerPool.h"
#include "world/World.h"

using namespace irr;

namespace modules {

Engine engine;

namespace {

const video::SColor CLEAR_COLOR(0x00000000);
const video::SColor SENSOR_LINE_COLOR(0xFFFF0000);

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
    millisecondsPerStep = 0;
    frameUnshown = false;
    sensorLinesHidden = false;
    otherCarsHidden = false;
    const std::string mediaProblem = damagedMedia();
    if (!mediaProblem.empty()) {
        reportFailure(mediaProblem);
        shutDown();
        return false;
    }

    cameraController = new CameraController();
    followMarker = new FollowMarker();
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
    carBatch = new MeshBatchNode(sceneManager->getRootSceneNode(), sceneManager);
    carBatch->drop();
    itemBatch = new MeshBatchNode(sceneManager->getRootSceneNode(), sceneManager);
    itemBatch->drop();
    world->setThreadCount(options.threadCount > 0 ? options.threadCount : WorkerPool::coreCount());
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
    if (!device->run())
        return false;
    const u32 now = timer->getTime();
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

// A pass per step would poll the window's events for every step, and a
// frame shown as soon as it is drawn would keep the world waiting while the
// renderer's threads finish it. So the world steps in batches sized to the
// time left before the next frame (the events polled also between the
// generations a batch ends), and a frame is drawn, handed to the renderer,
// and shown only after the next batch.
void Engine::runFastPass(u32 now)
{
    const double left = FastSteps::millisecondsBeforeFrame(now - lastFrameTime, lastFrameMilliseconds);
    if (left <= 0) {
        const auto start = std::chrono::steady_clock::now();
        drawFrame();
        lastFrameMilliseconds = millisecondsSince(start);
        return;
    }
    runStepBatch(FastSteps::stepsWithin(left, millisecondsPerStep));
    if (frameUnshown) {
        const auto start = std::chrono::steady_clock::now();
        showFrame();
        lastFrameMilliseconds += millisecondsSince(start);
    }
}

void Engine::runStepBatch(unsigned steps)
{
    const auto start = std::chrono::steady_clock::now();
    unsigned done = 0;
    for (;;) {
        const s32 generation = world->evolver->generation;
        stepWorld();
        world->animateCars(timer->getTime());
        ++done;
        const bool generationEnded = !world->evolver || world->evolver->generation != generation;
        const FastSteps::AfterStep next = FastSteps::afterStep(done, steps, generationEnded);
        if (next == FastSteps::AfterStep::END_BATCH)
            break;
        // The events may close the window, pause, stop or leave fast mode.
        if (next == FastSteps::AfterStep::POLL_EVENTS_AND_GO_ON && !(device->run() && stepsFast()))
            break;
    }
    millisecondsPerStep = millisecondsSince(start) / done;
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
    drawFrame();
    showFrame();
}

void Engine::drawFrame()
{
    if (frameUnshown)
        showFrame();
    if (pause.takeStep())
        stepWorld();
    cameraController->update();
    driver->beginScene(true, true, CLEAR_COLOR);
    runHighlightCycle();
    // The cars' collision responses and nodes, as after every step of the
    // batch program, before the batched cars leave the scene's own pass.
    world->animateCars(timer->getTime());
    showCarBodies(world->vehicles, cameraController->followedVehicle, otherCarsHidden);
    placeBatches();
    sceneManager->drawAll();
    showBatchedNodes();
    drawSensorLines();
    drawFollowMarker();
    if (panel)
        panel->drawOverScene();
    startDrawing(*driver);
    frameUnshown = true;
    lastFrameTime = timer->getTime();
    lastDrawnTime = lastFrameTime;
    lastDrawnSize = driver->getScreenSize();
    inputSinceFrame = false;
}

void Engine::showFrame()
{
    driver->endScene();
    frameUnshown = false;
}

// Each car and item as its own node costs the renderer a call, and a
// software renderer more for the call than for its few hundred vertices; so
// the nodes are hidden while the scene is drawn and the batch nodes draw them
// all at once. The highlighted car keeps its node: its material is its own.
// A car mesh with animation is drawn by the nodes, as its batch would show
// its pose at rest.
void Engine::placeBatches()
{
    if (world->carMeshStill() && !world->vehicles.empty()) {
        carBatch->setMesh(*world->vehicles.front()->node->getMesh()->getMesh(0));
        MeshBatch& cars = *carBatch->batch();
        cars.clear();
        for (Vehicle* vehicle : world->vehicles) {
            if (vehicle == world->highlightedVehicle)
                continue;
            vehicle->node->setVisible(false);
            if (CarView::bodyDrawn(vehicle == cameraController->followedVehicle, otherCarsHidden))
                cars.add(vehicle->node->getAbsoluteTransformation());
        }
    } else if (MeshBatch* cars = carBatch->batch()) {
        cars->clear();
    }
    if (world->itemManager && world->itemManager->count() > 0) {
        itemBatch->setMesh(world->itemManager->mesh());
        MeshBatch& items = *itemBatch->batch();
        items.clear();
        for (scene::ISceneNode* item : world->itemManager->items) {
            item->setVisible(false);
            items.add(item->getAbsoluteTransformation());
        }
    } else if (MeshBatch* items = itemBatch->batch()) {
        items->clear();
    }
}

void Engine::showBatchedNodes()
{
    for (Vehicle* vehicle : world->vehicles)
        vehicle->node->setVisible(true);
    if (world->itemManager) {
        for (scene::ISceneNode* item : world->itemManager->items)
            item->setVisible(true);
    }
}

void Engine::drawSensorLines()
{
    if (world->vehicles.empty())
        return;
    // The scene leaves the last node's transformation and material behind;
    // the lines are given in world coordinates and must not be shaded.
    video::SMaterial lineMaterial;
    lineMaterial.Lighting = false;
    // The lines lie on the floor; a depth test against it would break them up.
    lineMaterial.ZBuffer = video::ECFN_ALWAYS;
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    driver->setMaterial(lineMaterial);
    for (Vehicle* vehicle : world->vehicles) {
        if (!CarView::sensorLinesDrawn(vehicle == cameraController->followedVehicle, sensorLinesHidden,
                                       otherCarsHidden))
            continue;
        for (VehicleSensor* sensor : vehicle->sensors)
            driver->draw3DLine(sensor->absoluteLine.start, sensor->absoluteLine.end, SENSOR_LINE_COLOR);
    }
}

void Engine::drawFollowMarker()
{
    const Vehicle* followed = cameraController->followedVehicle;
    if (followed)
        followMarker->draw(*driver, followed->node->getPosition(), cameraController->camera->getPosition());
}

void Engine::runHighlightCycle()
{
    if (world->highlightCountdown <= 0) {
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
    world->highlightCountdown -= TIME_STEP;
}

void Engine::shutDown()
{
    // It watches the world, so it goes first.
    delete panel;
    panel = nullptr;
    if (device)
        device->setEventReceiver(messageReceiver);
    delete world;
    world = nullptr;
    delete cameraController;
    cameraController = nullptr;
    // The scene owns them.
    carBatch = nullptr;
    itemBatch = nullptr;
    delete followMarker;
    followMarker = nullptr;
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
