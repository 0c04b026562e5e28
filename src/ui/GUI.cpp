/*
 * Receives the device's events and turns them into changes to the panel, the camera, the run or
 * the engine's display flags. OnEvent sorts them by type: keys go through windowKey to KeyBindings
 * and then keyPressed, mouse input is offered to the focused edit box before the arena, and GUI
 * events reach the form, buttonClicked or the load dialog. Keys and buttons for the same action
 * meet in one method, such as togglePause or savePopulation, so both keep the panel in step. A
 * non-empty loadError shuts out GUI events and arena clicks, because the layout may then be
 * incomplete.
 */
#include "ui/GUI.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell/CameraController.h"
#include "shell/Engine.h"
#include "ui/Dashboard.h"
#include "ui/GUIElementIDs.h"
#include "ui/ScreenLog.h"
#include "ui/WindowPanel.h"
#include "monitor/CarPick.h"
#include "monitor/TextSize.h"
#include "world/Vehicle.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

// Half a car's length and a little more: a click on any part of a car takes it.
const f32 CAR_REACH = 0.12f;
// The middle of a car above its position on the floor.
const f32 CAR_MIDDLE_HEIGHT = 0.035f;

CarPick::Vector pickVector(const core::vector3df& v)
{
    return {v.X, v.Y, v.Z};
}

} // namespace

// The form is built on the layout, so the layout member has to stay declared before the form in
// the class.
GUI::GUI(World* world, CameraController* cameraController)
    : world(world), cameraController(cameraController), form(layout), runs(*world)
{
    engine.device->setEventReceiver(this);
    engine.cursorControl->setVisible(true);
    loadError = layout.load();
    // After a failed load the elements that updateGuiContents writes to may not exist, so the
    // boxes and the plan line stay unfilled.
    if (loadError.empty())
        updateGuiContents();
}

// For mouse and key input, true stops the event here and false lets Irrlicht pass it on to its GUI
// elements.
bool GUI::OnEvent(const SEvent& event)
{
    // Mouse moves and key releases count here too, whether or not anything below acts on them.
    if (event.EventType == EET_MOUSE_INPUT_EVENT || event.EventType == EET_KEY_INPUT_EVENT) {
        engine.lastInputTime = engine.timer->getTime();
        engine.inputSinceFrame = true;
    }
    // The panel takes the device's events, the engine's messages with them.
    if (event.EventType == EET_LOG_TEXT_EVENT)
        return engine.messageReceiver && engine.messageReceiver->OnEvent(event);
    if (event.EventType == EET_KEY_INPUT_EVENT)
        return windowKey(event.KeyInput);
    // The order matters: a press inside the box being edited is used up there and never reaches
    // the arena test.
    if (event.EventType == EET_MOUSE_INPUT_EVENT)
        return clickIntoFocusedBox(event.MouseInput) || mouseOnArena(event.MouseInput);
    // Without a complete panel the program is on its way out.
    if (event.EventType != EET_GUI_EVENT || !loadError.empty() || !event.GUIEvent.Caller)
        return false;

    gui::IGUIElement* caller = event.GUIEvent.Caller;
    switch (event.GUIEvent.EventType) {
    // Leaving an element, Enter in a box and a new combo box choice all read the form again. The
    // caller is not checked, so this also runs when nothing was edited.
    case gui::EGET_ELEMENT_FOCUS_LOST:
    case gui::EGET_EDITBOX_ENTER:
    case gui::EGET_COMBO_BOX_CHANGED: parametersEdited(); break;
    case gui::EGET_ELEMENT_FOCUSED: form.boxFocused(caller); break;
    case gui::EGET_BUTTON_CLICKED:
        if (PanelLayout::isShown(caller))
            buttonClicked(caller->getID());
        break;
    // Choosing the selected entry again does the same as the Load button. The ID is checked
    // because other list boxes can raise this event.
    case gui::EGET_LISTBOX_SELECTED_AGAIN:
        if (caller->getID() == LoadDialog::LIST_ID)
            loadPopulation(loadDialog.chosenPath());
        break;
    case gui::EGET_FILE_SELECTED: loadPopulation(LoadDialog::selectedPath(event.GUIEvent)); break;
    default: break;
    }
    // False matters for the focus events: Irrlicht cancels a focus change whose event is absorbed.
    return false;
}

