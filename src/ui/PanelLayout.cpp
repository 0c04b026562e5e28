/*
 * Loads the control panel's font and layout, proves that the layout holds what the program needs,
 * and only then fills the element pointers of PanelLayout. The table of expected elements drives
 * the check: layoutProblem() walks it and returns the first mismatch as text, which load() passes
 * on as its own result. The casts in load() rest on that check, so an element that is to be
 * fetched and cast needs a row in the table. Once the panel is up, hide() and isShown() deal with
 * visibility, which in the engine is a flag of each single element and says nothing about the
 * windows around it.
 */
#include "ui/PanelLayout.h"

#include <algorithm>

#include "evolution/EvolutionParameters.h"
#include "shell/Engine.h"
#include "ui/GUIElementIDs.h"
#include "ui/PanelTooltips.h"
#include "ui/ScreenLog.h"

using namespace irr;

namespace modules {

namespace {

// Used in the messages alone: load() hands the engine LAYOUT_NAME, so the two have to change
// together.
const std::string LAYOUT_PATH = "media/gui.xml";
// Between the parameter window and the log below it.
const s32 LOG_GAP = 4;

// Everything the program expects of the layout: each ID once, of its type,
// windows at the top level and every control inside its window.
struct PanelElement {
    s32 id;
    gui::EGUI_ELEMENT_TYPE type;
    // 0 marks a window that must hang directly from the root; any other value is the ID of the
    // window the element must lie in.
    s32 windowId;
    // Goes into the messages, so that a broken layout can be mended without looking up the ID.
    const char* role;
};

// The windows come before their controls, so a missing window is reported as such and not as a
// control lying in the wrong place. The type in a row is what makes the matching static_cast in
// load() valid.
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
    {GUIElementIDs::MUTATION_MAGNITUDE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW,
     "mutation magnitude box"},
    {GUIElementIDs::HIDDEN_NEURON_COUNT_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW,
     "hidden neuron count box"},
    {GUIElementIDs::WEIGHT_RANGE_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "weight range box"},
    {GUIElementIDs::QUIT_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW, "quit button"},
    {GUIElementIDs::SEED_BOX, gui::EGUIET_EDIT_BOX, GUIElementIDs::PARAMETER_WINDOW, "seed box"},
    {GUIElementIDs::PLAN_TEXT, gui::EGUIET_STATIC_TEXT, GUIElementIDs::PARAMETER_WINDOW, "start plan text"},
    {GUIElementIDs::CONTINUE_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW, "continue button"},
    {GUIElementIDs::LOAD_POPULATION_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW,
     "load population button"},
    {GUIElementIDs::NEW_POPULATION_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW,
     "new population button"},
    {GUIElementIDs::DEFAULTS_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::PARAMETER_WINDOW, "defaults button"},
    {GUIElementIDs::STATUS_LINE, gui::EGUIET_STATIC_TEXT, GUIElementIDs::PARAMETER_WINDOW, "status line"},
    {GUIElementIDs::TOP_DOWN_CAMERA_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::CAMERA_WINDOW, "top down camera button"},
    {GUIElementIDs::FOLLOW_CAMERA_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::CAMERA_WINDOW, "follow camera button"},
    {GUIElementIDs::NORMAL_SPEED_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::FAST_MODE_WINDOW, "normal speed button"},
    {GUIElementIDs::FAST_MODE_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "fast mode button"},
    {GUIElementIDs::STOP_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "stop button"},
    {GUIElementIDs::SAVE_POPULATION_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "save population button"},
    {GUIElementIDs::GRAPH_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "graph button"},
    {GUIElementIDs::PAUSE_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "pause button"},
    {GUIElementIDs::SAVE_FITNESS_BUTTON, gui::EGUIET_BUTTON, GUIElementIDs::RUN_WINDOW, "save fitness history button"},
};

// The article is part of the name because the result follows "is not" in a message. The five cases
// are the types used in PANEL_ELEMENTS; a row of a new type needs its case here, or its message
// will say "another element".
const char* typeName(gui::EGUI_ELEMENT_TYPE type)
{
    switch (type) {
    case gui::EGUIET_WINDOW: return "a window";
    case gui::EGUIET_BUTTON: return "a button";
    case gui::EGUIET_EDIT_BOX: return "an edit box";
    case gui::EGUIET_COMBO_BOX: return "a combo box";
    case gui::EGUIET_STATIC_TEXT: return "a static text";
    default: return "another element";
    }
}

// Counts the start element itself and everything below it, at any depth: a window with ID 5
// holding a button with ID 5 gives 1 + 1 = 2.
int countID(s32 id, gui::IGUIElement* start)
{
    int count = start->getID() == id ? 1 : 0;
    for (gui::IGUIElement* child : start->getChildren())
        count += countID(id, child);
    return count;
}

// A role "start button" with ID 7 gives "start button (ID 7)".
std::string describe(const PanelElement& element)
{
    return std::string(element.role) + " (ID " + std::to_string(element.id) + ")";
}

// Empty when the loaded layout holds every element as the program needs it.
std::string layoutProblem()
{
    gui::IGUIElement* root = engine.guiEnvironment->getRootGUIElement();
    for (const PanelElement& expected : PANEL_ELEMENTS) {
        // The checks run from existence to place, and the order matters: the later ones call
        // methods on the element, so it must have been found first.
        gui::IGUIElement* element = GUIElementIDs::getElementFromID(expected.id, nullptr);
        if (!element)
            return LAYOUT_PATH + " has no " + describe(expected);
        // A lookup by ID gives back a single element, so a second one with the same ID would stay
        // unnoticed and its input would be mistaken for the first one's.
        if (countID(expected.id, root) > 1)
            return LAYOUT_PATH + " holds more than one element with ID " + std::to_string(expected.id);
        if (element->getType() != expected.type)
            return "the " + describe(expected) + " in " + LAYOUT_PATH + " is not " + typeName(expected.type);
        if (expected.windowId == 0 && element->getParent() != root)
            return "the " + describe(expected) + " in " + LAYOUT_PATH + " is not a top-level window";
        if (expected.windowId != 0) {
            // The window's own row has been checked by now. isMyChild() looks through all levels,
            // so a control may sit in a group inside its window and still pass.
            gui::IGUIElement* window = GUIElementIDs::getElementFromID(expected.windowId, nullptr);
            if (!window || !window->isMyChild(element))
                return "the " + describe(expected) + " in " + LAYOUT_PATH + " does not lie inside window " +
                       std::to_string(expected.windowId);
        }
    }
    // The loop above has already established that this element exists and is a combo box, so it
    // needs no null check here.
    const auto* selector =
        static_cast<gui::IGUIComboBox*>(GUIElementIDs::getElementFromID(GUIElementIDs::SELECTOR_BOX, nullptr));
    if (selector->getItemCount() != EvolutionParameters::SELECTOR_COUNT)
        return "the selector box (ID " + std::to_string(GUIElementIDs::SELECTOR_BOX) + ") in " + LAYOUT_PATH +
               " must hold exactly " + std::to_string(EvolutionParameters::SELECTOR_COUNT) + " items, it holds " +
               std::to_string(selector->getItemCount());
    return std::string();
}

// Moves the window in two passes, first sideways and then up or down, and keeps its size. A window
// 300 wide on a screen 800 wide gets left = 400 - 150 = 250 and right = 550.
void centre(gui::IGUIElement* window)
{
    const core::rect<s32>& viewPort = engine.driver->getViewPort();
    const s32 screenWidth = viewPort.LowerRightCorner.X - viewPort.UpperLeftCorner.X;
    const s32 screenHeight = viewPort.LowerRightCorner.Y - viewPort.UpperLeftCorner.Y;

    core::rect<s32> area = window->getRelativePosition();
    const s32 width = area.LowerRightCorner.X - area.UpperLeftCorner.X;
    const s32 left = screenWidth / 2 - width / 2;
    window->setRelativePosition(core::rect<s32>(left, area.UpperLeftCorner.Y, left + width, area.LowerRightCorner.Y));

    // Read again after the sideways move: the second call sets all four edges, and with the old
    // rectangle it would put the window back to its former X.
    area = window->getRelativePosition();
    const s32 height = area.LowerRightCorner.Y - area.UpperLeftCorner.Y;
    // Above the log where the screen is too low for the middle: the log says
    // why an edit was refused while the window's status line does.
    const s32 clearOfLog = screenHeight - ScreenLog::HEIGHT_FROM_BOTTOM - LOG_GAP - height;
    // The smaller value is the higher place. On a screen 600 high, with a window of 400 and a log
    // reaching 100 from the bottom, the middle is 100 but clearOfLog is 600 - 100 - 4 - 400 = 96,
    // so top is 96. A window too tall for both gets 0: it may then cover the log, but its title
    // bar stays on the screen.
    const s32 top = std::max(0, std::min(screenHeight / 2 - height / 2, clearOfLog));
    window->setRelativePosition(core::rect<s32>(area.UpperLeftCorner.X, top, area.LowerRightCorner.X, top + height));
}

} // namespace

