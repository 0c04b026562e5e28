#include "ui/GUI.h"

#include <ctime>
#include <filesystem>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "files/PopulationRecorder.h"
#include "ui/ScreenLog.h"
#include "platform/UserDataFolder.h"
#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "evolution/RunSeed.h"
#include "evolution/SavedPopulation.h"
#include "parameters/ParameterRefusal.h"
#include "parameters/numberToString.h"
#include "ui/Dashboard.h"
#include "ui/GUIElementIDs.h"
#include "ui/PanelTooltips.h"
#include "run/StartPlan.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

const std::string LAYOUT_PATH = "media/gui.xml";
const std::string LAST_RUN_NAME = "last-run.txt";

// Everything the program expects of the layout: each ID once, of its type,
// windows at the top level and every control inside its window.
struct PanelElement {
    s32 id;
    gui::EGUI_ELEMENT_TYPE type;
    s32 windowId;
    const char* role;
};

const PanelElement PANEL_ELEMENTS[] = {
    {GUIElementIDs::PARAMETER_WINDOW, gui::EGUIET_WINDOW, 0, "parameter window"},
    {GUIElementIDs::CAMERA_WINDOW, gui::EGUIET_WINDOW, 0, "camera window"},
    {GUIElementIDs::FAST_MODE_WINDOW, gui::EGUIET_WINDOW, 0, "fast mode window"},
    {GUIElementIDs::RUN_WINDOW, gui::EGUIET_WINDOW, 0, "run window"},
    {GUIElementIDs::START_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW, "start button"},
    {GUIElementIDs::GENERATION_TIME_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "generation time box"},
    {GUIElementIDs::ITEM_COUNT_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "item count box"},
    {GUIElementIDs::POPULATION_SIZE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "population size box"},
    {GUIElementIDs::ELITE_COUNT_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "elite count box"},
    {GUIElementIDs::SELECTOR_BOX, gui::EGUIET_COMBO_BOX, GUIElementIDs::PARAMETER_WINDOW, "selector box"},
    {GUIElementIDs::CROSSOVER_RATE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "crossover rate box"},
    {GUIElementIDs::MUTATION_RATE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "mutation rate box"},
    {GUIElementIDs::MUTATION_MAGNITUDE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "mutation magnitude box"},
    {GUIElementIDs::HIDDEN_NEURON_COUNT_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "hidden neuron count box"},
    {GUIElementIDs::WEIGHT_RANGE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "weight range box"},
    {GUIElementIDs::QUIT_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW, "quit button"},
    {GUIElementIDs::SEED_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "seed box"},
    {GUIElementIDs::PLAN_TEXT, gui::EGUIET_STATIC_TEXT, GUIElementIDs::PARAMETER_WINDOW, "start plan text"},
    {GUIElementIDs::CONTINUE_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW, "continue button"},
    {GUIElementIDs::LOAD_POPULATION_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW,
     "load population button"},
    {GUIElementIDs::NEW_POPULATION_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW,
     "new population button"},
    {GUIElementIDs::STATUS_LINE, gui::EGUIET_STATIC_TEXT, GUIElementIDs::PARAMETER_WINDOW, "status line"},
    {GUIElementIDs::TOP_DOWN_CAMERA_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::CAMERA_WINDOW, "top down camera button"},
    {GUIElementIDs::FOLLOW_CAMERA_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::CAMERA_WINDOW, "follow camera button"},
    {GUIElementIDs::NORMAL_SPEED_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::FAST_MODE_WINDOW, "normal speed button"},
    {GUIElementIDs::FAST_MODE_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "fast mode button"},
    {GUIElementIDs::STOP_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "stop button"},
    {GUIElementIDs::SAVE_POPULATION_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "save population button"},
    {GUIElementIDs::GRAPH_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "graph button"},
    {GUIElementIDs::PAUSE_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "pause button"},
};

const char* typeName(gui::EGUI_ELEMENT_TYPE type)
{
    switch (type) {
    case gui::EGUIET_WINDOW:
        return "a window";
    case gui::EGUIET_BUTTON:
        return "a button";
    case gui::EGUIET_EDIT_BOX:
        return "an edit box";
    case gui::EGUIET_COMBO_BOX:
        return "a combo box";
    case gui::EGUIET_STATIC_TEXT:
        return "a static text";
    default:
        return "another element";
    }
}

