#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "nn/RandomGenerator.h"
#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "shell/FramePacing.h"
#include "ui/ScreenLog.h"
#include "evolution/Evolver.h"
#include "nn/NeuralNetwork.h"
#include "support/NullEngine.h"
#include "shell/SceneView.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"
#include "world/World.h"

namespace fs = std::filesystem;
using namespace irr;
using modules::engine;

namespace {

scene::ILightSceneNode* findLight()
{
    for (scene::ISceneNode* child : engine.sceneManager->getRootSceneNode()->getChildren()) {
        if (child->getType() == scene::ESNT_LIGHT)
            return static_cast<scene::ILightSceneNode*>(child);
    }
    return nullptr;
}

int countNodes(scene::ESCENE_NODE_TYPE type)
{
    int count = 0;
    for (scene::ISceneNode* child : engine.sceneManager->getRootSceneNode()->getChildren())
        count += child->getType() == type;
    return count;
}

// Whether the highlighted car, which the camera follows, is one of the
// generation under way.
bool followsACurrentCar()
{
    const std::vector<modules::Vehicle*>& cars = engine.world->vehicles;
    const modules::Vehicle* followed = engine.cameraController->followedVehicle;
    return followed && followed == engine.world->highlightedVehicle &&
           std::find(cars.begin(), cars.end(), followed) != cars.end();
}

void startRun(int populationSize)
{
    modules::NeuralNetwork templateNetwork(1.0f);
    templateNetwork.addLayer(4);
    templateNetwork.addLayer(4);
    templateNetwork.addLayer(2);
    engine.world->itemCount = 10;
    engine.world->vehicleCount = populationSize;
    engine.world->generationTime = 20.0f;
    engine.world->beginRun(new modules::Evolver(populationSize, 2, 0, 0.8f, 0.05f, 10.0f, templateNetwork));
}

// A copy of the media folder with one file left out, as the working directory.
class PartialMedia {
public:
    explicit PartialMedia(const std::string& missing)
        : previous(fs::current_path()),
          root(fs::temp_directory_path() / ("velmora-media-" + std::to_string(getpid()) + "-" + missing))
    {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(previous / "media", root / "media", fs::copy_options::recursive);
        fs::remove(root / "media" / missing);
        fs::current_path(root);
    }
    ~PartialMedia()
    {
        fs::current_path(previous);
        fs::remove_all(root);
    }

private:
    fs::path previous;
    fs::path root;
};

} // namespace

TEST(EngineStartUp, BuildsTheArenaAndTheCameraAndNoPanelUnlessOneIsMade)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    EXPECT_NE(engine.device, nullptr);
    EXPECT_NE(engine.driver, nullptr);
    EXPECT_NE(engine.guiEnvironment, nullptr);
    EXPECT_NE(engine.timer, nullptr);
    EXPECT_NE(engine.cursorControl, nullptr);
    EXPECT_NE(engine.fileSystem, nullptr);
    EXPECT_NE(engine.logger, nullptr);
    EXPECT_FALSE(engine.fastMode);
    ASSERT_NE(engine.cameraController, nullptr);
    ASSERT_NE(engine.world, nullptr);
    EXPECT_EQ(engine.panel, nullptr);

    scene::ILightSceneNode* light = findLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getPosition(), core::vector3df(0, 3, 0));
    const video::SLight& data = light->getLightData();
    EXPECT_EQ(data.Attenuation, core::vector3df(1, 0, 0));
    EXPECT_FLOAT_EQ(data.AmbientColor.b, 0.4f);
    EXPECT_FLOAT_EQ(data.DiffuseColor.r, 0.7f);
    EXPECT_FLOAT_EQ(data.DiffuseColor.b, 0.3f);
    EXPECT_FLOAT_EQ(data.SpecularColor.g, 0.5f);

    EXPECT_EQ(countNodes(scene::ESNT_ANIMATED_MESH), 2) << "ground and walls";
    EXPECT_NE(engine.world->wallSelector, nullptr);
    EXPECT_GT(engine.world->wallSelector->getTriangleCount(), 0);
    EXPECT_EQ(engine.world->evolver, nullptr);
    EXPECT_TRUE(engine.world->vehicles.empty());
}