// Stops at the first step that fails and returns its message; the element pointers are assigned
// only after the last check, so a failure leaves them as they were.
std::string PanelLayout::load()
{
    gui::IGUIEnvironment* environment = engine.guiEnvironment;
    gui::IGUIFont* font = environment->getFont(FONT_PATH);
    if (!font)
        return std::string("cannot load the font ") + FONT_PATH;
    gui::IGUISkin* skin = environment->getSkin();
    skin->setFont(font, gui::EGDF_DEFAULT);
    // The default skin draws the combo box's drop-down list see-through, over
    // the boxes below it; an opaque list stays readable.
    video::SColor listBackground = skin->getColor(gui::EGDC_3D_HIGH_LIGHT);
    // Only the alpha changes, the colour stays. It belongs to the skin, so whatever else is drawn
    // with it turns opaque too.
    listBackground.setAlpha(255);
    skin->setColor(gui::EGDC_3D_HIGH_LIGHT, listBackground);
    // With no parent given, the elements are put under the root, where layoutProblem() expects the
    // windows.
    if (!environment->loadGUI(LAYOUT_NAME, nullptr))
        return "cannot load the panel layout " + LAYOUT_PATH;
    // Must come before the lookups below, which neither test for null nor check a type before
    // casting.
    const std::string problem = layoutProblem();
    if (!problem.empty())
        return problem;

    auto find = [](s32 id) { return GUIElementIDs::getElementFromID(id, nullptr); };
    parameterWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::PARAMETER_WINDOW));
    cameraWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::CAMERA_WINDOW));
    fastModeWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::FAST_MODE_WINDOW));
    runWindow = static_cast<gui::IGUIWindow*>(find(GUIElementIDs::RUN_WINDOW));
    // The edit boxes are kept as plain elements, since reading and setting their text needs no
    // more than the base class.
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
    // A push button keeps its state between clicks, so the initial state has to agree with the
    // graph being shown at first.
    graphButton->setPressed(true);
    seedBox = find(GUIElementIDs::SEED_BOX);
    planText = find(GUIElementIDs::PLAN_TEXT);
    continueButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::CONTINUE_BUTTON));
    newPopulationButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::NEW_POPULATION_BUTTON));
    pauseButton = static_cast<gui::IGUIButton*>(find(GUIElementIDs::PAUSE_BUTTON));
    statusLine = static_cast<gui::IGUIStaticText*>(find(GUIElementIDs::STATUS_LINE));
    PanelTooltips::apply();

    centre(parameterWindow);
    // A click on an engine window's close button removes the window unless the event is taken, and
    // the pointers held here would outlive their elements. With the button hidden there is nothing
    // to click.
    for (gui::IGUIWindow* window : {parameterWindow, cameraWindow, fastModeWindow, runWindow})
        window->getCloseButton()->setVisible(false);
    cameraWindow->setVisible(false);
    fastModeWindow->setVisible(false);
    runWindow->setVisible(false);
    return std::string();
}