// IDs of the panel and of the load dialog share this one switch, so the two sets must not overlap;
// a duplicate case label would not compile.
void GUI::buttonClicked(s32 id)
{
    switch (id) {
    case GUIElementIDs::START_BUTTON: startRun(); break;
    case GUIElementIDs::CONTINUE_BUTTON: continueRun(); break;
    // The population and its name are dropped together, and showPlan then hides this button
    // because no starting population is left.
    case GUIElementIDs::NEW_POPULATION_BUTTON:
        runs.startingPopulation.reset();
        runs.startingPopulationName.clear();
        showPlan();
        break;
    case GUIElementIDs::PAUSE_BUTTON: togglePause(); break;
    case GUIElementIDs::LOAD_POPULATION_BUTTON: openLoadDialog(); break;
    case LoadDialog::LOAD_BUTTON_ID: loadPopulation(loadDialog.chosenPath()); break;
    case LoadDialog::OTHER_FILE_BUTTON_ID: loadDialog.openOtherFile(); break;
    case LoadDialog::CANCEL_BUTTON_ID: loadDialog.close(); break;
    case GUIElementIDs::DEFAULTS_BUTTON:
        form.showDefaults();
        logLine("Default values in the boxes: Enter or Start takes them.");
        break;
    case GUIElementIDs::QUIT_BUTTON: engine.device->closeDevice(); break;
    case GUIElementIDs::TOP_DOWN_CAMERA_BUTTON:
        cameraController->setCameraType(ECT_TOP_DOWN);
        windowPanel()->screenLog->writeLine(L"Top down camera view selected.");
        break;
    case GUIElementIDs::FOLLOW_CAMERA_BUTTON:
        cameraController->followBest(world->highlightedVehicle);
        windowPanel()->screenLog->writeLine(L"Camera is now following the best performing vehicle.");
        break;
    case GUIElementIDs::NORMAL_SPEED_BUTTON:
        layout.cameraWindow->setVisible(true);
        layout.runWindow->setVisible(true);
        PanelLayout::hide(layout.fastModeWindow);
        engine.fastMode = false;
        break;
    // Mirrors the normal speed case: both must set the same three windows and the flag, or a
    // window of the other mode would stay on screen.
    case GUIElementIDs::FAST_MODE_BUTTON:
        PanelLayout::hide(layout.cameraWindow);
        PanelLayout::hide(layout.runWindow);
        layout.fastModeWindow->setVisible(true);
        engine.fastMode = true;
        break;
    case GUIElementIDs::STOP_BUTTON: stopRun(); break;
    case GUIElementIDs::SAVE_POPULATION_BUTTON: savePopulation(); break;
    case GUIElementIDs::GRAPH_BUTTON: toggleGraph(); break;
    case GUIElementIDs::SAVE_FITNESS_BUTTON: saveFitnessHistory(); break;
    default: break;
    }
}

// A click into a box without the focus fails the tests here and goes on to Irrlicht, which gives
// the box the focus; the focus event then brings the form in through boxFocused.
bool GUI::clickIntoFocusedBox(const SEvent::SMouseInput& mouse)
{
    // The release is handled along with the press, since the box would also move its cursor on the
    // release and lose the selection.
    if (mouse.Event != EMIE_LMOUSE_PRESSED_DOWN && mouse.Event != EMIE_LMOUSE_LEFT_UP)
        return false;
    gui::IGUIElement* focused = engine.guiEnvironment->getFocus();
    if (!focused || focused->getType() != gui::EGUIET_EDIT_BOX || !PanelLayout::isShown(focused) ||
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
        // Ctrl+A goes straight to the box, past OnEvent, so it is not looked up as a key of the
        // window.
        focused->OnEvent(selectAll);
    }
    return true;
}