TEST(EngineShutDown, ReleasesEverythingAndCanStartAgain)
{
    for (int round = 0; round < 2; ++round) {
        {
            NullEngine env;
            ASSERT_TRUE(env.started);
            startRun(5);
            engine.fastMode = true;
        }
        EXPECT_EQ(engine.device, nullptr);
        EXPECT_EQ(engine.world, nullptr);
        EXPECT_EQ(engine.panel, nullptr);
        EXPECT_EQ(engine.cameraController, nullptr);
        EXPECT_EQ(engine.sceneManager, nullptr);
        EXPECT_FALSE(engine.fastMode);
    }
}

TEST(EngineFrameLoop, AnIdlePassSleepsUntilAFrameIsDueAndAFastPassLetsTheWorldStepUntilThen)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    startRun(3);
    modules::World& world = *engine.world;
    // A generation's end would set the highlight's countdown anew.
    world.generationTime = 1e6f;
    world.highlightCountdown = 1.0f;

    engine.lastFrameTime = engine.timer->getTime() + 1000000;
    engine.timer->setTime(engine.lastFrameTime + 10);
    ASSERT_TRUE(engine.runPass());
    EXPECT_EQ(world.elapsedTime, 0.0f);
    // The engine's clock follows the real one at the next run of the device.
    engine.device->run();
    EXPECT_TRUE(modules::isFrameDue(engine.timer->getTime(), engine.lastFrameTime))
        << "the idle pass returned before the next frame was due";

    engine.timer->setTime(engine.lastFrameTime + 10);
    engine.fastMode = true;
    const u32 lastFrame = engine.lastFrameTime;
    ASSERT_TRUE(engine.runPass());
    EXPECT_GT(world.elapsedTime, 0.0f);
    EXPECT_EQ(engine.lastFrameTime, lastFrame) << "a frame was drawn before it was due";
    // Fast mode looks for the fittest car at every hold, and a car that
    // scored meanwhile begins a calm anew; the steps count nothing down.
    const float calm = world.highlightCountdown;
    EXPECT_TRUE(calm == 1.0f || calm == modules::HIGHLIGHT_PERIOD) << "fast steps counted the highlight down: " << calm;

    engine.timer->setTime(engine.lastFrameTime + 34);
    ASSERT_TRUE(engine.runPass());
    EXPECT_NE(engine.lastFrameTime, lastFrame) << "no frame was drawn once due";
    const float afterFrame = world.highlightCountdown;
    EXPECT_TRUE(afterFrame == calm - modules::TIME_STEP || afterFrame == modules::HIGHLIGHT_PERIOD - modules::TIME_STEP)
        << "a frame counts the highlight down by one step: " << afterFrame;
}

TEST(EngineFrameLoop, AFrameDearerThanTheFrameIntervalLeavesTheWorldItsShareInFastMode)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    startRun(3);
    modules::World& world = *engine.world;
    // However fast the stepping thread is, the generation goes on through the test.
    world.generationTime = 1e6f;
    engine.fastMode = true;
    engine.renderFrame();
    const f32 afterFrame = world.elapsedTime;
    const u32 frameTime = engine.lastFrameTime;
    // The frame took longer than the interval between frames.
    engine.lastFrameMilliseconds = 40;
    engine.timer->setTime(engine.lastFrameTime + 41);
    ASSERT_TRUE(engine.runPass());
    EXPECT_EQ(engine.lastFrameTime, frameTime) << "a frame was drawn again at once";
    EXPECT_GT(world.elapsedTime, afterFrame) << "the world took no step before the next frame";
    engine.timer->setTime(engine.lastFrameTime + 81);
    const u32 before = engine.lastFrameTime;
    ASSERT_TRUE(engine.runPass());
    EXPECT_NE(engine.lastFrameTime, before) << "the next frame comes once the world has had its share";
}

