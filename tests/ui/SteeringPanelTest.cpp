#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/Engine.h"
#include "app/RandomState.h"
#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "support/KeyPress.h"
#include "support/NullEngine.h"
#include "support/ScopedEnvironment.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "ui/LoadDialog.h"
#include "ui/PopulationList.h"
#include "world/World.h"

using namespace irr;
using modules::engine;
using modules::GUIElementIDs;
using modules::LoadDialog;
namespace fs = std::filesystem;

namespace {

// Seed, pause, keep and load, driven through the panel loaded from the real
// media as the engine delivers the user's input.
class SteeringPanelTest : public ::testing::Test {
protected:
    NullEngine env{true};
    modules::GUI* gui = engine.gui;
    fs::path dataHome = fs::temp_directory_path() / ("velmora-steering-" + std::to_string(getpid()));
    fs::path dataFolder = dataHome / "velmora";
    ScopedEnvironment xdgDataHome{"XDG_DATA_HOME", dataHome.string().c_str()};
    ScopedEnvironment localAppData{"LOCALAPPDATA", dataHome.string().c_str()};

    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        ASSERT_EQ(gui->loadError, "");
        gui->parameters.generationTime = 0.2f;
        gui->parameters.populationSize = 4;
        gui->updateGuiContents();
    }
    void TearDown() override { fs::remove_all(dataHome); }

    static gui::IGUIElement* element(s32 id) { return engine.guiEnvironment->getRootGUIElement()->getElementFromId(id, true); }
    static void post(const SEvent& event) { engine.device->postEventFromUser(event); }

    static void guiEvent(gui::EGUI_EVENT_TYPE type, s32 id)
    {
        SEvent event;
        event.EventType = EET_GUI_EVENT;
        event.GUIEvent.Caller = element(id);
        event.GUIEvent.Element = nullptr;
        event.GUIEvent.EventType = type;
        post(event);
    }
    static void click(s32 id) { guiEvent(gui::EGET_BUTTON_CLICKED, id); }

    static void key(EKEY_CODE code, bool control = false) { pressKey(engine.device, code, control); }

    // Types into the seed box and leaves it, as a click elsewhere would.
    void typeSeed(const wchar_t* text)
    {
        engine.guiEnvironment->setFocus(gui->seedBox);
        gui->seedBox->setText(text);
        guiEvent(gui::EGET_EDITBOX_ENTER, GUIElementIDs::SEED_BOX);
    }

    static std::wstring text(s32 id) { return element(id)->getText(); }
    static int generation() { return engine.world->evolver ? engine.world->evolver->generation : -1; }
    static void finishGenerations(int count)
    {
        while (generation() < count)
            engine.world->update(modules::TIME_STEP);
    }
    // The networks of the generation under way.
    static std::vector<std::vector<float>> networks()
    {
        std::vector<std::vector<float>> all;
        for (const modules::NeuralNetwork& network : engine.world->evolver->population)
            all.push_back(network.getData());
        return all;
    }

    void writePopulation(const std::string& name, int generationNumber, fs::file_time_type modified)
    {
        modules::SavedPopulation population;
        population.parameters = gui->parameters;
        population.generation = generationNumber;
        population.networks.assign(4, modules::SavedPopulation::emptyNetwork(population.parameters));
        fs::create_directories(dataFolder);
        std::ofstream out(dataFolder / name);
        modules::PopulationFile::write(population, out);
        out.close();
        fs::last_write_time(dataFolder / name, modified);
    }
};

TEST_F(SteeringPanelTest, TheSeedBoxTakesWholeNumbersAndRefusesTheRestLikeAnyBox)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"17", L"17"}, {L"4294967295", L"4294967295"}, {L"4294967296", L"4294967295"},
        {L"-1", L"4294967295"}, {L"1.2.3", L"4294967295"}, {L"1.5", L"1"}, {L"", L""}, {L"abc", L""}, {L"0", L"0"},
    };
    for (const auto& c : cases) {
        typeSeed(c.typed);
        EXPECT_EQ(text(GUIElementIDs::SEED_BOX), std::wstring(c.shown)) << "typed '" << c.typed << "'";
    }
    // A refused seed keeps every other box's edit out too.
    element(GUIElementIDs::POPULATION_SIZE_BOX)->setText(L"9");
    typeSeed(L"x");
    EXPECT_EQ(gui->parameters.populationSize, 4);
    EXPECT_EQ(text(GUIElementIDs::POPULATION_SIZE_BOX), L"4");
    EXPECT_EQ(*gui->seed, 0u);
}