// The wheel works with or without a run, while picking a car needs a run, all cars drawn and a
// point outside the dashboard's panels.
bool GUI::mouseOnArena(const SEvent::SMouseInput& mouse)
{
    if (mouse.Event != EMIE_MOUSE_WHEEL && mouse.Event != EMIE_LMOUSE_PRESSED_DOWN)
        return false;
    if (!loadError.empty())
        return false;
    gui::IGUIElement* root = engine.guiEnvironment->getRootGUIElement();
    const gui::IGUIElement* under = root->getElementFromPoint(core::position2di(mouse.X, mouse.Y));
    // The root element spans the whole window, so finding the root itself means that no panel
    // element lies under the mouse.
    if (under && under != root)
        return false;
    if (mouse.Event == EMIE_MOUSE_WHEEL) {
        cameraController->zoom(mouse.Wheel);
        return true;
    }
    Dashboard* dashboard = windowPanel()->dashboard;
    if (!dashboard || !runs.running() || engine.otherCarsHidden || dashboard->covers(mouse.X, mouse.Y))
        return false;
    Vehicle* car = carAt(mouse.X, mouse.Y);
    // A click on the car already chosen changes nothing and logs nothing. If the camera follows
    // that car only as the best one, the click still goes through and makes it the chosen car.
    if (!car || (car == cameraController->followedVehicle && cameraController->carChosen))
        return false;
    cameraController->followChosen(car);
    // Cars are numbered from one in the log: the vehicle at index 4 is car 5.
    const auto number = std::find(world->vehicles.begin(), world->vehicles.end(), car) - world->vehicles.begin() + 1;
    logLine("Following car " + std::to_string(number) + " (Follow best car goes back).");
    return false;
}

// Casts a ray from the camera through the clicked pixel and lets CarPick choose among the cars'
// middles.
Vehicle* GUI::carAt(s32 x, s32 y) const
{
    const core::line3df ray = engine.sceneManager->getSceneCollisionManager()->getRayFromScreenCoordinates(
        core::position2di(x, y), cameraController->camera);
    // Filled in the order of world->vehicles, so the index CarPick returns is also the index of
    // the vehicle. Skipping a vehicle here would shift the result to a wrong car.
    std::vector<CarPick::Vector> middles;
    middles.reserve(world->vehicles.size());
    for (const Vehicle* vehicle : world->vehicles)
        middles.push_back(pickVector(vehicle->node->getPosition() + core::vector3df(0, CAR_MIDDLE_HEIGHT, 0)));
    const int picked = CarPick::nearest(pickVector(ray.start), pickVector(ray.end - ray.start), middles, CAR_REACH);
    return picked == CarPick::NONE ? nullptr : world->vehicles[static_cast<std::size_t>(picked)];
}

// Gathers what decides a key's meaning (an edit box with the focus, a run, a pause), has
// KeyBindings decide, then carries the action out.
bool GUI::windowKey(const SEvent::SKeyInput& key)
{
    gui::IGUIElement* focus = engine.guiEnvironment->getFocus();
    // The load check comes first so that the window panel is asked for its dashboard only when the
    // layout is complete.
    const bool running = loadError.empty() && windowPanel()->dashboard && runs.running();
    const KeyBindings::Context context{focus && focus->getType() == gui::EGUIET_EDIT_BOX, running,
                                       engine.pause.paused()};
    const KeyBindings::Decision decision = KeyBindings::decide(key, context);
    keyPressed(decision.action);
    // Tells whether the key was taken, not whether the action had an effect: togglePause, for one,
    // may return without changing anything.
    return decision.taken;
}