// Fast mode's stepping thread steps only while fast mode steps: on, not
// paused, a run going; otherwise it takes no step and stops.
TEST(EngineFrameLoop, FastModeStepsOnlyWhileOnUnpausedAndRunning)
{
    enum class State {
        FAST,
        NORMAL_SPEED,
        PAUSED,
        STOPPED
    };
    for (State state : {State::FAST, State::NORMAL_SPEED, State::PAUSED, State::STOPPED}) {
        NullEngine env;
        ASSERT_TRUE(env.started);
        startRun(3);
        modules::World& world = *engine.world;
        engine.fastMode = state != State::NORMAL_SPEED;
        if (state == State::PAUSED)
            engine.pause.toggle();
        const bool steps = state == State::FAST;
        if (state == State::STOPPED) {
            world.endRun();
        }
        EXPECT_EQ(engine.stepFast(), steps) << static_cast<int>(state);
        EXPECT_EQ(world.generationSteps, steps ? 1 : 0) << static_cast<int>(state);
    }
}

TEST(EngineFrame, DrawsTheCarsAndItemsInBatchesAndShowsTheirNodesAgain)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    startRun(5);
    modules::World& world = *engine.world;
    engine.renderFrame();
    ASSERT_NE(world.highlightedVehicle, nullptr);
    // The highlighted car's own node draws it, in its own colour.
    EXPECT_EQ(engine.sceneView->carsBatched(), 4u);
    EXPECT_EQ(engine.sceneView->itemsBatched(), 10u);
    for (modules::Vehicle* vehicle : world.vehicles)
        EXPECT_TRUE(vehicle->node->isVisible()) << "a hidden car would stop meeting the walls";
    for (scene::ISceneNode* item : world.itemManager->items)
        EXPECT_TRUE(item->isVisible());

    // Only the followed car is drawn (key B); it is the highlighted one here.
    engine.otherCarsHidden = true;
    engine.cameraController->followedVehicle = world.highlightedVehicle;
    engine.renderFrame();
    EXPECT_EQ(engine.sceneView->carsBatched(), 0u);
    engine.cameraController->followedVehicle = world.vehicles[world.vehicles[0] == world.highlightedVehicle];
    engine.renderFrame();
    EXPECT_EQ(engine.sceneView->carsBatched(), 1u);
}

// In fast mode the world steps while a frame's copy of the arena is drawn
// and while the frame is shown; generations that end then take their cars
// with them, yet the panel, and the frame after, find the highlighted and
// followed car among the cars of the generation under way.
TEST(EngineFrame, GenerationsEndingDuringAFastFrameLeaveTheFollowedCarOfTheCurrentOne)
{
    class CarCheckingPanel : public modules::Panel {
    public:
        std::string open(const modules::StartOptions&) override { return ""; }
        void countSteps(long) override {}
        void writeLine(const wchar_t*) override {}
        void closing() override {}
        void drawOverScene(const modules::HeldWorld&) override
        {
            ++frames;
            followedCurrent += followsACurrentCar();
        }
        int frames = 0;
        int followedCurrent = 0;
    };
    NullEngine env;
    ASSERT_TRUE(env.started);
    startRun(3);
    modules::World& world = *engine.world;
    // Every step ends a generation.
    world.generationTime = modules::TIME_STEP;
    auto* panel = new CarCheckingPanel();
    engine.panel = panel;
    engine.fastMode = true;
    const int before = world.evolver->generation;
    for (int frame = 0; frame < 5; ++frame) {
        engine.renderFrame();
        EXPECT_TRUE(followsACurrentCar()) << "after frame " << frame;
    }
    EXPECT_GE(world.evolver->generation - before, 10) << "the world took no step while frames were drawn and shown";
    EXPECT_EQ(panel->frames, 5);
    EXPECT_EQ(panel->followedCurrent, panel->frames) << "the panel found a car of an ended generation, or none";
}

// Paused, frames go on being drawn while nothing of the run moves: the
// highlight's cycle neither, so the camera keeps its car; a single step
// takes one frame of it.
TEST(EngineFrame, PausedFramesHoldTheHighlightAndASingleStepTakesOneFrameOfIt)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    startRun(5);
    modules::World& world = *engine.world;
    engine.renderFrame();
    modules::Vehicle* highlighted = world.highlightedVehicle;
    ASSERT_NE(highlighted, nullptr);
    engine.pause.toggle();
    // Another car is fitter, and the cycle would choose it as soon as it ends.
    modules::Vehicle* fitter = world.vehicles.front() == highlighted ? world.vehicles.back() : world.vehicles.front();
    fitter->fitness = 99;
    world.highlightCountdown = modules::TIME_STEP / 2;
    for (int frame = 0; frame < 10; ++frame)
        engine.renderFrame();
    EXPECT_EQ(world.highlightedVehicle, highlighted) << "the highlight moved while paused";
    EXPECT_EQ(engine.cameraController->followedVehicle, highlighted) << "the camera left its car while paused";
    EXPECT_EQ(world.highlightCountdown, modules::TIME_STEP / 2);

    engine.pause.requestStep();
    engine.renderFrame();
    engine.renderFrame();
    EXPECT_FLOAT_EQ(world.highlightCountdown, modules::TIME_STEP / 2 - modules::TIME_STEP);
}

