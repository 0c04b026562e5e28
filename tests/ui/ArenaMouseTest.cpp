#include <gtest/gtest.h>

#include <string>

#include "shell/CameraController.h"
#include "shell/CameraZoom.h"
#include "shell/Engine.h"
#include "evolution/Evolver.h"
#include "support/NullEngine.h"
#include "support/UserInput.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "ui/ScreenLog.h"
#include "ui/WindowPanel.h"
#include "world/Vehicle.h"
#include "world/World.h"

using namespace irr;
using modules::CameraController;
using modules::engine;
using modules::GUIElementIDs;

namespace {

// Clicks and the wheel on the arena, through the panel loaded from the real
// media, in a run of a few cars; the camera as the last frame drew it.
class ArenaMouseTest : public ::testing::Test {
protected:
    NullEngine env{true};
    modules::GUI* gui = modules::windowPanel()->gui;
    CameraController* camera = engine.cameraController;

    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        ASSERT_EQ(gui->loadError, "");
        gui->form.parameters.generationTime = 5;
        gui->form.parameters.populationSize = 5;
        gui->form.parameters.eliteCount = 1;
        gui->form.seed = 77;
        click(GUIElementIDs::START_BUTTON);
        ASSERT_NE(engine.world->evolver, nullptr);
        ASSERT_EQ(engine.world->vehicles.size(), 5u);
        engine.renderFrame();
    }

    static void click(s32 id) { clickButton(engine.device, id); }

    static void mouse(EMOUSE_INPUT_EVENT what, core::position2di at, f32 wheel = 0)
    {
        postMouse(engine.device, what, at, wheel);
    }

    static void leftClick(core::position2di at)
    {
        mouse(EMIE_LMOUSE_PRESSED_DOWN, at);
        mouse(EMIE_LMOUSE_LEFT_UP, at);
    }

    // Puts the car on the floor where the pointer at `at` meets it.
    void placeUnder(modules::Vehicle* car, core::position2di at)
    {
        const core::line3df ray =
            engine.sceneManager->getSceneCollisionManager()->getRayFromScreenCoordinates(at, camera->camera);
        const core::vector3df way = ray.getVector();
        ASSERT_LT(way.Y, 0.0f);
        car->node->setPosition(ray.start + way * (-ray.start.Y / way.Y));
    }

    static std::wstring newestLogLine() { return modules::windowPanel()->screenLog->lines[0]->getText(); }

    // A point of the arena clear of the windows, the log and the panels.
    static core::position2di freePoint() { return {640, 420}; }

    static core::position2di middleOf(gui::IGUIElement* element) { return element->getAbsolutePosition().getCenter(); }
};

} // namespace