TEST_F(SteeringPanelTest, TheSameSeedBeginsTheSameRun)
{
    typeSeed(L"99");
    click(GUIElementIDs::START_BUTTON);
    finishGenerations(1);
    const auto first = networks();
    click(GUIElementIDs::STOP_BUTTON);
    click(GUIElementIDs::START_BUTTON);
    finishGenerations(1);
    EXPECT_EQ(networks(), first);
}

TEST_F(SteeringPanelTest, SpaceAndThePauseButtonHoldTheWorldAndThePeriodStepsOnce)
{
    click(GUIElementIDs::START_BUTTON);
    engine.renderFrame();
    const float started = engine.world->elapsedTime;
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "button" : "Space");
        button ? click(GUIElementIDs::PAUSE_BUTTON) : key(KEY_SPACE);
        EXPECT_TRUE(engine.pause.paused());
        EXPECT_EQ(text(GUIElementIDs::PAUSE_BUTTON), L"Resume");
        const float paused = engine.world->elapsedTime;
        for (int frame = 0; frame < 3; ++frame)
            engine.renderFrame();
        EXPECT_EQ(engine.world->elapsedTime, paused);
        key(KEY_PERIOD);
        for (int frame = 0; frame < 3; ++frame)
            engine.renderFrame();
        EXPECT_FLOAT_EQ(engine.world->elapsedTime, paused + modules::TIME_STEP);
        button ? click(GUIElementIDs::PAUSE_BUTTON) : key(KEY_SPACE);
        EXPECT_FALSE(engine.pause.paused());
        engine.renderFrame();
        EXPECT_FLOAT_EQ(engine.world->elapsedTime, paused + 2 * modules::TIME_STEP);
    }
    EXPECT_GT(engine.world->elapsedTime, started);

    // No key acts while a box has the focus.
    engine.guiEnvironment->setFocus(gui->seedBox);
    key(KEY_SPACE);
    EXPECT_FALSE(engine.pause.paused());
}

TEST_F(SteeringPanelTest, CtrlSSavesInFastModeAndWhilePaused)
{
    click(GUIElementIDs::START_BUTTON);
    click(GUIElementIDs::FAST_MODE_BUTTON);
    finishGenerations(1);
    key(KEY_KEY_S, true);
    key(KEY_SPACE);
    finishGenerations(2);
    key(KEY_KEY_S, true);
    int saved = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder))
        saved += entry.path().filename().string().rfind("population-", 0) == 0;
    EXPECT_EQ(saved, 2);
}

TEST_F(SteeringPanelTest, ContinueGoesOnWithTheStoppedRunAndStartBeginsANewOne)
{
    EXPECT_FALSE(element(GUIElementIDs::CONTINUE_BUTTON)->isVisible());
    typeSeed(L"5");
    click(GUIElementIDs::START_BUTTON);
    // Stopped before any generation ended: Continue begins the same run again.
    const auto firstGeneration = networks();
    click(GUIElementIDs::STOP_BUTTON);
    EXPECT_FALSE(fs::exists(dataFolder / "last-run.txt"));
    EXPECT_TRUE(element(GUIElementIDs::CONTINUE_BUTTON)->isVisible());
    typeSeed(L"6");
    click(GUIElementIDs::CONTINUE_BUTTON);
    EXPECT_EQ(networks(), firstGeneration);

    finishGenerations(2);
    const auto third = networks();
    for (int step = 0; step < 3; ++step)
        engine.world->update(modules::TIME_STEP);
    click(GUIElementIDs::STOP_BUTTON);
    modules::SavedPopulation kept;
    EXPECT_EQ(modules::PopulationFile::readFile((dataFolder / "last-run.txt").string(), kept), "");
    EXPECT_EQ(kept.generation, 2);
    click(GUIElementIDs::CONTINUE_BUTTON);
    EXPECT_EQ(generation(), 2);
    // Breeding draws from the generator, whose state not every system can give.
    std::string kind;
    std::vector<unsigned char> state;
    std::string unavailable;
    if (modules::RandomState::capture(kind, state, unavailable))
        EXPECT_EQ(networks(), third);
    EXPECT_EQ(engine.world->elapsedTime, 0.0f);
    click(GUIElementIDs::STOP_BUTTON);

    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(generation(), 0);
    EXPECT_FALSE(element(GUIElementIDs::CONTINUE_BUTTON)->isVisible());
}