// A pick among cars of which none has scored keeps no car: the first to
// score is followed at the next frame. In fast mode the fittest is followed
// at every frame, calm or not.
TEST(EngineFrame, FollowsTheFirstCarToScoreAndInFastModeTheBestAtEveryFrame)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    startRun(5);
    modules::World& world = *engine.world;
    engine.highlightBest(engine.held());
    ASSERT_NE(world.highlightedVehicle, nullptr);
    EXPECT_LE(world.highlightCountdown, 0.0f) << "a car that has not scored was kept";

    modules::Vehicle* first = world.vehicles[3];
    first->fitness = 1.0f;
    engine.highlightBest(engine.held());
    EXPECT_EQ(engine.cameraController->followedVehicle, first);
    EXPECT_GT(world.highlightCountdown, 0.0f) << "the car that scored begins a calm";

    modules::Vehicle* fitter = world.vehicles[4];
    fitter->fitness = 5.0f;
    engine.highlightBest(engine.held());
    EXPECT_EQ(engine.cameraController->followedVehicle, first) << "at normal speed the calm holds";
    engine.fastMode = true;
    engine.highlightBest(engine.held());
    EXPECT_EQ(engine.cameraController->followedVehicle, fitter) << "fast mode follows the fittest at once";
}

TEST(EngineFrameLoop, StopsOnceTheDeviceIsClosed)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    engine.device->closeDevice();
    EXPECT_FALSE(engine.runPass());
}

TEST(EngineStartUp, ToleratesAMissingGround)
{
    PartialMedia media("ground.b3d");
    NullEngine env;
    ASSERT_TRUE(env.started);
    EXPECT_EQ(countNodes(scene::ESNT_ANIMATED_MESH), 1);
    EXPECT_NE(engine.world->wallSelector, nullptr);
}

TEST(EngineStartUp, RefusesMissingMediaWithOneLine)
{
    for (const std::string missing : {"walls.b3d", "vehicle.b3d"}) {
        PartialMedia media(missing);
        testing::internal::CaptureStderr();
        {
            NullEngine env;
            EXPECT_FALSE(env.started) << missing;
            EXPECT_EQ(engine.device, nullptr);
        }
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(missing), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    }
}

namespace {

struct CarState {
    core::vector3df position;
    float fitness;
    bool operator==(const CarState& other) const { return position == other.position && fitness == other.fitness; }
};

// Where the cars of a seeded run are after some drawn frames.
std::vector<CarState> driveDrawn(bool hideSensorLinesAndOtherCars)
{
    NullEngine env;
    EXPECT_TRUE(env.started);
    modules::programRandom().seed(7);
    startRun(12);
    engine.sensorLinesHidden = hideSensorLinesAndOtherCars;
    engine.otherCarsHidden = hideSensorLinesAndOtherCars;
    for (u32 frame = 1; frame <= 120; ++frame) {
        engine.timer->setTime(1000 + 34 * frame);
        engine.renderFrame();
    }
    std::vector<CarState> cars;
    for (modules::Vehicle* vehicle : engine.world->vehicles)
        cars.push_back({vehicle->node->getPosition(), vehicle->fitness});
    return cars;
}

} // namespace

TEST(EngineFrameLoop, HidingSensorLinesAndOtherCarsChangesNothingInTheRun)
{
    const std::vector<CarState> shown = driveDrawn(false);
    const std::vector<CarState> hidden = driveDrawn(true);
    ASSERT_EQ(shown.size(), 12u);
    EXPECT_TRUE(shown == hidden);
    bool moved = false;
    for (const CarState& car : shown)
        moved = moved || car.position != shown.front().position;
    EXPECT_TRUE(moved) << "the cars did not drive";
}
