#include "shell/Engine.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <string>

#include "shell/CameraController.h"
#include "shell/CarVisibility.h"
#include "evolution/Evolver.h"
#include "platform/CloseRequest.h"
#include "shell/FastSteps.h"
#include "shell/FramePacing.h"
#include "shell/IdleFrames.h"
#include "monitor/HighlightRule.h"
#include "shell/SceneView.h"
#include "shell/SteppingThread.h"
#include "world/Vehicle.h"
#include "world/World.h"

using namespace irr;

namespace modules {

Engine engine;

namespace {

const video::SColor CLEAR_COLOR(0x00000000);

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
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
            engine.highlightBest(engine.held());
        }
    }
    StepsMeanwhile(const StepsMeanwhile&) = delete;
    StepsMeanwhile& operator=(const StepsMeanwhile&) = delete;

private:
    SteppingThread* stepper;
};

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

void Engine::runFrameLoop()
{
    lastFrameTime = timer->getTime();
    while (runPass()) {}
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
    world->step(timer->getTime());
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

HeldWorld Engine::held()
{
    assert(!stepper || stepper->held());
    takeWorldEvents();
    return HeldWorld(*world);
}

void Engine::takeWorldEvents()
{
    world->takeEvents(worldEvents);
    if (worldEvents.carsGone && cameraController)
        cameraController->carsGone();
    if (!panel)
        return;
    if (worldEvents.steps > 0)
        panel->countSteps(worldEvents.steps);
    for (const std::wstring& line : worldEvents.lines)
        panel->writeLine(line.c_str());
}

void Engine::renderFrame()
{
    // What keeps fast mode's world waiting, for the next frame's spacing.
    double heldMilliseconds = 0;
    auto start = std::chrono::steady_clock::now();
    const bool fast = stepsFast();
    const bool stepped = pause.takeStep();
    // The cars' collision responses and nodes after a step as in every
    // program, and in a frame without one too, before the batched cars leave
    // the scene's own pass.
    if (stepped)
        world->step(timer->getTime());
    else
        world->animateCars(timer->getTime());
    const HeldWorld hold = held();
    // Paused, nothing of the run moves, the highlight and the camera's car
    // neither, until the user acts. The camera then turns to the car the
    // frame's ring goes round.
    if (stepped || fast)
        runHighlightCycle(hold);
    cameraController->update(fast);
    driver->beginScene(true, true, CLEAR_COLOR);
    showCarBodies(world->vehicles, cameraController->followedVehicle, otherCarsHidden);
    SceneView::Shown shown;
    shown.followed = cameraController->followedVehicle;
    shown.eye = cameraController->camera->getPosition();
    shown.sensorLinesHidden = sensorLinesHidden;
    shown.otherCarsHidden = otherCarsHidden;
    sceneView->take(hold, shown);
    sceneManager->drawAll();
    sceneView->showNodes(*world);
    heldMilliseconds += millisecondsSince(start);
    {
        const StepsMeanwhile steps(fast);
        sceneView->draw(*driver);
    }
    start = std::chrono::steady_clock::now();
    if (panel)
        panel->drawOverScene(held());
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

void Engine::runHighlightCycle(const HeldWorld& hold)
{
    highlightBest(hold);
    world->highlightCountdown -= TIME_STEP;
}

void Engine::highlightBest(const HeldWorld&)
{
    if (!HighlightRule::looksNow(world->highlightCountdown, stepsFast()))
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
        if (HighlightRule::beginsCalm(best->fitness))
            world->highlightCountdown = HIGHLIGHT_PERIOD;
        if (!cameraController->carChosen)
            cameraController->followedVehicle = best;
        world->highlightedVehicle = best;
    }
}

} // namespace modules
