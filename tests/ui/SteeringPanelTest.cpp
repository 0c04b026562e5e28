/*
 * Drives the steering panel by posting user events to the engine's device and reads back what a
 * user would see: box texts, button visibility, log messages and files in the data folder. The
 * fixture starts the engine, points the data folder at a temporary directory and shrinks the run
 * so that generations end soon. Tests move the world either by renderFrame, which obeys the pause,
 * or by finishGenerations, which updates the world directly. Runs are compared by copies of their
 * networks, so a run has to be started before its networks are read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "shell/Engine.h"
#include "ui/ScreenLog.h"
#include "ui/WindowPanel.h"
#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "support/FileBytes.h"
#include "support/UserInput.h"
#include "support/NullEngine.h"
#include "support/ScopedEnvironment.h"
#include "ui/Dashboard.h"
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
    // Declared first because members are built in this order: the panel pointer on the next line
    // is read from the running engine. Destruction goes the other way, so the engine outlives the
    // two environment settings.
    NullEngine env{true};
    modules::GUI* gui = modules::windowPanel()->gui;
    // The process number keeps test programs that run at the same time apart: process 4321 works
    // in velmora-steering-4321. Tests within one process share the path, which is why TearDown
    // removes it.
    fs::path dataHome = fs::temp_directory_path() / ("velmora-steering-" + std::to_string(getpid()));
    fs::path dataFolder = dataHome / "velmora";
    // Both variables are set so that the data folder lands under dataHome on either platform:
    // XDG_DATA_HOME is the one used on Linux, LOCALAPPDATA the one on Windows.
    ScopedEnvironment xdgDataHome{"XDG_DATA_HOME", dataHome.string().c_str()};
    ScopedEnvironment localAppData{"LOCALAPPDATA", dataHome.string().c_str()};

    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        ASSERT_EQ(gui->loadError, "");
        // A short generation keeps the loops in finishGenerations brief. The population size of 4
        // is relied on elsewhere: populationText writes four networks, and the seed box test
        // expects to find "4" again.
        gui->form.parameters.generationTime = 0.2f;
        gui->form.parameters.populationSize = 4;
        gui->updateGuiContents();
    }
    // Runs before the members are destroyed, so the engine is still up. Removing a folder that no
    // test step created is no error.
    void TearDown() override { fs::remove_all(dataHome); }

    // The second argument makes the search go down through the children, so elements inside
    // windows are found too. The result is null when no element has the id, which the load dialog
    // test uses to see that the window is gone.
    static gui::IGUIElement* element(s32 id)
    {
        return engine.guiEnvironment->getRootGUIElement()->getElementFromId(id, true);
    }
    static void post(const SEvent& event) { engine.device->postEventFromUser(event); }

    // Builds the event an element would send about itself. The caller is looked up at the moment
    // of posting, so the element has to exist by then; a dialog's button can be clicked only after
    // the dialog was opened.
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
        // Setting an edit box's text in code raises no event, so the panel would not notice it.
        // The event posted last is what makes it read the box.
        engine.guiEnvironment->setFocus(gui->layout.seedBox);
        gui->layout.seedBox->setText(text);
        guiEvent(gui::EGET_EDITBOX_ENTER, GUIElementIDs::SEED_BOX);
    }

    // Uses the element without a check, so the id must belong to an element that exists now.
    static std::wstring text(s32 id) { return element(id)->getText(); }
    // How the progress panel names the run's seed.
    static std::wstring named() { return modules::windowPanel()->dashboard->randomSource.c_str(); }
    // The log's messages, newest first, whole however many rows they take.
    static std::wstring logLine(int row) { return modules::windowPanel()->screenLog->message(row); }
    // Turns each char into one wide character without decoding, which is right for ASCII text such
    // as the log's messages and the temporary paths used here.
    static std::wstring wide(const std::string& narrow) { return std::wstring(narrow.begin(), narrow.end()); }
    // Gives -1 while the world has no evolver, so that "no run" differs from generation 0, the
    // first one of a new run.
    static int generation() { return engine.world->evolver ? engine.world->evolver->generation : -1; }
    // The count is the generation number to reach, not a number to add: finishGenerations(2) after
    // finishGenerations(1) runs one more. Needs a started run.
    static void finishGenerations(int count)
    {
        // Updates the world itself instead of rendering frames, so it gets on even while the run
        // is paused.
        while (generation() < count)
            engine.world->update(modules::TIME_STEP);
    }
    // The networks of the generation under way.
    static std::vector<std::vector<float>> networks()
    {
        // Holds copies of the numbers, so a result can still be compared after Stop has ended the
        // run it came from.
        std::vector<std::vector<float>> all;
        for (const modules::NeuralNetwork& network : engine.world->evolver->population)
            all.push_back(network.getData());
        return all;
    }

    // Takes the parameters from the panel's own form, so that a file made from this text fits what
    // the panel would start, until a test changes a box.
    std::string populationText(int generationNumber) const
    {
        modules::SavedPopulation population;
        population.parameters = gui->form.parameters;
        population.generation = generationNumber;
        // Four networks, to agree with the population size that SetUp put into the form.
        population.networks.assign(4, modules::SavedPopulation::emptyNetwork(population.parameters));
        std::ostringstream text;
        modules::PopulationFile::write(population, text);
        return text.str();
    }

    void writePopulation(const std::string& name, int generationNumber, fs::file_time_type modified)
    {
        fs::create_directories(dataFolder);
        // The temporary stream is closed at the end of this statement. The time has to be set
        // after that, since writing out the text would replace it with the present time.
        std::ofstream(dataFolder / name) << populationText(generationNumber);
        fs::last_write_time(dataFolder / name, modified);
    }

    // The population files Save population wrote.
    std::vector<fs::path> savedFiles() const
    {
        // Iterating over a missing folder throws, so this is called once something has been saved.
        // The prefix test leaves out last-run.txt, which Stop writes into the same folder.
        std::vector<fs::path> saved;
        for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder)) {
            if (entry.path().filename().string().rfind("population-", 0) == 0)
                saved.push_back(entry.path());
        }
        return saved;
    }
};

// Hundreds of cars' sensor lines cover the arena: the log says once how to hide them.
TEST_F(SteeringPanelTest, ARunOfHundredsOfCarsSaysThatLHidesTheSensorLines)
{
    // One size on either side of the limit of 300 used in the expectation below.
    for (int cars : {4, 301}) {
        SCOPED_TRACE(cars);
        gui->form.parameters.populationSize = cars;
        gui->form.write();
        click(GUIElementIDs::START_BUTTON);
        int hints = 0;
        // Looks through the five newest messages and adds 1 for each exact match, so a hint given
        // twice makes 2 and fails as surely as a missing one.
        for (int row = 0; row < 5; ++row)
            hints += logLine(row) ==
                     L"With " + std::to_wstring(cars) + L" cars the sensor lines cover the arena: L hides them.";
        EXPECT_EQ(hints, cars > 300 ? 1 : 0);
        click(GUIElementIDs::STOP_BUTTON);
    }
}

TEST_F(SteeringPanelTest, TheSeedBoxTakesWholeNumbersAndRefusesTheRestLikeAnyBox)
{
    // The rows depend on their order, because a refused text puts back the last accepted seed.
    // 4294967295 is the largest 32-bit number; 4294967296, -1 and 1.2.3 are refused after it, so
    // the box shows 4294967295 three more times. 1.5 is accepted and cut to 1. The row with 0
    // comes last and leaves the seed that the end of the test expects.
    const struct {
        const wchar_t* typed;
        const wchar_t* shown;
    } cases[] = {
        {L"17", L"17"},
        {L"4294967295", L"4294967295"},
        {L"4294967296", L"4294967295"},
        {L"-1", L"4294967295"},
        {L"1.2.3", L"4294967295"},
        {L"1.5", L"1"},
        {L"", L""},
        {L"abc", L""},
        {L"0", L"0"},
    };
    for (const auto& c : cases) {
        typeSeed(c.typed);
        EXPECT_EQ(text(GUIElementIDs::SEED_BOX), std::wstring(c.shown)) << "typed '" << c.typed << "'";
    }
    // A refused seed keeps every other box's edit out too.
    element(GUIElementIDs::POPULATION_SIZE_BOX)->setText(L"9");
    // Leaving the seed box makes the panel read its boxes together. As x is refused, the 9 typed
    // above is dropped and the form keeps the 4 from SetUp.
    typeSeed(L"x");
    EXPECT_EQ(gui->form.parameters.populationSize, 4);
    EXPECT_EQ(text(GUIElementIDs::POPULATION_SIZE_BOX), L"4");
    // Still the 0 accepted in the last row of the table, not a trace of the refused x.
    EXPECT_EQ(*gui->form.seed, 0u);
}

TEST_F(SteeringPanelTest, TheSameSeedBeginsTheSameRun)
{
    typeSeed(L"99");
    click(GUIElementIDs::START_BUTTON);
    finishGenerations(1);
    // Taken after one generation has ended, so equality covers the first networks, the driving and
    // the breeding of the next generation, not just the first random numbers.
    const auto first = networks();
    click(GUIElementIDs::STOP_BUTTON);
    // Start rather than Continue: the seed is still in the box, so the run is made again from its
    // beginning.
    click(GUIElementIDs::START_BUTTON);
    finishGenerations(1);
    EXPECT_EQ(networks(), first);
}

TEST_F(SteeringPanelTest, SpaceAndThePauseButtonHoldTheWorldAndThePeriodStepsOnce)
{
    click(GUIElementIDs::START_BUTTON);
    // Frames are rendered here instead of calling finishGenerations, because the pause holds the
    // world within a frame and a direct update would go past it.
    engine.renderFrame();
    const float started = engine.world->elapsedTime;
    // Both ways go through the same run, first by Space and then by the button, so the second pass
    // also shows that the first left nothing paused.
    for (bool button : {false, true}) {
        SCOPED_TRACE(button ? "button" : "Space");
        button ? click(GUIElementIDs::PAUSE_BUTTON) : key(KEY_SPACE);
        EXPECT_TRUE(engine.pause.paused());
        EXPECT_EQ(text(GUIElementIDs::PAUSE_BUTTON), L"Resume");
        const float paused = engine.world->elapsedTime;
        for (int frame = 0; frame < 3; ++frame)
            engine.renderFrame();
        // Compared exactly, since a held world must not have added even one step.
        EXPECT_EQ(engine.world->elapsedTime, paused);
        key(KEY_PERIOD);
        // Three frames for one press of the period: a single step in the sum below shows that the
        // request is used up by the first of them.
        for (int frame = 0; frame < 3; ++frame)
            engine.renderFrame();
        EXPECT_FLOAT_EQ(engine.world->elapsedTime, paused + modules::TIME_STEP);
        button ? click(GUIElementIDs::PAUSE_BUTTON) : key(KEY_SPACE);
        EXPECT_FALSE(engine.pause.paused());
        engine.renderFrame();
        // Two steps beyond the pause: one from the period, one from the frame rendered after
        // resuming.
        EXPECT_FLOAT_EQ(engine.world->elapsedTime, paused + 2 * modules::TIME_STEP);
    }
    EXPECT_GT(engine.world->elapsedTime, started);

    // No key acts while a box has the focus.
    engine.guiEnvironment->setFocus(gui->layout.seedBox);
    // The run is still going, so Space would pause it if the seed box did not have the focus.
    key(KEY_SPACE);
    EXPECT_FALSE(engine.pause.paused());
}

// What the paused line counts: the steps of the generation under way.
TEST_F(SteeringPanelTest, TheWorldCountsTheStepsOfEachGeneration)
{
    click(GUIElementIDs::START_BUTTON);
    // Paused before the first frame is rendered, so the count begins at 0 and goes up only with
    // the steps asked for by the period.
    key(KEY_SPACE);
    for (int step = 1; step <= 3; ++step) {
        key(KEY_PERIOD);
        engine.renderFrame();
        EXPECT_EQ(engine.world->generationSteps, step);
    }
    // Runs on in spite of the pause and stops at the update that changes the generation number,
    // when the new generation has taken no step yet.
    finishGenerations(1);
    EXPECT_EQ(engine.world->generationSteps, 0);
}

TEST_F(SteeringPanelTest, CtrlSSavesInFastModeAndWhilePaused)
{
    click(GUIElementIDs::START_BUTTON);
    click(GUIElementIDs::FAST_MODE_BUTTON);
    finishGenerations(1);
    key(KEY_KEY_S, true);
    key(KEY_SPACE);
    // A further generation ends between the two saves, so the second one has a different
    // population to write. The pause does not hold this loop, which updates the world directly.
    finishGenerations(2);
    key(KEY_KEY_S, true);
    EXPECT_EQ(savedFiles().size(), 2u);
}

TEST_F(SteeringPanelTest, ContinueGoesOnWithTheStoppedRunAndStartBeginsANewOne)
{
    EXPECT_FALSE(element(GUIElementIDs::CONTINUE_BUTTON)->isVisible());
    typeSeed(L"5");
    click(GUIElementIDs::START_BUTTON);
    // Stopped before any generation ended: Continue begins the same run again.
    const auto firstGeneration = networks();
    click(GUIElementIDs::STOP_BUTTON);
    // Stop writes last-run.txt from a finished generation, and there is none yet.
    EXPECT_FALSE(fs::exists(dataFolder / "last-run.txt"));
    EXPECT_TRUE(element(GUIElementIDs::CONTINUE_BUTTON)->isVisible());
    // Another seed in the box shows where Continue takes its run from: the networks below are
    // those of seed 5, not of seed 6.
    typeSeed(L"6");
    click(GUIElementIDs::CONTINUE_BUTTON);
    EXPECT_EQ(networks(), firstGeneration);

    finishGenerations(2);
    // Generations count from 0, so with two finished the third is under way, as number 2.
    const auto third = networks();
    // Goes a little way into the third generation, so that Stop falls in the middle of it.
    // Continue has to begin that generation again, which the elapsed time of exactly 0 shows
    // further down.
    for (int step = 0; step < 3; ++step)
        engine.world->update(modules::TIME_STEP);
    click(GUIElementIDs::STOP_BUTTON);
    modules::SavedPopulation kept;
    EXPECT_EQ(modules::PopulationFile::readFile((dataFolder / "last-run.txt").string(), kept), "");
    // The three steps taken since are not kept: the file holds the state at the start of
    // generation 2.
    EXPECT_EQ(kept.generation, 2);
    click(GUIElementIDs::CONTINUE_BUTTON);
    EXPECT_EQ(generation(), 2);
    EXPECT_EQ(networks(), third);
    EXPECT_EQ(engine.world->elapsedTime, 0.0f);
    click(GUIElementIDs::STOP_BUTTON);

    // With a stopped run at hand, Start still begins at generation 0 and takes the offer to
    // continue away.
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(generation(), 0);
    EXPECT_FALSE(element(GUIElementIDs::CONTINUE_BUTTON)->isVisible());
}

// Started without a seed, a run's seed is the only way to repeat it: Stop and
// Continue leave it in the Seed box, and the progress panel names it.
TEST_F(SteeringPanelTest, StopAndContinueLeaveTheRunsSeedInTheSeedBox)
{
    ASSERT_EQ(text(GUIElementIDs::SEED_BOX), L"");
    click(GUIElementIDs::START_BUTTON);
    ASSERT_EQ(named().rfind(L"seed ", 0), 0u) << named();
    // Drops the five characters of "seed ", so "seed 42" leaves "42", the form in which the Seed
    // box shows it.
    const std::wstring seed = named().substr(5);
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), seed);
    const auto firstGeneration = networks();
    finishGenerations(2);
    // One step into the next generation, so that Stop interrupts it instead of falling exactly on
    // its start.
    engine.world->update(modules::TIME_STEP);

    click(GUIElementIDs::STOP_BUTTON);
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), seed);
    // Continue goes on with the run's own seed, whatever the box says.
    typeSeed(L"6");
    click(GUIElementIDs::CONTINUE_BUTTON);
    EXPECT_EQ(named(), L"seed " + seed + L", continued from generation 2");
    // The 6 typed before Continue has been replaced by the seed of the run that goes on.
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), seed);
    click(GUIElementIDs::STOP_BUTTON);
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), seed);

    // Start repeats the run from its beginning.
    click(GUIElementIDs::START_BUTTON);
    // The message goes on after the colon, so only its beginning is compared.
    EXPECT_EQ(logLine(0).rfind(L"Evolution started with seed " + seed + L":", 0), 0u) << logLine(0);
    EXPECT_EQ(named(), L"seed " + seed);
    EXPECT_EQ(networks(), firstGeneration);

    // Stopped before a generation ended, Continue begins the run again.
    click(GUIElementIDs::STOP_BUTTON);
    click(GUIElementIDs::CONTINUE_BUTTON);
    // No generation had ended before this Stop, so the run is named as continued from generation
    // 0, not from the 2 of the earlier Stop.
    EXPECT_EQ(named(), L"seed " + seed + L", continued from generation 0");
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), seed);
}

// A population file holds no seed, only the random state its run had: a run
// that takes that state up is repeated by starting from the file again with
// the Seed box empty, as the box is left.
TEST_F(SteeringPanelTest, ARunFromAFilesRandomStateLeavesTheSeedBoxEmpty)
{
    typeSeed(L"12");
    click(GUIElementIDs::START_BUTTON);
    finishGenerations(1);
    key(KEY_KEY_S, true);
    click(GUIElementIDs::STOP_BUTTON);
    const std::vector<fs::path> saved = savedFiles();
    ASSERT_EQ(saved.size(), 1u);
    modules::SavedPopulation population;
    ASSERT_EQ(modules::PopulationFile::readFile(saved.front().string(), population), "");
    // Hands the file's contents to the panel directly, without going through the load dialog.
    gui->setStartingPopulation(population, saved.front().string());

    // Takes the first run's seed 12 out of the box, so that the next Start takes up the random
    // state from the file.
    typeSeed(L"");
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(named(), L"saved random state");
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), L"");
    // Read straight after Start, before the world moves. The second Start has to arrive at the
    // same networks, which shows that Stop leaves both the chosen file and its random state as
    // they were.
    const auto goneOn = networks();
    click(GUIElementIDs::STOP_BUTTON);
    EXPECT_EQ(text(GUIElementIDs::SEED_BOX), L"");
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(networks(), goneOn);
}

TEST_F(SteeringPanelTest, SaveFitnessHistoryWritesTheGraphsGenerationsAndSaysWhere)
{
    click(GUIElementIDs::START_BUTTON);
    // Asked for before a generation has ended: the answer is a message in the log.
    key(KEY_KEY_H, true);
    EXPECT_EQ(logLine(0), L"No generation has finished yet: there is no fitness history to save.");
    finishGenerations(2);
    enum class Way {
        KEY,
        BUTTON,
        KEY_AFTER_STOP
    };
    for (Way way : {Way::KEY, Way::BUTTON, Way::KEY_AFTER_STOP}) {
        SCOPED_TRACE(static_cast<int>(way));
        // The last pass saves without a run under way, so the history has to outlive Stop.
        if (way == Way::KEY_AFTER_STOP)
            click(GUIElementIDs::STOP_BUTTON);
        // Empties the place for each pass, so that exactly one file can be expected. It comes
        // after Stop, whose last-run.txt would otherwise be counted as well; saving has to create
        // the folder again.
        fs::remove_all(dataFolder);
        way == Way::BUTTON ? click(GUIElementIDs::SAVE_FITNESS_BUTTON) : key(KEY_KEY_H, true);
        // Ends the test here if the folder is missing, because the directory iterator on the next
        // line would throw.
        ASSERT_TRUE(fs::is_directory(dataFolder));
        const std::vector<fs::path> files(fs::directory_iterator(dataFolder), {});
        ASSERT_EQ(files.size(), 1u);
        const std::string name = files.front().filename().string();
        // The log is read newest first: the message with the folder is the newest, the one with
        // the file's name stands just before it.
        EXPECT_EQ(logLine(0), wide("Fitness history saved in " + dataFolder.string()));
        EXPECT_EQ(logLine(1), wide("as " + name));
        std::ifstream in(files.front());
        std::string line;
        std::vector<std::string> rows;
        while (std::getline(in, line))
            rows.push_back(line);
        // The heading and one row for each of the two finished generations. The rows number them
        // from 1, while generation() counts from 0.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0], "generation,best,mean,median,generations");
        EXPECT_EQ(rows[1].rfind("1,", 0), 0u) << rows[1];
        EXPECT_EQ(rows[2].rfind("2,", 0), 0u) << rows[2];
    }
}

// Until it finishes a generation of its own, a continued run saves and keeps
// what the stopped run would have.
TEST_F(SteeringPanelTest, AContinuedRunHasTheStoppedRunsLastFinishedGeneration)
{
    click(GUIElementIDs::START_BUTTON);
    finishGenerations(2);
    // One step into the third generation, which must not show in what is kept.
    engine.world->update(modules::TIME_STEP);
    click(GUIElementIDs::STOP_BUTTON);
    const fs::path lastRun = dataFolder / "last-run.txt";
    const filebytes::Bytes kept = filebytes::readFile(lastRun.string());
    ASSERT_FALSE(kept.empty());

    click(GUIElementIDs::CONTINUE_BUTTON);
    // Pressed before the continued run has taken a step, so the one finished generation it can
    // save is the stopped run's. The bytes must equal those of last-run.txt.
    key(KEY_KEY_S, true);
    const std::vector<fs::path> saved = savedFiles();
    ASSERT_EQ(saved.size(), 1u) << "Ctrl+S after Continue saved nothing";
    EXPECT_EQ(filebytes::readFile(saved.front().string()), kept);
    // Without this the file from the first Stop would still be there, and the comparison below
    // would pass even if the second Stop wrote nothing.
    fs::remove(lastRun);
    click(GUIElementIDs::STOP_BUTTON);
    EXPECT_EQ(logLine(0), wide("Generation 2 kept in " + lastRun.string()));
    EXPECT_EQ(filebytes::readFile(lastRun.string()), kept);
}

#ifndef _WIN32
// A pipe would hold the window up until something read it, and a device
// keeps nothing: neither can keep the run.
TEST_F(SteeringPanelTest, StopKeepsTheRunOnlyInARegularFile)
{
    const fs::path lastRun = dataFolder / "last-run.txt";
    // Made in advance, as neither the pipe nor the link can be created in a missing folder.
    fs::create_directories(dataFolder);
    const struct {
        const char* what;
        // Where last-run.txt leads; none: it is a pipe itself.
        fs::path linkTarget;
    } cases[] = {
        {"a pipe", fs::path()},
        {"a link to a device", "/dev/null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the pipe or the link left by the pass before, not what a link leads to. On the
        // first pass there is nothing to remove, which is no error.
        fs::remove(lastRun);
        // Stays -1 in the case of the link, where nothing has to be closed.
        int reader = -1;
        if (c.linkTarget.empty()) {
            ASSERT_EQ(mkfifo(lastRun.c_str(), 0600), 0);
            // A reader that waits for nothing, so that a pipe opened all the
            // same answers at once instead of hanging the test.
            reader = ::open(lastRun.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
        } else {
            fs::create_symlink(c.linkTarget, lastRun);
        }
        click(GUIElementIDs::START_BUTTON);
        // A finished generation is needed, since without one Stop has nothing to keep and would
        // not try the file.
        finishGenerations(1);
        click(GUIElementIDs::STOP_BUTTON);
        if (reader >= 0)
            ::close(reader);
        const std::wstring said = logLine(0);
        EXPECT_EQ(said.rfind(wide("The last run was not kept in " + lastRun.string() + ": "), 0), 0u) << said;
        EXPECT_NE(said.find(L"not a regular file"), std::wstring::npos) << said;
        EXPECT_NE(said.find(L"remove it"), std::wstring::npos) << said;
        // Looks at the entry itself without following a link, to show that Stop neither replaced
        // nor removed it.
        EXPECT_EQ(fs::symlink_status(lastRun).type(),
                  c.linkTarget.empty() ? fs::file_type::fifo : fs::file_type::symlink);
    }
}
#endif

TEST_F(SteeringPanelTest, PopulationFilesAreListedNewestFirstWithTheirGeneration)
{
    // One reference time for the files, so that the gaps between them are exact and the two of an
    // hour ago truly tie.
    const fs::file_time_type now = fs::file_time_type::clock::now();
    // Written in another order than the one expected, so the list's order must come from the
    // times, and for the two equal ones from the names.
    writePopulation("old.txt", 3, now - std::chrono::hours(2));
    writePopulation("new.txt", 9, now - std::chrono::minutes(1));
    writePopulation("b-same.txt", 5, now - std::chrono::hours(1));
    writePopulation("a-same.txt", 4, now - std::chrono::hours(1));
    // Two files to be left out: one is a .txt without a population in it, the other begins like a
    // population file but is no .txt.
    std::ofstream(dataFolder / "notes.txt") << "not a population\n";
    std::ofstream(dataFolder / "other.csv") << "velmora-population 1\n";
    // Only a bounded header is read: a first line longer than that is no
    // population file's, whatever follows it.
    std::string longFirstLine = populationText(6);
    // Puts 3 << 20 spaces, which is 3145728, in front of the first line break. The words of the
    // header stay as they were; just the length of the line changes.
    longFirstLine.insert(longFirstLine.find('\n'), std::string(3 << 20, ' '));
    std::ofstream(dataFolder / "long.txt") << longFirstLine;

    const std::vector<modules::PopulationList::Entry> entries = modules::PopulationList::scan(dataFolder.string());
    std::string order;
    for (const auto& entry : entries)
        order += entry.name + ":" + std::to_string(entry.generation) + " ";
    EXPECT_EQ(order, "new.txt:9 a-same.txt:4 b-same.txt:5 old.txt:3 ");
    EXPECT_EQ(modules::PopulationList::describe(entries[0]).rfind("new.txt  (generation 9, ", 0), 0u);
    // A missing folder gives an empty list instead of an error.
    EXPECT_TRUE(modules::PopulationList::scan((dataHome / "missing").string()).empty());
}

TEST(PopulationList, ShowsANameOnOneLineInTheCharactersOfTheFont)
{
    // Control characters become escapes: a line break turns into a backslash and an n, 0x1B into
    // \x1B with capital digits, while a backslash in the name stays single. In the last row the
    // bracket is kept, as it is no continuation of the byte before it, which alone gets a mark.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"plain name-1.txt", "plain name-1.txt"},
        {"back\\slash", "back\\slash"},
        {"two\nlines.txt", "two\\nlines.txt"},
        {"tab\tand\rreturn", "tab\\tand\\rreturn"},
        {"\x01\x1b\x7f", "\\x01\\x1B\\x7F"},
        // One mark for each character, whatever its length in UTF-8.
        {"caf\xc3\xa9.txt", "caf?.txt"},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "? ?"},
        // Bytes that are no UTF-8: one mark each.
        {"\xff\xfe", "??"},
        {"cut \xe2\x82", "cut ??"},
        {"\xc3(", "?("},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modules::PopulationList::shownName(c.name), c.shown) << c.shown;
}

#ifndef _WIN32
// Such names cannot be made on Windows.
TEST_F(SteeringPanelTest, AFileWithAnOddNameIsListedOnOneLineAndLoads)
{
    // Has both oddities at once: a character of two bytes, shown as one mark, and a line break,
    // shown as an escape.
    const std::string name = "caf\xc3\xa9\nrun.txt";
    writePopulation(name, 7, fs::file_time_type::clock::now());
    const std::vector<modules::PopulationList::Entry> entries = modules::PopulationList::scan(dataFolder.string());
    ASSERT_EQ(entries.size(), 1u);
    const std::string row = modules::PopulationList::describe(entries[0]);
    EXPECT_EQ(row.rfind("caf?\\nrun.txt  (generation 7, ", 0), 0u) << row;

    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    // The one file in the list is taken without choosing a row. It loads only if the dialog opens
    // it by its real name rather than by the one shown.
    click(LoadDialog::LOAD_BUTTON_ID);
    ASSERT_TRUE(element(GUIElementIDs::NEW_POPULATION_BUTTON)->isVisible()) << "the file was not loaded";
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(generation(), 7);
}
#endif

TEST_F(SteeringPanelTest, LoadPopulationTakesAFileFromTheListOrSaysWhyNot)
{
    const fs::file_time_type now = fs::file_time_type::clock::now();
    writePopulation("good.txt", 7, now - std::chrono::hours(1));
    writePopulation("broken.txt", 8, now);
    // Cuts off the last ten bytes, so the header still gets the file into the list while reading
    // it whole fails. The change also renews its time, which keeps it ahead of good.txt, an hour
    // old.
    fs::resize_file(dataFolder / "broken.txt", fs::file_size(dataFolder / "broken.txt") - 10);

    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    ASSERT_NE(element(LoadDialog::WINDOW_ID), nullptr);
    // The newest, broken file is chosen first.
    click(LoadDialog::LOAD_BUTTON_ID);
    // The dialog closes on a refusal too, so the reason has to be told in the panel and the log.
    EXPECT_EQ(element(LoadDialog::WINDOW_ID), nullptr);
    // The log has the whole path; the panel names the file, and the reason follows.
    EXPECT_EQ(logLine(0).rfind(L"Not loaded: " + std::wstring((dataFolder / "broken.txt").wstring()) + L":", 0), 0u)
        << logLine(0);
    const std::wstring refusal = text(GUIElementIDs::PLAN_TEXT);
    EXPECT_EQ(refusal.rfind(L"Not loaded: broken.txt", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(L"Start: a new population"), std::wstring::npos) << refusal;
    EXPECT_FALSE(element(GUIElementIDs::NEW_POPULATION_BUTTON)->isVisible());

    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    // Rows count from 0 and the newest file comes first: broken.txt is row 0, good.txt row 1.
    static_cast<gui::IGUIListBox*>(element(LoadDialog::LIST_ID))->setSelected(1);
    click(LoadDialog::LOAD_BUTTON_ID);
    EXPECT_EQ(text(GUIElementIDs::PLAN_TEXT), L"Start: continues good.txt from generation 7");
    EXPECT_TRUE(element(GUIElementIDs::NEW_POPULATION_BUTTON)->isVisible());

    // A refusal after a load keeps what Start will do in sight.
    click(GUIElementIDs::LOAD_POPULATION_BUTTON);
    // The newly opened dialog starts at its first row again, which is the broken file.
    click(LoadDialog::LOAD_BUTTON_ID);
    const std::wstring afterLoad = text(GUIElementIDs::PLAN_TEXT);
    EXPECT_EQ(afterLoad.rfind(L"Not loaded: broken.txt", 0), 0u) << afterLoad;
    const std::wstring plan = L"Start: continues good.txt from generation 7";
    // Compares the end of the text: as many characters as the plan has, counted from the back.
    EXPECT_EQ(afterLoad.substr(afterLoad.size() - plan.size()), plan) << afterLoad;
    EXPECT_TRUE(element(GUIElementIDs::NEW_POPULATION_BUTTON)->isVisible());
    // The file was written with the form's 4 hidden neurons, so 9 no longer fits it. The event on
    // the next line makes the panel read the box.
    element(GUIElementIDs::HIDDEN_NEURON_COUNT_BOX)->setText(L"9");
    guiEvent(gui::EGET_EDITBOX_ENTER, GUIElementIDs::HIDDEN_NEURON_COUNT_BOX);
    // Broken into the plan's rows.
    EXPECT_EQ(text(GUIElementIDs::PLAN_TEXT), L"Hidden neurons must be 4 to continue\ngood.txt");

    // Lets go of good.txt, and with it the demand for 4 hidden neurons. Start then begins at
    // generation 0, not at the file's 7.
    click(GUIElementIDs::NEW_POPULATION_BUTTON);
    EXPECT_EQ(text(GUIElementIDs::PLAN_TEXT), L"Start: a new population");
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(generation(), 0);
}

} // namespace
