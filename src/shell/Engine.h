#pragma once

#include <irrlicht.h>
#include <memory>
#include <optional>
#include <string>

#include "shell/HeldWorld.h"
#include "shell/Panel.h"
#include "shell/PauseControl.h"
#include "world/TimeStep.h"
#include "world/WorldEvents.h"

namespace modules {

class World;
class CameraController;
class SceneView;
class SavedPopulation;
class SteppingThread;

constexpr irr::f32 HIGHLIGHT_PERIOD = 3.0f;

// What the program needs from the outside world before it can open a window.
struct StartOptions {
    irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_OPENGL;
    // Zero means the desktop resolution.
    irr::core::dimension2d<irr::u32> windowSize = {0, 0};
    bool fullscreen = true;
    // Makes the window's panel; none runs the world without one.
    PanelMaker makePanel;
    // Begins every failure line.
    const char* programName = "velmora";
    // Sees the engine's messages from the device's creation on, and after
    // the panel has taken the device's events; null leaves them to the
    // engine, which prints them on standard output.
    irr::IEventReceiver* messageReceiver = nullptr;
    // A population for the panel's runs to go on from instead of a random
    // one; read only during start-up.
    const SavedPopulation* startingPopulation = nullptr;
    // Threads that step the world; 0 means one per core.
    unsigned threadCount = 0;
    // Whether fast mode's stepping thread is started; the batch program has
    // no fast mode, and no use for it.
    bool fastModeThread = true;
    std::string startingPopulationName;
    // The panel's seed box; none leaves it empty.
    std::optional<unsigned> seed;
};

// The one record of engine services and long-lived objects, reached through
// the global `engine`. Static storage starts every field as null or false.
class Engine {
public:
    irr::IrrlichtDevice* device;
    irr::video::IVideoDriver* driver;
    irr::gui::IGUIEnvironment* guiEnvironment;
    irr::scene::ISceneManager* sceneManager;
    irr::ITimer* timer;
    irr::gui::ICursorControl* cursorControl;
    irr::io::IFileSystem* fileSystem;
    irr::ILogger* logger;
    World* world;
    CameraController* cameraController;
    // The cars, items, sensor lines and ring of the frame being drawn.
    SceneView* sceneView;
    // Fast mode's world steps; held except while a fast pass releases it. None
    // without StartOptions::fastModeThread.
    std::unique_ptr<SteppingThread> stepper;
    // What the window shows over the arena; null without one.
    Panel* panel;
    // Takes the engine's messages whichever receiver takes the user's input.
    irr::IEventReceiver* messageReceiver;
    bool fastMode;
    // While paused the world advances only by single steps; frames are still drawn.
    PauseControl pause;
    // The user's last mouse or key event, and whether one came since the
    // last drawn frame (see IdleFrames).
    irr::u32 lastInputTime;
    bool inputSinceFrame;
    // What the user has hidden of the arena (keys L and B); drawing only.
    bool sensorLinesHidden;
    bool otherCarsHidden;
    irr::u32 lastFrameTime;
    irr::u32 lastDrawnTime;
    irr::core::dimension2d<irr::u32> lastDrawnSize;
    // What the last frame kept fast mode's world waiting (FastSteps).
    double lastFrameMilliseconds;
    // The threads chosen to step the world; fast mode takes one fewer.
    unsigned worldThreads;
    // The world's events being handed over, kept for their room.
    WorldEvents worldEvents;

    // Start-up, frame loop and shutdown; false when start-up failed, after
    // one line on standard error naming what failed.
    bool main(const StartOptions& options = StartOptions());

    bool startUp(const StartOptions& options);
    // The steps of start-up, each false after the line that says what failed.
    bool openDevice(const StartOptions& options);
    bool loadMedia();
    bool startWorld(const StartOptions& options);
    bool openPanel(const StartOptions& options);
    void runFrameLoop();
    // One pass of the frame loop; false once the device has stopped.
    bool runPass();
    // The world, held by the window's thread (asserted), its events handed over.
    HeldWorld held();
    // Hands what the world's steps did over to the panel, the log and the
    // camera; on the window's thread, where it holds the world.
    void takeWorldEvents();
    // Fast mode's step on the stepping thread: a step and the animation pass
    // after it; false, taking none, once fast mode no longer steps.
    bool stepFast();
    // Draws a frame and shows it; in fast mode the world steps on while the
    // frame's copy of the arena is drawn and while the frame is shown.
    void renderFrame();
    // Fast mode's pass: a frame when one is due, else the world steps until then.
    void runFastPass(irr::u32 now);
    // Whether fast mode steps the world: on, not paused, a run going.
    bool stepsFast() const;
    // Whether a frame that is due is worth drawing (IdleFrames).
    bool frameNeeded();
    // Highlights the fittest car, and counts down the time until the next
    // is chosen.
    void runHighlightCycle(const HeldWorld& hold);
    // Highlights the fittest car, and has the camera follow it unless the
    // user chose a car, when HighlightRule says it looks again or the last one
    // has gone with its generation.
    void highlightBest(const HeldWorld& hold);
    void shutDown();
};

extern Engine engine;

} // namespace modules
