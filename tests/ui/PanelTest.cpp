/*
 * Plays a user at the panel: clicks, keys and GUI events are posted to the device, and the tests
 * then read the boxes, the stored parameters, the log, the camera and the world. The PanelTest
 * fixture starts an engine with the real media for each test and borrows its panel. A test usually
 * begins idle, starts a run with the Start button and may go on to fast mode, and expectState
 * checks that windows, engine and world agree on the state. Typed text counts as stored once it
 * reaches form.parameters, so texts and parameters are checked apart. Whatever Stop or Save writes
 * goes into a temporary data folder that is removed after the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "ui/ScreenLog.h"
#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "evolution/SavedPopulation.h"
#include "support/NullEngine.h"
#include "support/ScopedEnvironment.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/GUIElementIDs.h"
#include "world/GenerationObserver.h"
#include "world/ItemManager.h"
#include "world/World.h"

using namespace irr;
using modules::engine;
using modules::GUI;
using modules::GUIElementIDs;

namespace {

// Widens char by char without decoding, so the text has to be ASCII.
std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The states a user can bring the panel into. expectState spells out what each one means for the
// windows, the fast mode flag and the evolver.
enum class PanelState {
    Idle,
    Running,
    RunningFast
};

const char* stateName(PanelState state)
{
    switch (state) {
    case PanelState::Idle: return "idle";
    case PanelState::Running: return "running";
    default: return "running fast";
    }
}

// Drives the program's panel, loaded from the real media, the way the engine
// delivers a user's input.
class PanelTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so the engine has to stand first:
    // the next line already asks for the panel it creates.
    NullEngine env{true};
    // Borrowed, not deleted here. It shares its name with the namespace irr::gui, but gui:: still
    // finds the namespace, because the lookup before :: passes over variables.
    GUI* gui = modules::windowPanel()->gui;
    // Stop and Escape keep the run there.
    std::filesystem::path dataHome =
        std::filesystem::temp_directory_path() / ("velmora-data-" + std::to_string(getpid()));
    // Each system's variable for the user's data; the other system ignores it.
    ScopedEnvironment xdgDataHome{"XDG_DATA_HOME", dataHome.string().c_str()};
    ScopedEnvironment localAppData{"LOCALAPPDATA", dataHome.string().c_str()};

    // The folder's name holds just the process id, so all tests of one process share the path. A
    // folder left behind would show up in the next test, and one of them checks that no folder
    // exists yet. Googletest calls this even when SetUp has failed.
    void TearDown() override { std::filesystem::remove_all(dataHome); }

    // A fatal failure here keeps the test body from running, so the tests can use the panel and
    // its layout without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        ASSERT_NE(gui, nullptr);
        ASSERT_EQ(gui->loadError, "");
    }

    static gui::IGUIElement* element(s32 id) { return GUIElementIDs::getElementFromID(id, nullptr); }

    // The device offers the event first to its event receiver, then to the GUI environment, then
    // to the scene. The result is true if one of them absorbed it.
    static bool post(const SEvent& event) { return engine.device->postEventFromUser(event); }

    // An SEvent does not initialise its fields, so the ones the receivers may look at are all set
    // here. ButtonStates tells which buttons are down after the event: the left one after a press,
    // none after a move or a release.
    static void mouse(EMOUSE_INPUT_EVENT kind, const core::position2di& at)
    {
        SEvent event;
        event.EventType = EET_MOUSE_INPUT_EVENT;
        event.MouseInput.Event = kind;
        event.MouseInput.X = at.X;
        event.MouseInput.Y = at.Y;
        event.MouseInput.Wheel = 0;
        event.MouseInput.Shift = false;
        event.MouseInput.Control = false;
        event.MouseInput.ButtonStates = kind == EMIE_LMOUSE_PRESSED_DOWN ? EMBSM_LEFT : 0;
        post(event);
    }

    // An Irrlicht button reports its click on the release, and only if the press came to it
    // before, so the order of the three events matters.
    static void clickAt(const core::position2di& at)
    {
        mouse(EMIE_MOUSE_MOVED, at);
        mouse(EMIE_LMOUSE_PRESSED_DOWN, at);
        mouse(EMIE_LMOUSE_LEFT_UP, at);
    }

    // The click goes to a place on the screen, not to the element: whatever is visible on top at
    // that point gets it. A hidden button is therefore not reached this way, and tests that want
    // its event use postGuiEvent.
    static void click(s32 id) { clickAt(element(id)->getAbsolutePosition().getCenter()); }

    static SEvent keyEvent(EKEY_CODE key, wchar_t character, bool pressed)
    {
        SEvent event;
        event.EventType = EET_KEY_INPUT_EVENT;
        event.KeyInput.Key = key;
        event.KeyInput.Char = character;
        event.KeyInput.PressedDown = pressed;
        event.KeyInput.Shift = false;
        event.KeyInput.Control = false;
        return event;
    }

    // Sends the press and the release, so a handler that acted on both would act twice for one
    // tap.
    static void tap(EKEY_CODE key, wchar_t character = 0)
    {
        post(keyEvent(key, character, true));
        post(keyEvent(key, character, false));
    }

    // Gives the box the focus, as a click or Tab would, types and presses Enter.
    static void enter(s32 boxId, const wchar_t* text)
    {
        // Taking the focus empties a visible edit box, so the text typed next replaces the old
        // one. A box that already has the focus is not emptied, since nothing changes hands.
        engine.guiEnvironment->setFocus(element(boxId));
        for (const wchar_t* c = text; *c; ++c) {
            // The digit keys have consecutive codes, so L'7' becomes KEY_KEY_0 + 7, which is
            // KEY_KEY_7. Characters without a case of their own, such as the e in 1e3, all go out
            // as KEY_KEY_X; the edit box inserts the character and not the key.
            const EKEY_CODE key = *c >= L'0' && *c <= L'9' ? static_cast<EKEY_CODE>(KEY_KEY_0 + (*c - L'0'))
                                  : *c == L'.'             ? KEY_PERIOD
                                  : *c == L'-'             ? KEY_MINUS
                                                           : KEY_KEY_X;
            tap(key, *c);
        }
        tap(KEY_RETURN, L'\r');
    }

    // Posts the event an element would send, without going through the element. This reaches the
    // panel's handling even where a real click could not, as with a hidden button.
    static void postGuiEvent(gui::EGUI_EVENT_TYPE type, gui::IGUIElement* caller)
    {
        SEvent event;
        event.EventType = EET_GUI_EVENT;
        event.GUIEvent.Caller = caller;
        event.GUIEvent.Element = nullptr;
        event.GUIEvent.EventType = type;
        post(event);
    }

    static std::wstring text(s32 id) { return element(id)->getText(); }

    // The log's messages, newest first, whole however many rows they take.
    static std::wstring logLine(int row) { return modules::windowPanel()->screenLog->message(row); }

    // For messages that end in something a test cannot know beforehand, such as the seed. A
    // message shorter than start compares as different, so an empty row does not match.
    static bool logLineStarts(int row, const std::wstring& start)
    {
        return logLine(row).compare(0, start.size(), start) == 0;
    }

    // Checks the whole state at once: idle shows the parameter window alone, a run shows the
    // camera and run windows, fast mode just its own window. The evolver exists exactly while
    // there is a run. These are EXPECTs, so one failure lists every part that disagrees, with the
    // state's name in the trace.
    void expectState(PanelState state)
    {
        SCOPED_TRACE(stateName(state));
        EXPECT_EQ(gui->layout.parameterWindow->isVisible(), state == PanelState::Idle);
        EXPECT_EQ(gui->layout.cameraWindow->isVisible(), state == PanelState::Running);
        EXPECT_EQ(gui->layout.runWindow->isVisible(), state == PanelState::Running);
        EXPECT_EQ(gui->layout.fastModeWindow->isVisible(), state == PanelState::RunningFast);
        EXPECT_EQ(engine.fastMode, state == PanelState::RunningFast);
        EXPECT_EQ(engine.world->evolver != nullptr, state != PanelState::Idle);
    }

    // Has to be called on an idle panel. Fast mode is reached through a normal run, because its
    // button lies in the run window, which is hidden until Start.
    void enterState(PanelState state)
    {
        if (state != PanelState::Idle)
            click(GUIElementIDs::START_BUTTON);
        if (state == PanelState::RunningFast)
            click(GUIElementIDs::FAST_MODE_BUTTON);
        expectState(state);
    }

    // ID 106 is the combo box and is checked by its selection. The others are edit boxes, where a
    // fractional parameter keeps at least one decimal, as in 20.0, and a whole number has none.
    void expectDefaultTexts()
    {
        EXPECT_EQ(text(102), L"20.0");
        EXPECT_EQ(text(103), L"60");
        EXPECT_EQ(text(104), L"20");
        EXPECT_EQ(text(105), L"2");
        EXPECT_EQ(gui->layout.selectorBox->getSelected(), 0);
        EXPECT_EQ(text(107), L"0.8");
        EXPECT_EQ(text(108), L"0.05");
        EXPECT_EQ(text(109), L"10.0");
        EXPECT_EQ(text(110), L"4");
        EXPECT_EQ(text(111), L"1.0");
    }

    // Checks the stored values, which may differ from the texts: a box can hold something not yet
    // stored, or a rounded form of the stored number.
    void expectDefaultParameters()
    {
        EXPECT_FLOAT_EQ(gui->form.parameters.generationTime, 20.0f);
        EXPECT_EQ(gui->form.parameters.itemCount, 60);
        EXPECT_EQ(gui->form.parameters.populationSize, 20);
        EXPECT_EQ(gui->form.parameters.eliteCount, 2);
        EXPECT_EQ(gui->form.parameters.selectorType, 0);
        EXPECT_FLOAT_EQ(gui->form.parameters.crossoverRate, 0.8f);
        EXPECT_FLOAT_EQ(gui->form.parameters.mutationRate, 0.05f);
        EXPECT_FLOAT_EQ(gui->form.parameters.mutationMagnitude, 10.0f);
        EXPECT_EQ(gui->form.parameters.hiddenNeuronCount, 4);
        EXPECT_FLOAT_EQ(gui->form.parameters.weightRange, 1.0f);
    }
};

// 106 is left out, since it is the combo box and has no text to empty.
const s32 EDIT_BOXES[] = {102, 103, 104, 105, 107, 108, 109, 110, 111};

} // namespace

TEST_F(PanelTest, StartsIdleCentredWithTheDefaults)
{
    expectState(PanelState::Idle);
    expectDefaultTexts();
    expectDefaultParameters();
    // An Irrlicht window removes itself when its close button is clicked, which would leave the
    // layout pointing at a window that is gone.
    for (gui::IGUIWindow* window :
         {gui->layout.parameterWindow, gui->layout.cameraWindow, gui->layout.fastModeWindow, gui->layout.runWindow})
        EXPECT_FALSE(window->getCloseButton()->isVisible());

    const core::rect<s32> area = gui->layout.parameterWindow->getRelativePosition();
    EXPECT_EQ(area.UpperLeftCorner.X, 1280 / 2 - area.getWidth() / 2);
    EXPECT_EQ(area.UpperLeftCorner.Y, 720 / 2 - area.getHeight() / 2);
    // The environment keeps loaded fonts by name and returns the same object again, so equal
    // pointers mean that the skin uses this font and not the built-in one.
    EXPECT_EQ(engine.guiEnvironment->getSkin()->getFont(), engine.guiEnvironment->getFont("media/font1/font.xml"));
    EXPECT_TRUE(engine.cursorControl->isVisible());
}

TEST_F(PanelTest, UpdateWritesEveryParameterIntoItsElement)
{
    // Several of these values would be refused if typed, such as a population of 0. Writing to the
    // boxes does not check them: it shows what is stored.
    gui->form.parameters.generationTime = 7.25f;
    gui->form.parameters.itemCount = -3;
    gui->form.parameters.populationSize = 0;
    gui->form.parameters.eliteCount = 11;
    gui->form.parameters.selectorType = 1;
    gui->form.parameters.crossoverRate = 0.125f;
    gui->form.parameters.mutationRate = 3.0f;
    gui->form.parameters.mutationMagnitude = 0.0f;
    gui->form.parameters.hiddenNeuronCount = 2147483647;
    // Shown with at most six decimals, so 0.1234567 becomes 0.123457. Zeros at the end are dropped
    // down to one decimal, which turns 3.000000 into 3.0.
    gui->form.parameters.weightRange = 0.1234567f;
    gui->updateGuiContents();
    EXPECT_EQ(text(102), L"7.25");
    EXPECT_EQ(text(103), L"-3");
    EXPECT_EQ(text(104), L"0");
    EXPECT_EQ(text(105), L"11");
    EXPECT_EQ(gui->layout.selectorBox->getSelected(), 1);
    EXPECT_EQ(text(107), L"0.125");
    EXPECT_EQ(text(108), L"3.0");
    EXPECT_EQ(text(109), L"0.0");
    EXPECT_EQ(text(110), L"2147483647");
    EXPECT_EQ(text(111), L"0.123457");
}

TEST_F(PanelTest, EscapeClosesTheProgramInEveryStateOnPressAndOnRelease)
{
    // Each case needs a device of its own, since closing one is final.
    engine.shutDown();
    for (PanelState state : {PanelState::Idle, PanelState::Running, PanelState::RunningFast}) {
        for (bool pressed : {true, false}) {
            SCOPED_TRACE(std::string(stateName(state)) + (pressed ? ", press" : ", release"));
            NullEngine own(true);
            ASSERT_TRUE(own.started);
            // The fixture's own panel went with its engine, and enterState and expectState use
            // this member, so it has to point to the panel of the new engine.
            gui = modules::windowPanel()->gui;
            enterState(state);
            // Posts one half of a key stroke at a time. With tap, the press could close the
            // program and hide that the release does nothing.
            EXPECT_TRUE(post(keyEvent(KEY_ESCAPE, 0, pressed)));
            EXPECT_FALSE(engine.device->run());
        }
    }
}

TEST_F(PanelTest, OtherEventsChangeNothingAndGoOnToTheEngine)
{
    SEvent log;
    log.EventType = EET_LOG_TEXT_EVENT;
    log.LogEvent.Text = "a line";
    log.LogEvent.Level = ELL_WARNING;
    SEvent arenaClick;
    arenaClick.EventType = EET_MOUSE_INPUT_EVENT;
    arenaClick.MouseInput.Event = EMIE_LMOUSE_PRESSED_DOWN;
    arenaClick.MouseInput.X = 5;
    arenaClick.MouseInput.Y = 5;
    SEvent hover;
    hover.EventType = EET_GUI_EVENT;
    hover.GUIEvent.Caller = element(GUIElementIDs::START_BUTTON);
    hover.GUIEvent.Element = nullptr;
    hover.GUIEvent.EventType = gui::EGET_ELEMENT_HOVERED;
    SEvent user;
    user.EventType = EET_USER_EVENT;
    user.UserEvent.UserData1 = 0;
    user.UserEvent.UserData2 = 0;

    // Asks the panel directly, because the result of post would also be true if the GUI
    // environment or the scene took the event. False here means that the panel leaves the event to
    // them.
    for (const SEvent& event :
         {keyEvent(KEY_SPACE, L' ', true), keyEvent(KEY_KEY_A, L'a', false), log, arenaClick, hover, user})
        EXPECT_FALSE(gui->OnEvent(event)) << "event type " << event.EventType;
    // The same kinds of input once more through the device, so that the engine's own handling of
    // them is covered too.
    clickAt(core::position2di(5, 5));
    tap(KEY_SPACE, L' ');
    EXPECT_TRUE(engine.device->run());
    expectState(PanelState::Idle);
    expectDefaultTexts();
}

TEST_F(PanelTest, FocusEmptiesAnEditBoxAndLeavingItEmptyRestoresThePanel)
{
    // Zero stands for no box yet, since no edit box has that ID.
    s32 previous = 0;
    for (s32 id : EDIT_BOXES) {
        // The old box loses the focus before the new one gets it. Leaving the old box empty
        // rewrites all boxes, and after that the new one is emptied; the other way round the
        // rewrite would fill it again.
        engine.guiEnvironment->setFocus(element(id));
        EXPECT_EQ(text(id), L"") << "box " << id;
        if (previous) {
            EXPECT_NE(text(previous), L"") << "box " << previous << " after leaving it";
        }
        previous = id;
    }
    // Leaves the last box of the list as well, so that all nine have been emptied and restored.
    engine.guiEnvironment->setFocus(gui->layout.selectorBox);
    expectDefaultTexts();
    expectDefaultParameters();
}

// Typing 7, Enter, a click into the same box, 5 and Enter once gave 75.
TEST_F(PanelTest, AClickIntoTheBoxBeingEditedSelectsItsTextSoThatTypingReplacesIt)
{
    const s32 box = GUIElementIDs::POPULATION_SIZE_BOX;
    click(box);
    EXPECT_EQ(text(box), L"");
    tap(KEY_KEY_7, L'7');
    tap(KEY_RETURN, L'\r');
    EXPECT_EQ(gui->form.parameters.populationSize, 7);
    // Enter leaves the focus in the box, so the next click changes no focus and the box is not
    // emptied. Typing 5 replaces the 7 only because the click selects the text.
    ASSERT_EQ(engine.guiEnvironment->getFocus(), element(box));
    click(box);
    EXPECT_EQ(text(box), L"7") << "the click keeps the text, selected";
    tap(KEY_KEY_5, L'5');
    tap(KEY_RETURN, L'\r');
    EXPECT_EQ(gui->form.parameters.populationSize, 5);
    EXPECT_EQ(text(box), L"5");
}

TEST_F(PanelTest, EnterStoresAllBoxesAtOnceAndShowsWhatWasStored)
{
    // Set without focus or Enter, to show that Enter in another box stores this one too.
    gui->layout.crossoverRateBox->setText(L"0.50");
    // A fraction typed for a whole number is cut off, not rounded: 25.9 is stored as 25, and the
    // box then shows the stored 25.
    enter(GUIElementIDs::POPULATION_SIZE_BOX, L"25.9");
    EXPECT_EQ(gui->form.parameters.populationSize, 25);
    EXPECT_FLOAT_EQ(gui->form.parameters.crossoverRate, 0.5f);
    EXPECT_EQ(text(104), L"25");
    EXPECT_EQ(text(107), L"0.5");

    // A later refusal rewrites the panel from what was stored.
    enter(GUIElementIDs::WEIGHT_RANGE_BOX, L"");
    EXPECT_EQ(text(104), L"25");
    EXPECT_EQ(text(107), L"0.5");
    EXPECT_EQ(text(111), L"1.0");
}

// The box shows a rounded text; the value behind it must not become that
// text when another box is edited or the run starts.
TEST_F(PanelTest, AValueTooSmallToShowSurvivesOtherEditsAndStart)
{
    // With six decimals 0.0000004 rounds to zero, so the box shows 0.0 while the parameter keeps
    // the exact value. The comparisons below use EXPECT_EQ because not even a small change is
    // allowed.
    enter(GUIElementIDs::MUTATION_RATE_BOX, L"0.0000004");
    EXPECT_EQ(text(108), L"0.0");
    EXPECT_EQ(gui->form.parameters.mutationRate, 0.0000004f);

    // Enter takes all boxes, the mutation rate's among them. Its 0.0 is what the panel wrote
    // itself and has to count as unchanged.
    enter(GUIElementIDs::ITEM_COUNT_BOX, L"30");
    EXPECT_EQ(gui->form.parameters.itemCount, 30);
    EXPECT_EQ(gui->form.parameters.mutationRate, 0.0000004f);

    click(GUIElementIDs::START_BUTTON);
    ASSERT_NE(engine.world->evolver, nullptr);
    EXPECT_EQ(engine.world->evolver->mutationRate, 0.0000004f);

    // Typing the shown text on purpose stores what it says.
    click(GUIElementIDs::STOP_BUTTON);
    // The box ends up with the text it had before, yet now 0 is stored. Comparing the text with
    // what was shown is therefore not enough to tell whether the user changed a value.
    enter(GUIElementIDs::MUTATION_RATE_BOX, L"0.0");
    EXPECT_EQ(gui->form.parameters.mutationRate, 0.0f);
}

TEST_F(PanelTest, ARefusedValueRestoresEveryBoxAndTheSelection)
{
    // A negative number, nothing, an exponent, zero, and one more than the largest 32-bit integer,
    // 2147483647.
    const wchar_t* refused[] = {L"-5", L"", L"1e3", L"0", L"2147483648"};
    for (const wchar_t* typed : refused) {
        SCOPED_TRACE(core::stringc(typed).c_str());
        // The previous round left the focus in the population box. Focusing it again would not
        // empty it, and the typed text would be added to the restored 20.
        engine.guiEnvironment->removeFocus(engine.guiEnvironment->getFocus());
        // The 33 and the selection below would be accepted by themselves. One refused box has to
        // discard them too, so that the parameters change together or not at all.
        gui->layout.generationTimeBox->setText(L"33");
        gui->layout.selectorBox->setSelected(1);
        enter(GUIElementIDs::POPULATION_SIZE_BOX, typed);
        expectDefaultTexts();
        expectDefaultParameters();
    }
}

TEST_F(PanelTest, TheComboBoxStoresItsSelectionWithTheBoxes)
{
    // Nothing was edited, so storing the boxes has to give back the parameters they were filled
    // from.
    postGuiEvent(gui::EGET_EDITBOX_ENTER, gui->layout.itemCountBox);
    expectDefaultParameters();

    gui->layout.selectorBox->setSelected(1);
    postGuiEvent(gui::EGET_COMBO_BOX_CHANGED, gui->layout.selectorBox);
    EXPECT_EQ(gui->form.parameters.selectorType, 1);

    // -1 means that no item is selected, and it is stored as the first one, 0.
    gui->layout.selectorBox->setSelected(-1);
    postGuiEvent(gui::EGET_COMBO_BOX_CHANGED, gui->layout.selectorBox);
    EXPECT_EQ(gui->form.parameters.selectorType, 0);

    gui->layout.selectorBox->setSelected(1);
    // The x makes the item count invalid, so the new selection is refused along with it and the
    // combo box goes back to the stored 0.
    gui->layout.itemCountBox->setText(L"x");
    postGuiEvent(gui::EGET_COMBO_BOX_CHANGED, gui->layout.selectorBox);
    EXPECT_EQ(gui->form.parameters.selectorType, 0);
    EXPECT_EQ(gui->layout.selectorBox->getSelected(), 0);
}

TEST_F(PanelTest, StartBeginsARunFromTheStoredParameters)
{
    click(GUIElementIDs::START_BUTTON);
    expectState(PanelState::Running);
    // The seed follows this text and differs between runs, so just the start of the line is
    // compared. The empty row after it shows that a start logs a single message.
    EXPECT_TRUE(logLineStarts(0, L"Evolution started with seed ")) << logLine(0);
    EXPECT_EQ(logLine(1), L"");

    modules::World* world = engine.world;
    ASSERT_NE(world->evolver, nullptr);
    EXPECT_EQ(world->evolver->generation, 0);
    ASSERT_EQ(world->evolver->population.size(), 20u);
    for (const modules::NeuralNetwork& network : world->evolver->population) {
        ASSERT_EQ(network.layers.size(), 3u);
        EXPECT_EQ(network.layers[0].size(), 4u);
        // The middle layer has as many neurons as the hidden neuron count, 4 by default. The next
        // test types 3 and finds 3 here.
        EXPECT_EQ(network.layers[1].size(), 4u);
        EXPECT_EQ(network.layers[2].size(), 2u);
    }
    EXPECT_EQ(world->vehicles.size(), 20u);
    EXPECT_EQ(world->vehicleCount, 20);
    EXPECT_EQ(world->itemCount, 60);
    EXPECT_FLOAT_EQ(world->generationTime, 20.0f);
    ASSERT_NE(world->itemManager, nullptr);
    EXPECT_EQ(world->itemManager->items.size(), 60u);
    EXPECT_FLOAT_EQ(world->elapsedTime, 0.0f);
}

TEST_F(PanelTest, StartTakesTheValuesJustTyped)
{
    enter(GUIElementIDs::POPULATION_SIZE_BOX, L"7");
    enter(GUIElementIDs::ELITE_COUNT_BOX, L"1");
    enter(GUIElementIDs::HIDDEN_NEURON_COUNT_BOX, L"3");
    // Typed but never confirmed: the click takes the focus away first.
    engine.guiEnvironment->setFocus(element(GUIElementIDs::ITEM_COUNT_BOX));
    for (wchar_t c : std::wstring(L"5"))
        tap(KEY_KEY_5, c);
    // The press moves the focus away from the box, which stores the 5, and the release then starts
    // the run. If the start came first, it would make the default 60 items.
    click(GUIElementIDs::START_BUTTON);

    modules::World* world = engine.world;
    ASSERT_NE(world->evolver, nullptr);
    EXPECT_EQ(world->vehicles.size(), 7u);
    EXPECT_EQ(world->evolver->eliteCount, 1);
    EXPECT_EQ(world->evolver->population.at(0).layers.at(1).size(), 3u);
    EXPECT_EQ(world->itemManager->items.size(), 5u);
}

TEST_F(PanelTest, NothingHiddenActs)
{
    click(GUIElementIDs::START_BUTTON);
    // Kept to compare the pointer later: the same evolver means that no second run has replaced
    // this one.
    const modules::Evolver* evolver = engine.world->evolver;
    // A Start button that kept the focus after its window was hidden would answer the next Space
    // or Enter.
    EXPECT_NE(engine.guiEnvironment->getFocus(), element(GUIElementIDs::START_BUTTON));

    // The engine lets a focused button answer Space and Enter, visible or not.
    engine.guiEnvironment->setFocus(element(GUIElementIDs::START_BUTTON));
    tap(KEY_SPACE, L' ');
    tap(KEY_RETURN, L'\r');
    // A click reported by the hidden Quit button must not close the program, which the run() below
    // confirms.
    postGuiEvent(gui::EGET_BUTTON_CLICKED, element(GUIElementIDs::QUIT_BUTTON));
    EXPECT_EQ(engine.world->evolver, evolver);
    EXPECT_EQ(engine.world->vehicles.size(), 20u);
    EXPECT_EQ(logLine(1), L"");
    EXPECT_TRUE(engine.device->run());

    // Hidden edit boxes are neither emptied nor read from what is typed there.
    engine.guiEnvironment->setFocus(element(GUIElementIDs::POPULATION_SIZE_BOX));
    EXPECT_EQ(text(104), L"20");

    click(GUIElementIDs::FAST_MODE_BUTTON);
    // Fast mode hides these five, so the panel has to ignore clicks they report. Otherwise Stop
    // would end the run and Save would add a line to the log, which still has the start message on
    // top.
    for (s32 hidden : {GUIElementIDs::STOP_BUTTON, GUIElementIDs::FAST_MODE_BUTTON, GUIElementIDs::FOLLOW_CAMERA_BUTTON,
                       GUIElementIDs::START_BUTTON, GUIElementIDs::SAVE_POPULATION_BUTTON}) {
        postGuiEvent(gui::EGET_BUTTON_CLICKED, element(hidden));
        expectState(PanelState::RunningFast);
    }
    EXPECT_TRUE(logLineStarts(0, L"Evolution started with seed ")) << logLine(0);
    EXPECT_EQ(engine.cameraController->type, modules::ECT_TOP_DOWN);
    EXPECT_EQ(engine.world->evolver, evolver);
}

TEST_F(PanelTest, StartIsRefusedWhileARunExists)
{
    click(GUIElementIDs::START_BUTTON);
    const modules::Evolver* evolver = engine.world->evolver;
    // Brings the Start button back into reach during a run, so that the refusal comes from the
    // existing run and not from the button being hidden.
    gui->layout.parameterWindow->setVisible(true);
    click(GUIElementIDs::START_BUTTON);
    EXPECT_EQ(engine.world->evolver, evolver);
    EXPECT_EQ(engine.world->vehicles.size(), 20u);
}

TEST_F(PanelTest, StopEndsTheRunAndANewStartBeginsAfresh)
{
    click(GUIElementIDs::START_BUTTON);
    click(GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    // Enough steps for one generation of the default 20 seconds to end, but not a second one. A
    // change to TIME_STEP or to the default time needs another count here, and the ASSERT below
    // would show it.
    for (int step = 0; step < 700; ++step)
        engine.world->update(modules::TIME_STEP);
    ASSERT_EQ(engine.world->evolver->generation, 1);

    click(GUIElementIDs::STOP_BUTTON);
    expectState(PanelState::Idle);
    EXPECT_TRUE(engine.world->vehicles.empty());
    EXPECT_EQ(engine.world->itemManager, nullptr);
    // Only where the run was kept.
    EXPECT_EQ(logLine(0), wide("Generation 1 kept in " + (dataHome / "velmora" / "last-run.txt").string()));
    // The lines from the start and the camera button have to be gone: Stop leaves nothing in the
    // log but its own message. The next Start does not clear it, as the checks further down show.
    for (int row = 1; row < modules::ScreenLog::LINE_COUNT; ++row)
        EXPECT_EQ(logLine(row), L"") << "row " << row;
    // Stop ends the run but leaves the camera as the user chose it.
    EXPECT_EQ(engine.cameraController->type, modules::ECT_FOLLOW);

    enter(GUIElementIDs::POPULATION_SIZE_BOX, L"9");
    click(GUIElementIDs::START_BUTTON);
    expectState(PanelState::Running);
    EXPECT_EQ(engine.world->evolver->generation, 0);
    EXPECT_EQ(engine.world->vehicles.size(), 9u);
    EXPECT_TRUE(logLineStarts(0, L"Evolution started with seed ")) << logLine(0);
    EXPECT_TRUE(logLineStarts(1, L"Generation 1 kept in ")) << logLine(1);
    EXPECT_EQ(logLine(2), L"");
}

TEST_F(PanelTest, CameraButtonsLogTheirLineOnEveryClick)
{
    click(GUIElementIDs::START_BUTTON);
    const std::wstring topDown = L"Top down camera view selected.";
    const std::wstring follow = L"Camera is now following the best performing vehicle.";

    // Clicks twice, because choosing the camera that is already active still has to log its line.
    click(GUIElementIDs::TOP_DOWN_CAMERA_BUTTON);
    click(GUIElementIDs::TOP_DOWN_CAMERA_BUTTON);
    EXPECT_EQ(engine.cameraController->type, modules::ECT_TOP_DOWN);
    EXPECT_EQ(logLine(0), topDown);
    EXPECT_EQ(logLine(1), topDown);

    click(GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    click(GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    EXPECT_EQ(engine.cameraController->type, modules::ECT_FOLLOW);
    EXPECT_EQ(logLine(0), follow);
    EXPECT_EQ(logLine(1), follow);
    EXPECT_EQ(logLine(2), topDown);
    expectState(PanelState::Running);
}

TEST_F(PanelTest, FastModeOnAndOffTwiceReturnsToRunning)
{
    click(GUIElementIDs::START_BUTTON);
    // The second round shows that leaving fast mode puts back everything needed to enter it again.
    // The empty row after the loop shows that switching logs nothing.
    for (int round = 0; round < 2; ++round) {
        click(GUIElementIDs::FAST_MODE_BUTTON);
        expectState(PanelState::RunningFast);
        click(GUIElementIDs::NORMAL_SPEED_BUTTON);
        expectState(PanelState::Running);
    }
    EXPECT_EQ(logLine(1), L"");
}

TEST_F(PanelTest, QuitClosesTheProgram)
{
    click(GUIElementIDs::QUIT_BUTTON);
    EXPECT_FALSE(engine.device->run());
}

TEST_F(PanelTest, GAndNShowAndHideThePanelsOnlyDuringARun)
{
    modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    // Without a run the keys are ignored, so both panels stay switched on, as they are from the
    // start.
    tap(KEY_KEY_G, L'g');
    tap(KEY_KEY_N, L'n');
    EXPECT_TRUE(dashboard.graphShown);
    EXPECT_TRUE(dashboard.networkShown);

    click(GUIElementIDs::START_BUTTON);
    auto* graphButton = static_cast<gui::IGUIButton*>(element(GUIElementIDs::GRAPH_BUTTON));
    EXPECT_TRUE(graphButton->isPressed());
    EXPECT_TRUE(dashboard.graphVisible());
    // One tap is a press and a release, and the graph has to change once. If the release counted
    // as well, it would undo the press.
    tap(KEY_KEY_G, L'g');
    EXPECT_FALSE(dashboard.graphShown);
    EXPECT_FALSE(dashboard.graphVisible());
    // The key has to move the button along with it, or the button would show the opposite of what
    // the graph does.
    EXPECT_FALSE(graphButton->isPressed());
    click(GUIElementIDs::GRAPH_BUTTON);
    EXPECT_TRUE(dashboard.graphShown);
    EXPECT_TRUE(graphButton->isPressed());
    // A release without its press changes nothing.
    post(keyEvent(KEY_KEY_G, L'g', false));
    EXPECT_TRUE(dashboard.graphShown);

    tap(KEY_KEY_N, L'n');
    EXPECT_FALSE(dashboard.networkShown);
    // The graph button is out of sight in fast mode; the key still works.
    click(GUIElementIDs::FAST_MODE_BUTTON);
    tap(KEY_KEY_N, L'n');
    tap(KEY_KEY_G, L'g');
    EXPECT_TRUE(dashboard.networkShown);
    EXPECT_FALSE(dashboard.graphShown);
    expectState(PanelState::RunningFast);
}

TEST_F(PanelTest, NInTheTopDownCameraSaysWhyNoNetworkShows)
{
    click(GUIElementIDs::START_BUTTON);
    click(GUIElementIDs::TOP_DOWN_CAMERA_BUTTON);
    tap(KEY_KEY_N, L'n');
    EXPECT_EQ(logLine(0), L"Network panel off (N shows it again).");
    tap(KEY_KEY_N, L'n');
    EXPECT_EQ(logLine(0), L"Network panel on: it shows when the camera follows a car.");
    // Following a car, the panel itself answers.
    click(GUIElementIDs::FOLLOW_CAMERA_BUTTON);
    // Choosing the follow camera logs a line of its own. It is remembered here, so that the same
    // line on top after N shows that N logged nothing.
    const std::wstring followed = logLine(0);
    tap(KEY_KEY_N, L'n');
    EXPECT_EQ(logLine(0), followed);
    EXPECT_FALSE(modules::windowPanel()->dashboard->networkShown);
}

// Defaults fills the boxes as typing would: nothing is stored until Enter,
// a click elsewhere or Start takes the boxes.
TEST_F(PanelTest, DefaultsPutsTheTenDefaultValuesIntoTheBoxesForEnterOrStartToTake)
{
    for (bool start : {false, true}) {
        SCOPED_TRACE(start ? "Start" : "Enter");
        modules::EvolutionParameters& p = gui->form.parameters;
        // Every value here differs from its default, so a box that Defaults misses is found by its
        // text or by the stored value.
        p.generationTime = 7.25f;
        p.itemCount = 3;
        p.populationSize = 9;
        p.eliteCount = 0;
        p.selectorType = 1;
        p.crossoverRate = 0.125f;
        // Shown as the default's text, yet another value.
        p.mutationRate = 0.0500001f;
        p.mutationMagnitude = 0.5f;
        p.hiddenNeuronCount = 2;
        p.weightRange = 3.0f;
        // The seed is not one of the ten defaults, so Defaults has to leave it as it is.
        gui->form.seed = 77u;
        gui->updateGuiContents();
        // Makes sure of the case meant above: 0.0500001 is shown as 0.05, the same text as the
        // default. A panel that took an equal text for an unchanged box would keep the old value.
        ASSERT_EQ(text(GUIElementIDs::MUTATION_RATE_BOX), L"0.05");

        click(GUIElementIDs::DEFAULTS_BUTTON);
        expectDefaultTexts();
        EXPECT_EQ(text(GUIElementIDs::SEED_BOX), L"77");
        // p refers to the stored parameters, so the old 9 shows that the button has changed
        // nothing but the boxes so far.
        EXPECT_EQ(p.populationSize, 9) << "taken before Enter or Start";
        EXPECT_EQ(logLine(0), L"Default values in the boxes: Enter or Start takes them.");

        if (start) {
            click(GUIElementIDs::START_BUTTON);
            ASSERT_NE(engine.world->evolver, nullptr);
            EXPECT_EQ(engine.world->vehicles.size(), 20u);
            EXPECT_EQ(engine.world->evolver->mutationRate, 0.05f);
            click(GUIElementIDs::STOP_BUTTON);
        } else {
            // Enter in any one box takes them all, so the event of the item count box is enough.
            postGuiEvent(gui::EGET_EDITBOX_ENTER, gui->layout.itemCountBox);
        }
        expectDefaultParameters();
        EXPECT_EQ(p.mutationRate, 0.05f);
        EXPECT_EQ(gui->form.seed, std::optional<unsigned>(77u));
    }
}

TEST_F(PanelTest, GAndNAreTypedIntoAFocusedEditBox)
{
    // G and N act only during a run, so without one this test would pass even if the panel did not
    // look at the focus. The box is hidden by now, but it is the focus that decides.
    click(GUIElementIDs::START_BUTTON);
    modules::Dashboard& dashboard = *modules::windowPanel()->dashboard;
    engine.guiEnvironment->setFocus(element(GUIElementIDs::ITEM_COUNT_BOX));
    for (EKEY_CODE key : {KEY_KEY_G, KEY_KEY_N}) {
        EXPECT_FALSE(gui->OnEvent(keyEvent(key, key == KEY_KEY_G ? L'g' : L'n', true)));
        EXPECT_FALSE(gui->OnEvent(keyEvent(key, key == KEY_KEY_G ? L'g' : L'n', false)));
    }
    EXPECT_TRUE(dashboard.graphShown);
    EXPECT_TRUE(dashboard.networkShown);
}

namespace {

// The population as the last generation ended.
class LastGeneration : public modules::GenerationObserver {
public:
    // Copies the networks, because the evolver goes on to breed the next generation from them.
    // Each call replaces the copy, so it holds the generation that ended last.
    void generationEnded(const modules::World& world) override { networks = world.evolver->population; }
    std::vector<modules::NeuralNetwork> networks;
};

// A data folder of its own for each test.
class SavingPanelTest : public PanelTest {
protected:
    // Runs the world until `count` generations have ended.
    static void finishGenerations(int count)
    {
        // Needs a run in progress. It returns at once if that many generations have already ended.
        while (engine.world->evolver->generation < count)
            engine.world->update(modules::TIME_STEP);
    }
};

// A saved run whose values differ from the defaults in every parameter the tests look at, so that
// a panel still showing a default is noticed.
modules::SavedPopulation savedRun()
{
    modules::SavedPopulation saved;
    modules::EvolutionParameters& p = saved.parameters;
    p.generationTime = 1.5f;
    p.itemCount = 7;
    p.populationSize = 5;
    p.eliteCount = 1;
    p.selectorType = 1;
    p.hiddenNeuronCount = 3;
    saved.generation = 6;
    for (int n = 0; n < p.populationSize; ++n) {
        // The network's shape follows the parameters, so the hidden neuron count has to be set
        // before this loop. There is one network for each of the five vehicles, with fitness 0 to
        // 4.
        saved.networks.push_back(modules::SavedPopulation::emptyNetwork(p));
        saved.networks.back().fitness = static_cast<float>(n);
    }
    return saved;
}

} // namespace

TEST_F(SavingPanelTest, SavePopulationWritesTheLastFinishedGenerationIntoTheDataFolder)
{
    // Generations of a fifth of a second end after few steps, which keeps the loops short.
    enter(GUIElementIDs::GENERATION_TIME_BOX, L"0.2");
    click(GUIElementIDs::START_BUTTON);
    click(GUIElementIDs::SAVE_POPULATION_BUTTON);
    EXPECT_EQ(logLine(0), L"No generation has finished yet: there is nothing to save.");
    // A refused save must not leave an empty folder behind.
    EXPECT_FALSE(std::filesystem::exists(dataHome));

    LastGeneration observed;
    engine.world->addGenerationObserver(observed);
    finishGenerations(2);
    // The world was given the observer by reference, and observed is a local variable, so it is
    // taken out again before it goes out of scope.
    engine.world->removeGenerationObserver(observed);
    click(GUIElementIDs::SAVE_POPULATION_BUTTON);
    const std::filesystem::path folder = dataHome / "velmora";
    EXPECT_EQ(logLine(0), wide("Generation 2 saved in " + folder.string()));
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    // Reads the whole folder, so that a second or temporary file left beside the saved one is
    // noticed too.
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files.front().filename().string();
    // The groups of digits cannot be known beforehand, so the name is matched by a pattern. The
    // number at the end has to be the saved generation.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(population-\d{4}-\d\d-\d\d-\d{6}-generation-2\.txt)"))) << name;
    EXPECT_EQ(logLine(1), wide("as " + name));

    modules::SavedPopulation saved;
    ASSERT_EQ(modules::PopulationFile::readFile(files.front().string(), saved), "");
    EXPECT_EQ(saved.generation, 2);
    EXPECT_EQ(saved.parameters.generationTime, 0.2f);
    // The generation that ended, with its fitness, not the one bred from it.
    ASSERT_EQ(saved.networks.size(), observed.networks.size());
    for (size_t n = 0; n < saved.networks.size(); ++n) {
        // The numbers have to come back from the file exactly, not just nearly, so saving must
        // write enough digits for each weight and fitness.
        EXPECT_EQ(saved.networks[n].getData(), observed.networks[n].getData()) << n;
        EXPECT_EQ(saved.networks[n].fitness, observed.networks[n].fitness) << n;
    }
}

TEST_F(SavingPanelTest, SaveAndStopSayWhyWhenTheFolderCannotBeMade)
{
    const std::filesystem::path folder = dataHome / "velmora";
    const std::filesystem::path nowhere = dataHome / "gone";
    // The reason is the end of the expected message, and it also decides below which obstacle is
    // built. Changing the first text means changing that comparison as well.
    const struct {
        const char* what;
        std::string reason;
    } cases[] = {
        {"a file where a folder should be", "Not a directory"},
        {"a link that leads nowhere", folder.string() + " is a symbolic link to " + nowhere.string() +
                                          ", which does not exist; create that folder or remove the link"},
    };
    // Typed once for both cases, since the stored parameters outlast Stop.
    enter(GUIElementIDs::GENERATION_TIME_BOX, L"0.2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the previous case's obstacle. The first case puts a file where the data
        // folder should be, so no folder can be made below it; the second needs a real data folder
        // to hold the link.
        std::filesystem::remove_all(dataHome);
        if (c.reason == "Not a directory") {
            std::ofstream(dataHome.string()) << "a file where the folder should be";
        } else {
            std::filesystem::create_directories(dataHome);
            std::error_code error;
            std::filesystem::create_symlink(nowhere, folder, error);
            if (error)
                GTEST_SKIP() << "this system makes no symbolic links: " << error.message();
        }
        const std::string problem = "cannot create the folder " + folder.string() + ": " + c.reason;
        click(GUIElementIDs::START_BUTTON);
        finishGenerations(1);
        click(GUIElementIDs::SAVE_POPULATION_BUTTON);
        EXPECT_EQ(logLine(0), L"Population not saved:");
        EXPECT_EQ(logLine(1), wide(problem));
        // A failed save leaves the run going, so the user can save again.
        EXPECT_TRUE(engine.world->evolver);
        // Stop ends the run even though it cannot keep it, which lets the next case start from an
        // idle panel.
        click(GUIElementIDs::STOP_BUTTON);
        EXPECT_EQ(logLine(0), wide("The last run was not kept: " + problem));
    }
}

TEST_F(PanelTest, ALoadedPopulationFillsThePanelAndEveryStartGoesOnFromIt)
{
    // The population is handed over in memory, so the path does not have to exist.
    gui->setStartingPopulation(savedRun(), "/somewhere/saved.txt");
    EXPECT_EQ(text(102), L"1.5");
    EXPECT_EQ(text(103), L"7");
    EXPECT_EQ(text(104), L"5");
    EXPECT_EQ(text(105), L"1");
    EXPECT_EQ(gui->layout.selectorBox->getSelected(), 1);
    EXPECT_EQ(text(110), L"3");

    // Starts twice to show that the first run does not use up the loaded population: after Stop
    // the second one begins at generation 6 again, with the same networks' shape.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        click(GUIElementIDs::START_BUTTON);
        expectState(PanelState::Running);
        EXPECT_TRUE(logLineStarts(0, L"Evolution goes on from generation 6 with seed ")) << logLine(0);
        EXPECT_EQ(engine.world->evolver->generation, 6);
        EXPECT_EQ(engine.world->vehicles.size(), 5u);
        EXPECT_EQ(engine.world->evolver->population.front().layers.at(1).size(), 3u);
        click(GUIElementIDs::STOP_BUTTON);
    }
}

TEST_F(PanelTest, StartRefusesALoadedPopulationOfAnotherShape)
{
    gui->setStartingPopulation(savedRun(), "/somewhere/saved.txt");
    // The box accepts 4, which is a valid count by itself. It is Start that compares it with the 3
    // hidden neurons of the loaded networks and refuses, leaving the panel idle.
    enter(GUIElementIDs::HIDDEN_NEURON_COUNT_BOX, L"4");
    click(GUIElementIDs::START_BUTTON);
    expectState(PanelState::Idle);
    EXPECT_EQ(logLine(0), L"Not started: the loaded networks have 3 hidden neurons,");
    EXPECT_EQ(logLine(1), L"so Hidden neurons must be 3.");
}