int countID(s32 id, gui::IGUIElement* start)
{
    int count = start->getID() == id ? 1 : 0;
    for (gui::IGUIElement* child : start->getChildren())
        count += countID(id, child);
    return count;
}

std::string describe(const PanelElement& element)
{
    return std::string(element.role) + " (ID " + std::to_string(element.id) + ")";
}

// Empty when the loaded layout holds every element as the program needs it.
std::string layoutProblem()
{
    gui::IGUIElement* root = engine.guiEnvironment->getRootGUIElement();
    for (const PanelElement& expected : PANEL_ELEMENTS) {
        gui::IGUIElement* element = GUIElementIDs::getElementFromID(expected.id, nullptr);
        if (!element)
            return LAYOUT_PATH + " has no " + describe(expected);
        if (countID(expected.id, root) > 1)
            return LAYOUT_PATH + " holds more than one element with ID " + std::to_string(expected.id);
        if (element->getType() != expected.type)
            return "the " + describe(expected) + " in " + LAYOUT_PATH + " is not " + typeName(expected.type);
        if (expected.windowId == 0 && element->getParent() != root)
            return "the " + describe(expected) + " in " + LAYOUT_PATH + " is not a top-level window";
        if (expected.windowId != 0) {
            gui::IGUIElement* window = GUIElementIDs::getElementFromID(expected.windowId, nullptr);
            if (!window || !window->isMyChild(element))
                return "the " + describe(expected) + " in " + LAYOUT_PATH + " does not lie inside window "
                    + std::to_string(expected.windowId);
        }
    }
    const auto* selector = static_cast<gui::IGUIComboBox*>(
        GUIElementIDs::getElementFromID(GUIElementIDs::SELECTOR_BOX, nullptr));
    if (selector->getItemCount() != 2)
        return "the selector box (ID 106) in " + LAYOUT_PATH + " must hold exactly two items, it holds "
            + std::to_string(selector->getItemCount());
    return std::string();
}

// An element acts only while it and every window around it can be seen.
bool isShown(gui::IGUIElement* element)
{
    for (; element; element = element->getParent()) {
        if (!element->isVisible())
            return false;
    }
    return true;
}

// The engine leaves the focus on a hidden element, where Space or Enter
// would still click it.
void hideWindow(gui::IGUIWindow* window)
{
    window->setVisible(false);
    gui::IGUIElement* focus = engine.guiEnvironment->getFocus();
    if (focus && (focus == window || window->isMyChild(focus)))
        engine.guiEnvironment->removeFocus(focus);
    // The engine looks for the element under the mouse only when the mouse
    // moves, and would go on showing the hidden button's tooltip.
    SEvent still;
    still.EventType = EET_MOUSE_INPUT_EVENT;
    still.MouseInput = {};
    still.MouseInput.Event = EMIE_MOUSE_MOVED;
    const core::position2di at = engine.cursorControl->getPosition();
    still.MouseInput.X = at.X;
    still.MouseInput.Y = at.Y;
    engine.guiEnvironment->postEventFromUser(still);
}

void centre(gui::IGUIElement* window)
{
    const core::rect<s32>& viewPort = engine.driver->getViewPort();
    const s32 screenWidth = viewPort.LowerRightCorner.X - viewPort.UpperLeftCorner.X;
    const s32 screenHeight = viewPort.LowerRightCorner.Y - viewPort.UpperLeftCorner.Y;

    core::rect<s32> area = window->getRelativePosition();
    const s32 width = area.LowerRightCorner.X - area.UpperLeftCorner.X;
    const s32 left = screenWidth / 2 - width / 2;
    window->setRelativePosition(
        core::rect<s32>(left, area.UpperLeftCorner.Y, left + width, area.LowerRightCorner.Y));

    area = window->getRelativePosition();
    const s32 height = area.LowerRightCorner.Y - area.UpperLeftCorner.Y;
    const s32 top = screenHeight / 2 - height / 2;
    window->setRelativePosition(
        core::rect<s32>(area.UpperLeftCorner.X, top, area.LowerRightCorner.X, top + height));
}

} // namespace