// The order is that of ParameterTexts::BoxIndex and of BOX_IDS in the tooltips; all entries share
// one type, so the compiler would not notice a swap, and a box left out would leave a null at the
// end. The seed and selector boxes are not among them. Before load() has succeeded the entries are
// null.
PanelLayout::EditBoxes PanelLayout::editBoxes() const
{
    return {generationTimeBox, itemCountBox,         populationSizeBox,    eliteCountBox, crossoverRateBox,
            mutationRateBox,   mutationMagnitudeBox, hiddenNeuronCountBox, weightRangeBox};
}

// An element acts only while it and every window around it can be seen.
bool PanelLayout::isShown(gui::IGUIElement* element)
{
    // Climbs to the root, whose parent is null, and stops at the first hidden element. A null
    // element never enters the loop and counts as shown.
    for (; element; element = element->getParent()) {
        if (!element->isVisible())
            return false;
    }
    return true;
}

// The engine leaves the focus on a hidden element, where Space or Enter
// would still click it.
void PanelLayout::hide(gui::IGUIWindow* window)
{
    // Hidden first, so that the mouse event posted below no longer finds the window under the
    // cursor.
    window->setVisible(false);
    gui::IGUIElement* focus = engine.guiEnvironment->getFocus();
    // Focus outside this window is left alone, so that hiding it does not interrupt typing
    // elsewhere.
    if (focus && (focus == window || window->isMyChild(focus)))
        engine.guiEnvironment->removeFocus(focus);
    // The engine looks for the element under the mouse only when the mouse
    // moves, and would go on showing the hidden button's tooltip.
    SEvent still;
    still.EventType = EET_MOUSE_INPUT_EVENT;
    // SEvent does not clear its union, so without this the wheel and the button and key states
    // would hold leftover values.
    still.MouseInput = {};
    still.MouseInput.Event = EMIE_MOUSE_MOVED;
    // The cursor's real position, so the event reports a move that goes nowhere and merely makes
    // the engine look again.
    const core::position2di at = engine.cursorControl->getPosition();
    still.MouseInput.X = at.X;
    still.MouseInput.Y = at.Y;
    engine.guiEnvironment->postEventFromUser(still);
}

} // namespace modules