void GUI::keyPressed(KeyAction action)
{
    switch (action) {
    case KeyAction::QUIT: engine.device->closeDevice(); break;
    case KeyAction::TOGGLE_HELP:
        if (windowPanel()->dashboard)
            windowPanel()->dashboard->helpShown = !windowPanel()->dashboard->helpShown;
        break;
    case KeyAction::TOGGLE_GRAPH: toggleGraph(); break;
    case KeyAction::TOGGLE_NETWORK: toggleNetwork(); break;
    case KeyAction::TOGGLE_SENSOR_LINES:
        toggleView(engine.sensorLinesHidden, L"Sensor lines hidden (L shows them).", L"Sensor lines shown.");
        break;
    case KeyAction::TOGGLE_OTHER_CARS:
        toggleView(engine.otherCarsHidden, L"Only the followed car is drawn (B draws them all).",
                   L"Every car is drawn.");
        break;
    case KeyAction::TOGGLE_PAUSE: togglePause(); break;
    case KeyAction::STEP: engine.pause.requestStep(); break;
    case KeyAction::SAVE: savePopulation(); break;
    case KeyAction::SAVE_FITNESS: saveFitnessHistory(); break;
    case KeyAction::TEXT_LARGER:
    case KeyAction::TEXT_SMALLER:
    case KeyAction::TEXT_FOR_SCREEN: changeTextSize(action); break;
    case KeyAction::NONE: break;
    }
}

void GUI::changeTextSize(KeyAction action)
{
    Dashboard* dashboard = windowPanel()->dashboard;
    if (!dashboard)
        return;
    // The last branch is TEXT_FOR_SCREEN, the only other action keyPressed sends here.
    const int size = action == KeyAction::TEXT_LARGER    ? TextSize::larger(dashboard->textSize)
                     : action == KeyAction::TEXT_SMALLER ? TextSize::smaller(dashboard->textSize)
                                                         : dashboard->screenTextSize();
    dashboard->setTextSize(size);
    std::string line = std::string("Text size ") + TextSize::name(size);
    // Compares sizes, not actions, so stepping up or down onto the screen's own size is reported
    // as such too.
    if (size == dashboard->screenTextSize())
        line += ", the screen's";
    line += " (Ctrl+Plus, Ctrl+Minus and Ctrl+0 change it).";
    windowPanel()->screenLog->writeLine(core::stringw(line.c_str()).c_str());
}

// Serves both the key and the button, so it sets the button's text itself. The text names what the
// next click does: Resume while paused, Pause while running.
void GUI::togglePause()
{
    if (!runs.running())
        return;
    engine.pause.toggle();
    layout.pauseButton->setText(engine.pause.paused() ? L"Resume" : L"Pause");
}

// Flips the caller's flag in place, so the line is chosen by the new state, not the old one.
void GUI::toggleView(bool& hidden, const wchar_t* hiddenLine, const wchar_t* shownLine)
{
    hidden = !hidden;
    windowPanel()->screenLog->writeLine(hidden ? hiddenLine : shownLine);
}

void GUI::toggleNetwork()
{
    Dashboard& dashboard = *windowPanel()->dashboard;
    dashboard.networkShown = !dashboard.networkShown;
    // The panel shows the followed car's network: in the top-down camera
    // the key would seem to do nothing.
    if (cameraController->type != ECT_FOLLOW)
        logLine(dashboard.networkShown ? "Network panel on: it shows when the camera follows a car."
                                       : "Network panel off (N shows it again).");
}

// The button is set to the dashboard's state instead of being flipped, so it ends up right from a
// key as well as from a click.
void GUI::toggleGraph()
{
    if (!windowPanel()->dashboard)
        return;
    windowPanel()->dashboard->graphShown = !windowPanel()->dashboard->graphShown;
    // A click has already flipped the button; a key has not.
    layout.graphButton->setPressed(windowPanel()->dashboard->graphShown);
}

} // namespace modules