GUI::GUI(World* world, CameraController* cameraController)
    : world(world), cameraController(cameraController), parameterWindow(nullptr), cameraWindow(nullptr),
      fastModeWindow(nullptr), runWindow(nullptr), generationTimeBox(nullptr), itemCountBox(nullptr),
      populationSizeBox(nullptr), eliteCountBox(nullptr), selectorBox(nullptr), crossoverRateBox(nullptr),
      mutationRateBox(nullptr), mutationMagnitudeBox(nullptr), hiddenNeuronCountBox(nullptr),
      weightRangeBox(nullptr), graphButton(nullptr), seedBox(nullptr), planText(nullptr), continueButton(nullptr),
      newPopulationButton(nullptr), pauseButton(nullptr),
      statusLine(nullptr)
{
    engine.device->setEventReceiver(this);
    engine.cursorControl->setVisible(true);

    gui::IGUIEnvironment* environment = engine.guiEnvironment;
    gui::IGUIFont* font = environment->getFont(FONT_PATH);
    if (!font) {
        loadError = std::string("cannot load the font ") + FONT_PATH;
        return;
    }
    gui::IGUISkin* skin = environment->getSkin();
    skin->setFont(font, gui::EGDF_DEFAULT);
    // The default skin draws the combo box's drop-down list see-through, over
    // the boxes below it; an opaque list stays readable.
    video::SColor listBackground = skin->getColor(gui::EGDC_3D_HIGH_LIGHT);
    listBackground.setAlpha(255);
    skin->setColor(gui::EGDC_3D_HIGH_LIGHT, listBackground);
    if (!environment->loadGUI(LAYOUT_NAME, nullptr)) {
        loadError = "cannot load the panel layout " + LAYOUT_PATH;
        return;
    }
    loadError = layoutProblem();
    if (!loadError.empty())
        return;

    auto find = [](s32 id) { return GUIElementIDs::getElementFromID(id, nullptr); };
    parameterWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::PARAMETER_WINDOW));
    cameraWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::CAMERA_WINDOW));
    fastModeWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::FAST_MODE_WINDOW));
    runWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::RUN_WINDOW));
    generationTimeBox = find(GUIElementIDs::GENERATION_TIME_BOX);
    itemCountBox = find(GUIElementIDs::ITEM_COUNT_BOX);
    populationSizeBox = find(GUIElementIDs::POPULATION_SIZE_BOX);
    eliteCountBox = find(GUIElementIDs::ELITE_COUNT_BOX);
    selectorBox = static_cast<gui::IGUIComboBox*>(find(GUIElementIDs::SELECTOR_BOX));
    crossoverRateBox = find(GUIElementIDs::CROSSOVER_RATE_BOX);
    mutationRateBox = find(GUIElementIDs::MUTATION_RATE_BOX);
    mutationMagnitudeBox = find(GUIElementIDs::MUTATION_MAGNITUDE_BOX);
    hiddenNeuronCountBox = find(GUIElementIDs::HIDDEN_NEURON_COUNT_BOX);
    weightRangeBox = find(GUIElementIDs::WEIGHT_RANGE_BOX);
    graphButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::GRAPH_BUTTON));
    // Down while the graph is shown, whatever the file says.
    graphButton->setIsPushButton(true);
    graphButton->setPressed(true);
    seedBox = find(GUIElementIDs::SEED_BOX);
    planText = find(GUIElementIDs::PLAN_TEXT);
    continueButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::CONTINUE_BUTTON));
    newPopulationButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::NEW_POPULATION_BUTTON));
    pauseButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::PAUSE_BUTTON));
    statusLine = static_cast<gui::IGUIStaticText*>(find(GUIElementIDs::STATUS_LINE));
    PanelTooltips::apply();

    centre(parameterWindow);
    for (gui::IGUIWindow* window : {parameterWindow, cameraWindow, fastModeWindow, runWindow})
        window->getCloseButton()->setVisible(false);
    cameraWindow->setVisible(false);
    fastModeWindow->setVisible(false);
    runWindow->setVisible(false);
    updateGuiContents();
}

GUI::~GUI()
{
    if (recorder)
        world->removeGenerationObserver(*recorder);
}

