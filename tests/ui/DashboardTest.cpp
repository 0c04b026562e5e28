/*
 * Drives the whole program on the null driver and asks the dashboard which panels show and what
 * its graph has recorded. The tests work much as a user would: the form is filled, START or STOP
 * is clicked, the camera is switched, keys are pressed. Time passes either by stepping the world
 * directly, as finishGenerations does, or by rendering frames. modules::engine and windowPanel()
 * are shared by all the tests, so each starts the engine before touching them and shuts it down
 * before the next start.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "ui/ScreenLog.h"
#include "evolution/Evolver.h"
#include "evolution/FitnessSummary.h"
#include "support/NullEngine.h"
#include "support/UserInput.h"
#include "monitor/TextSize.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "world/GenerationObserver.h"
#include "world/World.h"

using namespace irr;
using modules::Box;
using modules::engine;
using modules::FitnessSummary;

namespace {

void click(s32 id)
{
    clickButton(engine.device, id);
}

// Starts a run with small, quick generations.
void startRun(int hiddenNeurons = 4, int populationSize = 6)
{
    // The form is filled before the click, because the click is what starts the run with these
    // values.
    modules::windowPanel()->gui->form.parameters.generationTime = 0.5f;
    modules::windowPanel()->gui->form.parameters.populationSize = populationSize;
    // A population of none gets no elite either, so the elite does not outnumber the cars.
    modules::windowPanel()->gui->form.parameters.eliteCount = populationSize > 0 ? 1 : 0;
    modules::windowPanel()->gui->form.parameters.itemCount = 10;
    modules::windowPanel()->gui->form.parameters.hiddenNeuronCount = hiddenNeurons;
    click(modules::GUIElementIDs::START_BUTTON);
}

// Steps the world until count more generations have gone by: from generation 1, a count of 3 stops
// at 4. It needs a run that keeps going, since evolver is null once a run has ended itself.
void finishGenerations(int count)
{
    const int target = engine.world->evolver->generation + count;
    while (engine.world->evolver->generation < target)
        engine.world->update(modules::TIME_STEP);
    // No frames are drawn in the loop, so the engine takes the world's events here, before the
    // caller looks at the dashboard.
    engine.takeWorldEvents();
}

// What the world's statistics come to, taken as the generation ends.
class SummaryWitness : public modules::GenerationObserver {
public:
    std::vector<FitnessSummary> summaries;
    void generationEnded(const modules::World& world) override
    {
        std::vector<float> fitness;
        for (const modules::NeuralNetwork& network : world.evolver->population)
            fitness.push_back(network.fitness);
        summaries.push_back(FitnessSummary::of(fitness));
    }
};

Box boxOf(gui::IGUIElement* element)
{
    const core::rect<s32> r = element->getAbsolutePosition();
    return {r.UpperLeftCorner.X, r.UpperLeftCorner.Y, r.LowerRightCorner.X, r.LowerRightCorner.Y};
}

} // namespace

TEST(Dashboard, ComesOnlyWithTheWindowsPanel)
{
    {
        // The block shuts this engine down before the next starts; both use the one
        // modules::engine.
        NullEngine withoutPanel(false);
        ASSERT_TRUE(withoutPanel.started);
        EXPECT_EQ(modules::windowPanel(), nullptr);
    }
    NullEngine withPanel(true);
    ASSERT_TRUE(withPanel.started);
    ASSERT_NE(modules::windowPanel()->dashboard, nullptr);
    EXPECT_FALSE(modules::windowPanel()->dashboard->progressVisible());
    EXPECT_FALSE(modules::windowPanel()->dashboard->graphVisible());
}

TEST(Dashboard, DrawsEveryPanelWithNoneOneOrAHundredThousandGenerations)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    startRun();
    modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    modules::FitnessHistory& history = dashboard.recorder.history;
    engine.cameraController->setCameraType(modules::ECT_FOLLOW);
    for (long generations : {0L, 1L, 100000L}) {
        SCOPED_TRACE(testing::Message() << generations << " generations");
        history.clear();
        for (long g = 1; g <= generations; ++g) {
            FitnessSummary summary;
            // The bests run in a sawtooth from 0 to 22 million: generation 22 has 22e6 and
            // generation 23 has 0, so the graph is given steep drops as well.
            summary.best = static_cast<double>(g % 23) * 1e6;
            summary.mean = summary.best / 4;
            summary.median = summary.best / 5;
            history.add(summary);
        }
        for (bool fast : {false, true}) {
            engine.fastMode = fast;
            engine.renderFrame();
            engine.renderFrame();
        }
        EXPECT_TRUE(dashboard.graphVisible());
        EXPECT_TRUE(dashboard.networkVisible());
        // A hundred thousand generations have to share columns, since the number of columns may
        // not pass the capacity.
        EXPECT_LE(history.columns().size(), history.capacity());
    }
}

TEST(Dashboard, DrawsANetworkTooLargeForItsPanel)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    startRun(modules::EvolutionParameters::MAX_HIDDEN_NEURON_COUNT);
    engine.cameraController->setCameraType(modules::ECT_FOLLOW);
    engine.renderFrame();
    EXPECT_TRUE(modules::windowPanel()->dashboard->networkVisible());
    engine.renderFrame();
}

TEST(Dashboard, TheNetworkShowsOnlyWhileTheCameraFollowsACar)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    startRun();
    engine.renderFrame();
    EXPECT_FALSE(dashboard.networkVisible());
    engine.cameraController->setCameraType(modules::ECT_FOLLOW);
    // The camera takes up a car to follow while a frame is drawn, so the panel is asked about
    // afterwards.
    engine.renderFrame();
    EXPECT_TRUE(dashboard.networkVisible());
    // Visibility is worked out when asked, not kept from the last frame: this switch and the
    // camera change below show at once, with no frame between.
    dashboard.networkShown = false;
    EXPECT_FALSE(dashboard.networkVisible());
    dashboard.networkShown = true;
    engine.cameraController->setCameraType(modules::ECT_TOP_DOWN);
    EXPECT_FALSE(dashboard.networkVisible());
}

TEST(Dashboard, TheGraphHoldsTheSummaryOfEachGenerationAsTheWorldEndsIt)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    SummaryWitness witness;
    engine.world->addGenerationObserver(witness);
    startRun();
    finishGenerations(3);
    // The witness is a local that goes before env and its world do, so it is taken off while both
    // are alive.
    engine.world->removeGenerationObserver(witness);

    const modules::FitnessHistory& history = modules::windowPanel()->dashboard->recorder.history;
    ASSERT_EQ(history.generationCount(), 3);
    ASSERT_EQ(witness.summaries.size(), 3u);
    for (size_t g = 0; g < 3; ++g) {
        // Three generations fit without sharing, so column g holds generation g + 1 alone and its
        // mean() is that generation's own.
        const modules::FitnessHistory::Column& column = history.columns()[g];
        EXPECT_EQ(column.firstGeneration, static_cast<long>(g + 1));
        EXPECT_DOUBLE_EQ(column.best, witness.summaries[g].best);
        EXPECT_DOUBLE_EQ(column.mean(), witness.summaries[g].mean);
        EXPECT_DOUBLE_EQ(column.median(), witness.summaries[g].median);
    }
}

TEST(Dashboard, StopThenStartBeginsANewGraph)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    startRun();
    finishGenerations(2);
    ASSERT_EQ(modules::windowPanel()->dashboard->recorder.history.generationCount(), 2);
    click(modules::GUIElementIDs::STOP_BUTTON);
    EXPECT_FALSE(modules::windowPanel()->dashboard->progressVisible());
    EXPECT_FALSE(modules::windowPanel()->dashboard->graphVisible());
    click(modules::GUIElementIDs::START_BUTTON);
    EXPECT_EQ(modules::windowPanel()->dashboard->recorder.history.generationCount(), 0);
    EXPECT_TRUE(modules::windowPanel()->dashboard->graphVisible());
    finishGenerations(1);
    // Had the numbering gone on from the first run, the new column would say 3.
    EXPECT_EQ(modules::windowPanel()->dashboard->recorder.history.columns().front().firstGeneration, 1);
}

TEST(Dashboard, ARunEndedInsideAWorldStepLeavesNothingToDraw)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    // With no cars the run ends itself along with its first generation, inside a step and without
    // a click on STOP.
    startRun(4, 0);
    // Set so that the network panel would show if a run were left; under another camera its
    // absence would prove nothing.
    engine.cameraController->setCameraType(modules::ECT_FOLLOW);
    // Half a second of generation, drawn frame by frame as the window does.
    for (int frame = 0; frame < 30 && engine.world->evolver; ++frame)
        engine.renderFrame();
    // The loop gives up after 30 frames, so a run that did not end fails here instead of hanging
    // the test.
    ASSERT_EQ(engine.world->evolver, nullptr);
    const modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    EXPECT_FALSE(dashboard.progressVisible());
    EXPECT_FALSE(dashboard.graphVisible());
    EXPECT_FALSE(dashboard.networkVisible());
    // One more frame with no evolver left; the finished generation must still be on record, with 0
    // as the best of no cars.
    engine.renderFrame();
    ASSERT_EQ(dashboard.recorder.history.generationCount(), 1);
    EXPECT_EQ(dashboard.recorder.history.columns().front().best, 0);

    click(modules::GUIElementIDs::STOP_BUTTON);
    startRun();
    EXPECT_EQ(dashboard.recorder.history.generationCount(), 0);
    EXPECT_TRUE(dashboard.graphVisible());
}

TEST(Dashboard, NeverShowsWithTheParameterWindowItCouldCover)
{
    NullEngine env(true, 1024, 768);
    ASSERT_TRUE(env.started);
    const modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    gui::IGUIElement* parameters = modules::windowPanel()->gui->layout.parameterWindow;
    // On the smallest screen the centred window reaches under the graph.
    ASSERT_TRUE(dashboard.layout.graph.overlaps(boxOf(parameters)));
    // The overlap above makes these checks count: window and dashboard must take turns, the window
    // before a run and after STOP, the dashboard during one.
    EXPECT_TRUE(parameters->isVisible());
    EXPECT_FALSE(dashboard.progressVisible());
    startRun();
    EXPECT_FALSE(parameters->isVisible());
    EXPECT_TRUE(dashboard.graphVisible());
    click(modules::GUIElementIDs::STOP_BUTTON);
    EXPECT_TRUE(parameters->isVisible());
    EXPECT_FALSE(dashboard.progressVisible());
}

TEST(Dashboard, PanelsKeepClearOfTheRunWindowsAndTheLogOnEveryScreen)
{
    const core::dimension2du screens[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {3840, 2160}};
    for (const core::dimension2du& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.Width << "x" << screen.Height);
        // The layout follows the window size, so each screen gets an engine of its own, shut down
        // at the end of the pass.
        NullEngine env(true, screen.Width, screen.Height);
        ASSERT_TRUE(env.started);
        const modules::MonitorLayout& layout = modules::windowPanel()->dashboard->layout;
        std::vector<Box> taken;
        // The casts give the braced list one element type, without which the loop could not deduce
        // it.
        for (gui::IGUIElement* window :
             {static_cast<gui::IGUIElement*>(modules::windowPanel()->gui->layout.cameraWindow),
              static_cast<gui::IGUIElement*>(modules::windowPanel()->gui->layout.runWindow),
              static_cast<gui::IGUIElement*>(modules::windowPanel()->gui->layout.fastModeWindow)})
            taken.push_back(boxOf(window));
        for (gui::IGUIStaticText* line : modules::windowPanel()->screenLog->lines)
            taken.push_back(boxOf(line));
        const Box whole{0, 0, static_cast<int>(screen.Width), static_cast<int>(screen.Height)};
        for (const Box& panel : {layout.progress, layout.graph, layout.network}) {
            EXPECT_TRUE(whole.holds(panel));
            for (const Box& other : taken)
                EXPECT_FALSE(panel.overlaps(other));
        }
        // One column takes two pixels of the graph's width, and an odd pixel is left over: 301
        // would give 150.
        EXPECT_EQ(modules::windowPanel()->dashboard->recorder.history.capacity(),
                  static_cast<size_t>(layout.graph.width() / 2));
    }
}

TEST(Dashboard, TextSizeFollowsTheScreenTheKeysAndTheOption)
{
    // An option beats the screen's own choice: 800x600 alone gives the smallest size, but 2 when 2
    // is asked for.
    struct Case {
        core::dimension2du screen;
        std::optional<int> option;
        int expected;
    } const cases[] = {
        {{800, 600}, std::nullopt, modules::TextSize::SMALLEST},
        {{1920, 1080}, std::nullopt, 1},
        {{1920, 1080}, modules::TextSize::LARGEST, modules::TextSize::LARGEST},
        {{800, 600}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.Width << "x" << c.screen.Height << " option "
                                        << c.option.value_or(-1));
        // Started by hand, because NullEngine has no way to pass a text size to maker(); hence the
        // shutDown() that ends the pass, which must come before the next startUp().
        modules::StartOptions options;
        options.driverType = video::EDT_NULL;
        options.windowSize = c.screen;
        options.fullscreen = false;
        options.makePanel = modules::WindowPanel::maker(c.option);
        ASSERT_TRUE(modules::engine.startUp(options));
        modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
        EXPECT_EQ(dashboard.textSize, c.expected);

        // Up to the largest and held there, down to the smallest and held,
        // then back to the screen's; the log says each.
        for (int press = 0; press <= modules::TextSize::COUNT; ++press)
            pressKey(modules::engine.device, KEY_PLUS, true);
        EXPECT_EQ(dashboard.textSize, modules::TextSize::LARGEST);
        EXPECT_EQ(modules::windowPanel()->screenLog->message(0).rfind(L"Text size huge", 0), 0u);
        const int largest = static_cast<int>(dashboard.font(dashboard.textSize)->getDimension(L"Ag").Height);
        // At a height of 1080 this asks for largest * 1000 >= 23760, which 24 pixels meet and 23
        // do not.
        if (c.screen.Height == 1080) {
            // Legible across a room: at least 2.2 % of the screen's height.
            EXPECT_GE(largest * 1000, 22 * static_cast<int>(c.screen.Height));
        }
        // The progress panel grows to hold its three rows.
        EXPECT_GE(dashboard.layout.progress.height(), 3 * largest + 12);
        EXPECT_GT(modules::windowPanel()->screenLog->lines[0]->getRelativePosition().getHeight(), largest);
        for (int press = 0; press <= modules::TextSize::COUNT; ++press)
            pressKey(modules::engine.device, KEY_MINUS, true);
        EXPECT_EQ(dashboard.textSize, modules::TextSize::SMALLEST);
        pressKey(modules::engine.device, KEY_KEY_0, true);
        // Ctrl+0 goes back to the screen's size, not to the option's: the last case began at 2 and
        // ends at the smallest.
        EXPECT_EQ(dashboard.textSize,
                  modules::TextSize::forScreen(static_cast<int>(c.screen.Width), static_cast<int>(c.screen.Height)));
        EXPECT_NE(modules::windowPanel()->screenLog->message(0).find(L"the screen's"), std::wstring::npos);
        modules::engine.shutDown();
    }
}