TEST_F(ArenaMouseTest, AClickedCarIsFollowedUntilFollowBestCar)
{
    ASSERT_FALSE(modules::windowPanel()->dashboard->covers(freePoint().X, freePoint().Y));
    modules::Vehicle* car = engine.world->vehicles[3];
    placeUnder(car, freePoint());
    leftClick(freePoint());
    EXPECT_EQ(camera->followedVehicle, car);
    EXPECT_TRUE(camera->carChosen);
    EXPECT_EQ(camera->type, modules::ECT_FOLLOW);
    EXPECT_EQ(newestLogLine(), L"Following car 4 (Follow best car goes back).");

    // Another car becomes the fittest: it is tinted, but the chosen car stays followed.
    modules::Vehicle* best = engine.world->vehicles[1];
    best->fitness = 100;
    engine.world->highlightCountdown = 0;
    engine.renderFrame();
    EXPECT_EQ(engine.world->highlightedVehicle, best);
    EXPECT_EQ(camera->followedVehicle, car);

    click(GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    EXPECT_EQ(camera->followedVehicle, best);
    EXPECT_FALSE(camera->carChosen);
}

TEST_F(ArenaMouseTest, TheGenerationsEndEndsTheChoice)
{
    modules::Vehicle* car = engine.world->vehicles[0];
    placeUnder(car, freePoint());
    leftClick(freePoint());
    ASSERT_TRUE(camera->carChosen);
    const int generation = engine.world->evolver->generation;
    while (engine.world->evolver->generation == generation)
        engine.world->update(modules::TIME_STEP);
    engine.takeWorldEvents();
    EXPECT_FALSE(camera->carChosen);
    EXPECT_EQ(camera->followedVehicle, nullptr);
    engine.renderFrame();
    EXPECT_EQ(camera->followedVehicle, engine.world->highlightedVehicle);
    EXPECT_NE(camera->followedVehicle, nullptr);
}

TEST_F(ArenaMouseTest, NoCarIsPickedThroughAWindowAPanelOrWhereNoCarIsDrawn)
{
    modules::Vehicle* car = engine.world->vehicles[2];
    const std::wstring logBefore = newestLogLine();
    auto expectNoPick = [&](core::position2di at, const char* what) {
        placeUnder(car, at);
        leftClick(at);
        EXPECT_FALSE(camera->carChosen) << what;
        EXPECT_EQ(newestLogLine(), logBefore) << what;
    };
    // On the camera window's title, beside its buttons.
    expectNoPick(gui->layout.cameraWindow->getAbsolutePosition().UpperLeftCorner + core::position2di(6, 6),
                 "through the camera window");
    const modules::Box progress = modules::windowPanel()->dashboard->layout.progress;
    expectNoPick({(progress.left + progress.right) / 2, (progress.top + progress.bottom) / 2},
                 "through the progress panel");
    engine.otherCarsHidden = true;
    expectNoPick(freePoint(), "a car not drawn (key B)");
    engine.otherCarsHidden = false;
    modules::windowPanel()->dashboard->helpShown = true;
    expectNoPick(freePoint(), "under the help");
    modules::windowPanel()->dashboard->helpShown = false;

    // Beside the car, beyond its reach.
    placeUnder(car, freePoint());
    leftClick({freePoint().X + 40, freePoint().Y});
    EXPECT_FALSE(camera->carChosen);
}

TEST_F(ArenaMouseTest, TheWheelZoomsTheViewShownWithinItsBoundsButNotOverAWindow)
{
    mouse(EMIE_MOUSE_WHEEL, freePoint(), 1);
    EXPECT_FLOAT_EQ(camera->overviewZoom, modules::CameraZoom::NOTCH);
    EXPECT_FLOAT_EQ(camera->followZoom, 1);
    for (int notch = 0; notch < 40; ++notch)
        mouse(EMIE_MOUSE_WHEEL, freePoint(), 1);
    EXPECT_FLOAT_EQ(camera->overviewZoom, modules::CameraZoom::boundsFor(false).nearest);

    mouse(EMIE_MOUSE_WHEEL, middleOf(gui->layout.runWindow), -1);
    EXPECT_FLOAT_EQ(camera->overviewZoom, modules::CameraZoom::boundsFor(false).nearest);

    // The camera glides to its new distance, as it glides everywhere.
    engine.renderFrame();
    const core::vector3df goal = CameraController::OVERVIEW_POSITION * camera->overviewZoom;
    EXPECT_TRUE(camera->positionGoal.equals(goal));
    EXPECT_FALSE(camera->camera->getPosition().equals(goal));

    click(GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    mouse(EMIE_MOUSE_WHEEL, freePoint(), -3);
    EXPECT_FLOAT_EQ(camera->followZoom,
                    1 / (modules::CameraZoom::NOTCH * modules::CameraZoom::NOTCH * modules::CameraZoom::NOTCH));
    engine.renderFrame();
    ASSERT_NE(camera->followedVehicle, nullptr);
    // The goal is taken from the car where the frame's camera found it; the
    // world may step the car on within the same frame on a slow machine.
    EXPECT_TRUE((camera->positionGoal - camera->targetGoal)
                    .equals(CameraController::FOLLOW_OFFSET * camera->followZoom, 1e-4f));
}