bool GUI::OnEvent(const SEvent& event)
{
    if (event.EventType == EET_MOUSE_INPUT_EVENT || event.EventType == EET_KEY_INPUT_EVENT) {
        engine.lastInputTime = engine.timer->getTime();
        engine.inputSinceFrame = true;
    }
    // The panel takes the device's events, the engine's messages with them.
    if (event.EventType == EET_LOG_TEXT_EVENT)
        return engine.messageReceiver && engine.messageReceiver->OnEvent(event);
    if (event.EventType == EET_KEY_INPUT_EVENT)
        return windowKey(event.KeyInput);
    if (event.EventType == EET_MOUSE_INPUT_EVENT)
        return clickIntoFocusedBox(event.MouseInput);
    // Without a complete panel the program is on its way out.
    if (event.EventType != EET_GUI_EVENT || !loadError.empty() || !event.GUIEvent.Caller)
        return false;

    gui::IGUIElement* caller = event.GUIEvent.Caller;
    switch (event.GUIEvent.EventType) {
    case gui::EGET_ELEMENT_FOCUS_LOST:
    case gui::EGET_EDITBOX_ENTER:
    case gui::EGET_COMBO_BOX_CHANGED:
        evolutionParamsChanged();
        break;
    case gui::EGET_ELEMENT_FOCUSED:
        // An empty seed box means a fresh seed, so it keeps its text.
        if (caller->getType() == gui::EGUIET_EDIT_BOX && caller != seedBox && isShown(caller)) {
            caller->setText(L"");
            const EditBoxes boxes = editBoxes();
            for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
                focusedSinceWritten[box] = focusedSinceWritten[box] || boxes[box] == caller;
        }
        break;
    case gui::EGET_BUTTON_CLICKED:
        if (isShown(caller))
            buttonClicked(caller->getID());
        break;
    case gui::EGET_LISTBOX_SELECTED_AGAIN:
        if (caller->getID() == LoadDialog::LIST_ID)
            loadPopulation(loadDialog.chosenPath());
        break;
    case gui::EGET_FILE_SELECTED:
        loadPopulation(LoadDialog::selectedPath(event.GUIEvent));
        break;
    default:
        break;
    }
    return false;
}

void GUI::buttonClicked(s32 id)
{
    switch (id) {
    case GUIElementIDs::START_BUTTON:
        startRun();
        break;
    case GUIElementIDs::CONTINUE_BUTTON:
        continueRun();
        break;
    case GUIElementIDs::NEW_POPULATION_BUTTON:
        startingPopulation.reset();
        startingPopulationName.clear();
        showPlan();
        break;
    case GUIElementIDs::PAUSE_BUTTON:
        togglePause();
        break;
    case GUIElementIDs::LOAD_POPULATION_BUTTON:
        openLoadDialog();
        break;
    case LoadDialog::LOAD_BUTTON_ID:
        loadPopulation(loadDialog.chosenPath());
        break;
    case LoadDialog::OTHER_FILE_BUTTON_ID:
        loadDialog.openOtherFile();
        break;
    case LoadDialog::CANCEL_BUTTON_ID:
        loadDialog.close();
        break;
    case GUIElementIDs::QUIT_BUTTON:
        engine.device->closeDevice();
        break;
    case GUIElementIDs::TOP_DOWN_CAMERA_BUTTON:
        cameraController->setCameraType(ECT_TOP_DOWN);
        windowPanel()->screenLog->writeLine(L"Top down camera view selected.");
        break;
    case GUIElementIDs::FOLLOW_CAMERA_BUTTON:
        cameraController->setCameraType(ECT_FOLLOW);
        windowPanel()->screenLog->writeLine(L"Camera is now following the best performing vehicle.");
        break;
    case GUIElementIDs::NORMAL_SPEED_BUTTON:
        cameraWindow->setVisible(true);
        runWindow->setVisible(true);
        hideWindow(fastModeWindow);
        engine.fastMode = false;
        break;
    case GUIElementIDs::FAST_MODE_BUTTON:
        hideWindow(cameraWindow);
        hideWindow(runWindow);
        fastModeWindow->setVisible(true);
        engine.fastMode = true;
        break;
    case GUIElementIDs::STOP_BUTTON:
        stopRun();
        break;
    case GUIElementIDs::SAVE_POPULATION_BUTTON:
        savePopulation();
        break;
    case GUIElementIDs::GRAPH_BUTTON:
        toggleGraph();
        break;
    default:
        break;
    }
}