TEST_F(SteeringPanelTest, PopulationFilesAreListedNewestFirstWithTheirGeneration)
{
    const fs::file_time_type now = fs::file_time_type::clock::now();
    writePopulation("old.txt", 3, now - std::chrono::hours(2));
    writePopulation("new.txt", 9, now - std::chrono::minutes(1));
    writePopulation("b-same.txt", 5, now - std::chrono::hours(1));
    writePopulation("a-same.txt", 4, now - std::chrono::hours(1));
    std::ofstream(dataFolder / "notes.txt") << "not a population\n";
    std::ofstream(dataFolder / "other.csv") << "velmora-population 1\n";

    const std::vector<modules::PopulationList::Entry> entries = modules::PopulationList::scan(dataFolder.string());
    std::string order;
    for (const auto& entry : entries)
        order += entry.name + ":" + std::to_string(entry.generation) + " ";
    EXPECT_EQ(order, "new.txt:9 a-same.txt:4 b-same.txt:5 old.txt:3 ");
    EXPECT_EQ(modules::PopulationList::describe(entries[0]).rfind("new.txt  (generation 9, ", 0), 0u);
    EXPECT_TRUE(modules::PopulationList::scan((dataHome / "missing").string()).empty());
}

TEST_F(SteeringPanelTest, LoadPopulationTakesAFileFromTheListOrSaysWhyNot)
{
    const fs::file_time_type now = fs::file_time_type::clock::now();
    writePopulation("good.txt", 7, now - std::chrono::hours(1));
    writePopulation("broken.txt", 8, now);
    fs::resize_file(dataFolder / "broken.txt", fs::file_size(dataFolder / "broken.txt") - 10);

    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    ASSERT_NE(element(LoadDialog::WINDOW_ID), nullptr);
    // The newest, broken file is chosen first.
    click(LoadDialog::LOAD_BUTTON_ID);
    EXPECT_EQ(element(LoadDialog::WINDOW_ID), nullptr);
    const std::wstring refusal = text(GUIElementIDs::PLAN_TEXT);
    EXPECT_EQ(refusal.rfind(L"Not loaded: " + std::wstring((dataFolder / "broken.txt").wstring()), 0), 0u) << refusal;
    EXPECT_FALSE(element(GUIElementIDs::NEW_POPULATION_BUTTON)->isVisible());

    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    static_cast<gui::IGUIListBox*>(element(LoadDialog::LIST_ID))->setSelected(1);
    click(LoadDialog::LOAD_BUTTON_ID);
    EXPECT_EQ(text(GUIElementIDs::PLAN_TEXT), L"Start: continues good.txt from generation 7");
    EXPECT_TRUE(element(GUIElementIDs::NEW_POPULATION_BUTTON)->isVisible());
    element(GUIElementIDs::HIDDEN_NEURON_COUNT_BOX)->setText(L"9");
    guiEvent(gui::EGET_EDITBOX_ENTER, GUIElementIDs::HIDDEN_NEURON_COUNT_BOX);
    EXPECT_EQ(text(GUIElementIDs::PLAN_TEXT), L"Hidden neurons must be 4 to continue good.txt");

    click(GUIElementIDs::NEW_POPULATION_BUTTON);
    EXPECT_EQ(text(GUIElementIDs::PLAN_TEXT), L"Start: a new population");
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(generation(), 0);
}

} // namespace
