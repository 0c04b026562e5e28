/*
 * Runs one evolution twice, through the window and through the batch program, and checks that both
 * give the same results. The test starts the window's run from its form, drives the engine pass by
 * pass while a chosen kind of steering sends key and mouse events, and saves with Ctrl+S and
 * Ctrl+H. It then closes the window, runs the batch program with the same values, seed and number
 * of generations, and compares the two populations byte for byte and the fitness tables by their
 * first columns. The fixture points the data folders at a temporary one, where the saved files are
 * found by name prefix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "evolution/Evolver.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessRunner.h"
#include "support/FileBytes.h"
#include "support/UserInput.h"
#include "support/NullEngine.h"
#include "support/ScopedEnvironment.h"
#include "ui/GUI.h"
#include "ui/Dashboard.h"
#include "ui/GUIElementIDs.h"
#include "world/Vehicle.h"
#include "world/World.h"

namespace fs = std::filesystem;
using namespace irr;
using modules::engine;
using modules::GUIElementIDs;

namespace {

// The first `count` fields of every line of a CSV text.
std::vector<std::string> firstColumns(const std::string& csv, int count)
{
    std::vector<std::string> lines;
    std::istringstream in(csv);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t end = std::string::npos;
        // After the loop, end is the comma that closes the last wanted field: for "1,22,3,4,5" and
        // a count of 4 it goes 1, 4, 6, 8, and the first 8 characters, "1,22,3,4", are kept. A
        // line with too few commas leaves end at npos, which keeps the whole line.
        for (int field = 0, from = 0; field < count; ++field, from = static_cast<int>(end) + 1) {
            end = line.find(',', from);
            if (end == std::string::npos)
                break;
        }
        lines.push_back(line.substr(0, end));
    }
    return lines;
}

const unsigned SEED = 4242;
const int GENERATIONS = 3;
// Both runs parse these arguments; the batch run adds its seed, generation count and save path to
// a copy. A setting given to one run alone would let the two drift apart.
const std::vector<std::string> VALUES = {"--population", "6", "--items",    "150",       "--generation-time", "1",
                                         "--elite",      "1", "--selector", "tournament"};

// How the user steers the window while the run goes on; none of it may
// change what the run computes.
enum class Steering {
    NONE,
    PAUSE_STEP_FAST_AND_CAMERA,
    STOP_AND_CONTINUE,
    PICK_AND_ZOOM,
    FAST_MODE_THROUGHOUT
};

class WindowRunMatchesHeadlessTest : public ::testing::TestWithParam<Steering> {
protected:
    // Must be declared before the two environment members, whose initialisers use it. The process
    // id keeps test programs that run at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("velmora-both-paths-" + std::to_string(getpid()));
    ScopedEnvironment xdgDataHome{"XDG_DATA_HOME", (folder / "data").string().c_str()};
    ScopedEnvironment localAppData{"LOCALAPPDATA", (folder / "data").string().c_str()};

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    // The batch program's CSV, for comparison.
    std::string headlessCsv;

    // Returns the path of the population the batch program saved, and leaves its CSV in
    // headlessCsv, which is empty until then. Failures are recorded with EXPECT, because a gtest
    // ASSERT cannot be used in a function that returns a value.
    std::string headlessPopulation(int generations)
    {
        std::vector<std::string> arguments = VALUES;
        const std::string path = (folder / "headless.txt").string();
        arguments.insert(arguments.end(), {"--seed", std::to_string(SEED), "--generations", std::to_string(generations),
                                           "--save", path});
        modules::HeadlessOptions options;
        EXPECT_EQ(options.parse(arguments), "");
        std::ostringstream errors;
        std::ostringstream csv;
        modules::HeadlessRunner runner(errors, false);
        EXPECT_TRUE(runner.run(options, csv)) << errors.str();
        headlessCsv = csv.str();
        return path;
    }

    static bool post(const SEvent& event) { return engine.device->postEventFromUser(event); }

    static void key(EKEY_CODE code, bool control = false) { pressKey(engine.device, code, control); }

    static void click(s32 id) { clickButton(engine.device, id); }

    // The evolver's generation count, or -1 while the world has no evolver, as the test expects
    // right after Stop.
    static int finished() { return engine.world->evolver ? engine.world->evolver->generation : -1; }

    static void mouse(EMOUSE_INPUT_EVENT what, core::position2di at, f32 wheel = 0)
    {
        postMouse(engine.device, what, at, wheel);
    }

    // Clicks the first car drawn clear of the windows and panels, as the
    // last frame showed it, and zooms there; counts the cars then followed.
    void pickAndZoom(int pass)
    {
        scene::ISceneCollisionManager* collisions = engine.sceneManager->getSceneCollisionManager();
        gui::IGUIElement* root = engine.guiEnvironment->getRootGUIElement();
        for (modules::Vehicle* car : engine.world->vehicles) {
            const core::position2di at = collisions->getScreenCoordinatesFrom3DPosition(
                car->node->getPosition(), engine.cameraController->camera);
            const core::dimension2du screen = engine.driver->getScreenSize();
            // A point qualifies only inside the screen, where no GUI element but the root lies
            // under it and the dashboard does not cover it; elsewhere the click could reach a
            // control instead of the car.
            if (at.X < 0 || at.Y < 0 || at.X >= static_cast<s32>(screen.Width) ||
                at.Y >= static_cast<s32>(screen.Height) || root->getElementFromPoint(at) != root ||
                modules::windowPanel()->dashboard->covers(at.X, at.Y))
                continue;
            // Picks are tried at passes 5, 28, 51 and so on, so the wheel turns by 1, 1, then -2:
            // three picks in a row that find a car add up to no turn.
            mouse(EMIE_MOUSE_WHEEL, at, pass % 3 == 0 ? -2.0f : 1.0f);
            mouse(EMIE_LMOUSE_PRESSED_DOWN, at);
            mouse(EMIE_LMOUSE_LEFT_UP, at);
            // Counts only when the click chose this very car, not when the camera follows another
            // one or follows without a choice.
            if (engine.cameraController->followedVehicle == car && engine.cameraController->carChosen)
                ++carsPicked;
            return;
        }
    }

    // Checked at the end of the test, so that the picking run cannot pass without a click ever
    // having hit a car.
    int carsPicked = 0;

    // Called after each pass, so its events act on the passes that follow. Only two kinds of
    // steering are handled here; the test body itself does the stop and continue and switches on
    // fast mode for the whole run.
    void steer(Steering steering, int pass)
    {
        if (steering == Steering::PAUSE_STEP_FAST_AND_CAMERA) {
            // Space at pass 3 pauses and at pass 17 resumes, so passes 4 to 17 run paused, with
            // one single step asked for at pass 9; the cycle repeats every 41 passes.
            if (pass % 41 == 3)
                key(KEY_SPACE);
            if (pass % 41 == 9) {
                // Frames drawn while paused animate the cars without moving them.
                for (int frame = 0; frame < 5; ++frame)
                    engine.renderFrame();
                key(KEY_PERIOD);
            }
            if (pass % 41 == 17)
                key(KEY_SPACE);
            // Comes at passes 30, 89, 148 and so on. The periods 41, 59 and 67 are different
            // primes, so the actions meet in changing ways: pass 30 lies outside a pause, pass 89
            // inside one.
            if (pass % 59 == 30)
                click(engine.fastMode ? GUIElementIDs::NORMAL_SPEED_BUTTON : GUIElementIDs::FAST_MODE_BUTTON);
            if (pass % 67 == 11 && !engine.fastMode)
                click(pass % 2 ? GUIElementIDs::FOLLOW_CAMERA_BUTTON : GUIElementIDs::TOP_DOWN_CAMERA_BUTTON);
        }
        if (steering == Steering::PICK_AND_ZOOM) {
            if (pass % 23 == 5)
                pickAndZoom(pass);
            // Pass 50 is even and takes the top-down camera, pass 147 the follow camera, and so on
            // in turn, because the period is odd.
            if (pass % 97 == 50)
                click(pass % 2 ? GUIElementIDs::FOLLOW_CAMERA_BUTTON : GUIElementIDs::TOP_DOWN_CAMERA_BUTTON);
        }
    }
};

TEST_P(WindowRunMatchesHeadlessTest, TheWindowSavesTheSamePopulationAsTheBatchProgram)
{
    // The batch program runs on the same engine, once the window has closed.
    std::optional<NullEngine> window;
    window.emplace(true);
    ASSERT_TRUE(window->started);
    modules::HeadlessOptions values;
    ASSERT_EQ(values.parse(VALUES), "");
    // The form must be filled before Start is clicked, so that the run begins with the batch
    // program's values and seed.
    modules::windowPanel()->gui->form.parameters = values.parameters;
    modules::windowPanel()->gui->form.seed = SEED;
    click(GUIElementIDs::START_BUTTON);
    ASSERT_EQ(finished(), 0);
    // Fast mode steps the world in batches between frames.
    if (GetParam() == Steering::FAST_MODE_THROUGHOUT)
        click(GUIElementIDs::FAST_MODE_BUTTON);

    bool stopped = false;
    bool wentOnPastAnEnd = false;
    // The cap on passes ends a run that makes no progress; the check of finished() after the loop
    // then fails instead of the test hanging.
    for (int pass = 0; finished() < GENERATIONS && pass < 1000000; ++pass) {
        // Stop in the middle of the second generation; Continue runs it again.
        if (GetParam() == Steering::STOP_AND_CONTINUE && !stopped && finished() == 1 &&
            engine.world->elapsedTime > 0.5f) {
            // Stop drops the evolver, so the count reads -1; Continue has to bring it back at 1,
            // the generation that was cut short.
            click(GUIElementIDs::STOP_BUTTON);
            ASSERT_EQ(finished(), -1);
            click(GUIElementIDs::CONTINUE_BUTTON);
            ASSERT_EQ(finished(), 1);
            stopped = true;
        }
        // Taken before the pass to show how far it went: from 1 to 3 is past several ends, and
        // from 1 to 2 with steps already made in the new generation is past one. Stopping exactly
        // at an end leaves no steps and does not count.
        const int before = finished();
        ASSERT_TRUE(engine.runPass());
        // Past the end of one generation into the next, or past several.
        if (finished() - before > 1 || (finished() > before && engine.world->generationSteps > 0))
            wentOnPastAnEnd = true;
        steer(GetParam(), pass);
    }
    // A fast batch goes on past the ends of generations, the events polled
    // at each, so it may end a few more: Ctrl+S saves the last of them.
    const bool fast =
        GetParam() == Steering::FAST_MODE_THROUGHOUT || GetParam() == Steering::PAUSE_STEP_FAST_AND_CAMERA;
    if (fast)
        ASSERT_GE(finished(), GENERATIONS);
    else
        ASSERT_EQ(finished(), GENERATIONS);
    if (GetParam() == Steering::FAST_MODE_THROUGHOUT) {
        EXPECT_TRUE(wentOnPastAnEnd) << "no batch went on past the end of a generation";
    }
    // Read again after the last steering, so that the batch program runs exactly as many
    // generations as the window is about to save, for instance 5 where a fast batch overshot 3.
    const int generations = finished();
    key(KEY_KEY_S, true);
    key(KEY_KEY_H, true);
    window.reset();
    const std::string expected = headlessPopulation(generations);

    std::string saved;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "data" / "velmora")) {
        if (entry.path().filename().string().rfind("population-", 0) == 0)
            saved = entry.path().string();
    }
    ASSERT_FALSE(saved.empty()) << "Ctrl+S saved nothing";
    // Compared inside EXPECT_TRUE so that a mismatch names the two files instead of printing their
    // bytes.
    EXPECT_TRUE(filebytes::readFile(saved) == filebytes::readFile(expected)) << saved << " differs from " << expected;
    if (GetParam() == Steering::PICK_AND_ZOOM) {
        EXPECT_GT(carsPicked, 0) << "no click picked a car";
    }

    // The fitness history holds the batch program's first four columns,
    // names and values, for every generation.
    std::string history;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "data" / "velmora")) {
        if (entry.path().filename().string().rfind("fitness-", 0) == 0)
            history = entry.path().string();
    }
    ASSERT_FALSE(history.empty()) << "Ctrl+H saved nothing";
    const filebytes::Bytes historyBytes = filebytes::readFile(history);
    // Whole lists of lines are compared, so a missing or extra generation fails as well as a
    // differing value.
    EXPECT_EQ(firstColumns(std::string(historyBytes.begin(), historyBytes.end()), 4), firstColumns(headlessCsv, 4));
}

INSTANTIATE_TEST_SUITE_P(Steered, WindowRunMatchesHeadlessTest,
                         ::testing::Values(Steering::NONE, Steering::PAUSE_STEP_FAST_AND_CAMERA,
                                           Steering::STOP_AND_CONTINUE, Steering::PICK_AND_ZOOM,
                                           Steering::FAST_MODE_THROUGHOUT));

} // namespace