bool GUI::clickIntoFocusedBox(const SEvent::SMouseInput& mouse)
{
    if (mouse.Event != EMIE_LMOUSE_PRESSED_DOWN && mouse.Event != EMIE_LMOUSE_LEFT_UP)
        return false;
    gui::IGUIElement* focused = engine.guiEnvironment->getFocus();
    if (!focused || focused->getType() != gui::EGUIET_EDIT_BOX || !isShown(focused) ||
        !focused->isPointInside(core::position2di(mouse.X, mouse.Y)))
        return false;
    // The first click empties a box; a click into the box being edited
    // selects its text instead, so that typing replaces it all the same.
    // The box would move its cursor to the click, so the click stops here.
    if (mouse.Event == EMIE_LMOUSE_PRESSED_DOWN) {
        SEvent selectAll{};
        selectAll.EventType = EET_KEY_INPUT_EVENT;
        selectAll.KeyInput.Key = KEY_KEY_A;
        selectAll.KeyInput.PressedDown = true;
        selectAll.KeyInput.Control = true;
        focused->OnEvent(selectAll);
    }
    return true;
}

bool GUI::windowKey(const SEvent::SKeyInput& key)
{
    gui::IGUIElement* focus = engine.guiEnvironment->getFocus();
    const bool running = loadError.empty() && windowPanel()->dashboard && world->evolver;
    const KeyBindings::Context context{focus && focus->getType() == gui::EGUIET_EDIT_BOX, running,
                                       engine.pause.paused()};
    const KeyBindings::Decision decision = KeyBindings::decide(key, context);
    keyPressed(decision.action);
    return decision.taken;
}

void GUI::keyPressed(KeyAction action)
{
    switch (action) {
    case KeyAction::QUIT: {
        const std::string kept = keepLastRun();
        if (!kept.empty())
            std::printf("%s\n", kept.c_str());
        engine.device->closeDevice();
        break;
    }
    case KeyAction::TOGGLE_HELP:
        if (windowPanel()->dashboard)
            windowPanel()->dashboard->helpShown = !windowPanel()->dashboard->helpShown;
        break;
    case KeyAction::TOGGLE_GRAPH:
        toggleGraph();
        break;
    case KeyAction::TOGGLE_NETWORK:
        windowPanel()->dashboard->networkShown = !windowPanel()->dashboard->networkShown;
        break;
    case KeyAction::TOGGLE_SENSOR_LINES:
        toggleView(engine.sensorLinesHidden, L"Sensor lines hidden (L shows them).", L"Sensor lines shown.");
        break;
    case KeyAction::TOGGLE_OTHER_CARS:
        toggleView(engine.otherCarsHidden, L"Only the followed car is drawn (B draws them all).",
                   L"Every car is drawn.");
        break;
    case KeyAction::TOGGLE_PAUSE:
        togglePause();
        break;
    case KeyAction::STEP:
        engine.pause.requestStep();
        break;
    case KeyAction::SAVE:
        savePopulation();
        break;
    case KeyAction::NONE:
        break;
    }
}

void GUI::togglePause()
{
    if (!world->evolver)
        return;
    engine.pause.toggle();
    pauseButton->setText(engine.pause.paused() ? L"Resume" : L"Pause");
}

void GUI::toggleView(bool& hidden, const wchar_t* hiddenLine, const wchar_t* shownLine)
{
    hidden = !hidden;
    windowPanel()->screenLog->writeLine(hidden ? hiddenLine : shownLine);
}

void GUI::toggleGraph()
{
    if (!windowPanel()->dashboard)
        return;
    windowPanel()->dashboard->graphShown = !windowPanel()->dashboard->graphShown;
    // A click has already flipped the button; a key has not.
    graphButton->setPressed(windowPanel()->dashboard->graphShown);
}

void GUI::startRun()
{
    // A second population would add a second set of cars to the arena.
    if (world->evolver)
        return;
    if (!StartPlan::startable(startingPopulation.get(), parameters)) {
        const std::string saved = std::to_string(startingPopulation->parameters.hiddenNeuronCount);
        logLines("Not started: the loaded networks have " + saved + " hidden neurons,",
                 "so Hidden neurons must be " + saved + ".");
        return;
    }
    if (*statusLine->getText()) {
        windowPanel()->screenLog->writeLine(L"Starting with the stored values shown in the boxes.");
        statusLine->setText(L"");
    }
    stoppedRun.reset();
    showPlan();
    beginRun({parameters, seed, startingPopulation, startingPopulationName});
    if (windowPanel()->dashboard)
        windowPanel()->dashboard->runStarted();
}

void GUI::continueRun()
{
    if (world->evolver || !stoppedRun)
        return;
    RunOrigin origin = *stoppedRun;
    stoppedRun.reset();
    // The run's own values, whatever the boxes were changed to since Stop.
    parameters = origin.parameters;
    updateGuiContents();
    beginRun(origin);
}

void GUI::beginRun(const RunOrigin& origin)
{
    hideWindow(parameterWindow);
    cameraWindow->setVisible(true);
    runWindow->setVisible(true);
    engine.pause.reset();
    pauseButton->setText(L"Pause");

    recorder = std::make_unique<PopulationRecorder>(origin.parameters);
    if (origin.populationFinishedByTheRun)
        recorder->takeUp(*origin.population);
    world->addGenerationObserver(*recorder);
    std::string line;
    currentRun = RunStarter::begin(*world, origin, engine.timer->getTime(), line);
    windowPanel()->screenLog->writeLine(core::stringw(line.c_str()).c_str());
    if (windowPanel()->dashboard)
        windowPanel()->dashboard->randomSource = core::stringw(RunStarter::randomSource(*currentRun).c_str());
}

void GUI::stopRun()
{
    const std::string kept = keepLastRun();
    if (currentRun) {
        // Continue runs the generation under way again from its start: from
        // the last finished one, or from the run's own beginning.
        stoppedRun = currentRun;
        if (recorder && recorder->hasGeneration()) {
            stoppedRun->population = std::make_shared<const SavedPopulation>(recorder->last());
            stoppedRun->populationName = "the stopped run";
            stoppedRun->populationFinishedByTheRun = true;
            stoppedRun->seed.reset();
        }
        currentRun.reset();
    }
    parameterWindow->setVisible(true);
    hideWindow(cameraWindow);
    hideWindow(runWindow);
    if (recorder) {
        world->removeGenerationObserver(*recorder);
        recorder.reset();
    }
    delete world->evolver;
    world->evolver = nullptr;
    world->destroyVehicles();
    engine.pause.reset();
    windowPanel()->screenLog->clear();
    if (!kept.empty())
        windowPanel()->screenLog->writeLine(core::stringw(kept.c_str()).c_str());
    showPlan();
}

std::string GUI::keepLastRun()
{
    if (!world->evolver)
        return std::string();
    if (!recorder || !recorder->hasGeneration())
        return "No generation had finished: last-run.txt was not written.";
    std::string where;
    std::string problem;
    const std::string folder = saveInDataFolder(LAST_RUN_NAME, where, problem);
    if (folder.empty())
        return "The last run was not kept" + where + " " + problem;
    return "Generation " + std::to_string(recorder->last().generation) + " kept in "
        + (std::filesystem::path(folder) / LAST_RUN_NAME).string();
}

void GUI::openLoadDialog()
{
    std::string problem;
    const std::string folder = UserDataFolder::path(problem);
    if (folder.empty()) {
        planText->setText(core::stringw(("No data folder to list: " + problem).c_str()).c_str());
        return;
    }
    loadDialog.open(folder);
}

void GUI::loadPopulation(const std::string& path)
{
    if (path.empty() || world->evolver)
        return;
    loadDialog.close();
    SavedPopulation population;
    const std::string problem = PopulationFile::readFile(path, population);
    if (!problem.empty()) {
        planText->setText(core::stringw(("Not loaded: " + problem).c_str()).c_str());
        return;
    }
    setStartingPopulation(population, path);
}

void GUI::showPlan()
{
    const std::string plan = StartPlan::describe(startingPopulation.get(), startingPopulationName, parameters);
    planText->setText(core::stringw(plan.c_str()).c_str());
    continueButton->setVisible(stoppedRun.has_value());
    newPopulationButton->setVisible(startingPopulation != nullptr);
}

void GUI::setStartingPopulation(const SavedPopulation& population, const std::string& fileName)
{
    startingPopulation = std::make_shared<const SavedPopulation>(population);
    startingPopulationName = std::filesystem::path(fileName).filename().string();
    parameters = population.parameters;
    updateGuiContents();
}

void GUI::savePopulation()
{
    if (!recorder || !recorder->hasGeneration()) {
        windowPanel()->screenLog->writeLine(L"No generation has finished yet: there is nothing to save.");
        return;
    }
    const int generation = recorder->last().generation;
    char date[32] = "undated";
    const std::time_t now = std::time(nullptr);
    if (const std::tm* local = std::localtime(&now))
        std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", local);
    const std::string name = std::string("population-") + date + "-generation-" + std::to_string(generation) + ".txt";
    std::string where;
    std::string problem;
    const std::string folder = saveInDataFolder(name, where, problem);
    if (folder.empty()) {
        logLines("Population not saved" + where, problem);
        return;
    }
    // Two lines, so that the file's name is not cut off at the log's edge.
    logLines("Generation " + std::to_string(generation) + " saved in " + folder, "as " + name);
}

std::string GUI::saveInDataFolder(const std::string& name, std::string& where, std::string& problem)
{
    where = ":";
    const std::string folder = UserDataFolder::create(problem);
    if (folder.empty())
        return folder;
    const std::string file = (std::filesystem::path(folder) / name).string();
    problem = recorder->save(file);
    if (!problem.empty()) {
        where = " in " + file + ":";
        return std::string();
    }
    return folder;
}

void GUI::logLines(const std::string& first, const std::string& second)
{
    windowPanel()->screenLog->writeLines(core::stringw(first.c_str()).c_str(), core::stringw(second.c_str()).c_str());
}

void GUI::updateGuiContents()
{
    ParameterTexts::write(parameters, writtenTexts);
    const EditBoxes boxes = editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        boxes[box]->setText(writtenTexts[box].c_str());
    focusedSinceWritten.fill(false);
    selectorBox->setSelected(parameters.selectorType);
    seedBox->setText(seed ? core::stringw(std::to_string(*seed).c_str()).c_str() : L"");
    showPlan();
}

void GUI::evolutionParamsChanged()
{
    core::stringw texts[ParameterTexts::BOX_COUNT];
    const EditBoxes boxes = editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        texts[box] = boxes[box]->getText();
    std::string seedText;
    for (const wchar_t* c = seedBox->getText(); *c; ++c)
        seedText += *c < 128 ? static_cast<char>(*c) : '?';
    unsigned typedSeed = 0;
    const bool seedAccepted = seedText.empty() || RunSeed::read(seedText, typedSeed);
    std::string refusal = ParameterRefusal::editMessage(texts, writtenTexts, selectorBox->getSelected());
    if (refusal.empty() && !seedAccepted)
        refusal = RunSeed::refusal(seedText);
    bool edited = selectorBox->getSelected() != parameters.selectorType ||
                  seedText != (seed ? std::to_string(*seed) : std::string());
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        edited = edited || texts[box] != writtenTexts[box];
    // Reading stores all values or none; either way the boxes then show
    // what the run will use.
    if (!seedAccepted || !ParameterTexts::read(texts, selectorBox->getSelected(), parameters, editedBoxes())) {
        if (!refusal.empty()) {
            statusLine->setText(core::stringw(refusal.c_str()).c_str());
            logLines(refusal, "The boxes show the stored values again.");
        }
    } else {
        if (seedText.empty())
            seed.reset();
        else
            seed = typedSeed;
        if (edited)
            statusLine->setText(L"");
    }
    updateGuiContents();
}

GUI::EditBoxes GUI::editBoxes() const
{
    return {generationTimeBox,    itemCountBox,         populationSizeBox,
            eliteCountBox,        crossoverRateBox,     mutationRateBox,
            mutationMagnitudeBox, hiddenNeuronCountBox, weightRangeBox};
}

ParameterTexts::Edited GUI::editedBoxes() const
{
    ParameterTexts::Edited edited;
    const EditBoxes boxes = editBoxes();
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box)
        edited[box] = focusedSinceWritten[box] || writtenTexts[box] != core::stringw(boxes[box]->getText());
    return edited;
}

core::stringw GUI::numberToString(float value)
{
    return modules::numberToString(value);
}

} // namespace modules
