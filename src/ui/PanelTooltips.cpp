/*
 * Composes the tooltips of the panel's controls and keeps the one on show in a suitable place.
 * Button texts come from a table and their key names from KeyBindings, while the edit boxes' texts
 * are put together from ParameterRefusal, so that a tooltip and a refusal draw on the same
 * wording. apply() hands the texts to the elements and therefore has to follow the loading of the
 * layout, as in PanelLayout::load(). placeShown() works later on the tooltip element that the
 * engine itself creates, and does nothing while none is shown.
 */
#include "ui/PanelTooltips.h"

#include <cctype>
#include <iterator>
#include <string>

#include "monitor/TooltipPlace.h"
#include "parameters/ParameterRefusal.h"
#include "shell/Engine.h"
#include "ui/GUIElementIDs.h"

using namespace irr;

namespace modules {

namespace {

// The texts begin in lower case, as buttonText() raises the first letter. The last field is the
// action whose key is added to the text if a binding is found for it.
const PanelTooltips::Button BUTTONS[] = {
    {GUIElementIDs::START_BUTTON, L"begins the evolution with the values above", KeyAction::NONE},
    {GUIElementIDs::CONTINUE_BUTTON, L"goes on with the stopped run as if Stop had not been pressed", KeyAction::NONE},
    {GUIElementIDs::LOAD_POPULATION_BUTTON, L"lists the saved populations, or opens any other file, to go on from",
     KeyAction::NONE},
    {GUIElementIDs::NEW_POPULATION_BUTTON, L"starts from a random population instead of the loaded one",
     KeyAction::NONE},
    {GUIElementIDs::DEFAULTS_BUTTON, L"puts the default values into the boxes; Enter or Start takes them",
     KeyAction::NONE},
    {GUIElementIDs::QUIT_BUTTON, L"ends the program", KeyAction::QUIT},
    {GUIElementIDs::TOP_DOWN_CAMERA_BUTTON, L"shows the whole arena from above", KeyAction::NONE},
    {GUIElementIDs::FOLLOW_CAMERA_BUTTON,
     L"follows the best car of the moment, tinted red, again after a click on a car", KeyAction::NONE},
    {GUIElementIDs::FAST_MODE_BUTTON, L"runs as fast as it can, hiding Pause, Stop and Save (Space pauses)",
     KeyAction::NONE},
    {GUIElementIDs::NORMAL_SPEED_BUTTON, L"runs the simulation in real time again", KeyAction::NONE},
    {GUIElementIDs::PAUSE_BUTTON, L"pauses or resumes the run", KeyAction::TOGGLE_PAUSE},
    {GUIElementIDs::STOP_BUTTON, L"ends the run and brings the parameter window back", KeyAction::NONE},
    {GUIElementIDs::SAVE_POPULATION_BUTTON, L"saves the last finished generation in your data folder", KeyAction::SAVE},
    {GUIElementIDs::GRAPH_BUTTON, L"shows or hides the fitness graph", KeyAction::TOGGLE_GRAPH},
    {GUIElementIDs::SAVE_FITNESS_BUTTON, L"saves the graph's fitness history as CSV in your data folder",
     KeyAction::SAVE_FITNESS},
};

// The edit boxes' IDs, in the order of ParameterTexts::BoxIndex.
const s32 BOX_IDS[ParameterTexts::BOX_COUNT] = {
    GUIElementIDs::GENERATION_TIME_BOX,    GUIElementIDs::ITEM_COUNT_BOX,          GUIElementIDs::POPULATION_SIZE_BOX,
    GUIElementIDs::ELITE_COUNT_BOX,        GUIElementIDs::CROSSOVER_RATE_BOX,      GUIElementIDs::MUTATION_RATE_BOX,
    GUIElementIDs::MUTATION_MAGNITUDE_BOX, GUIElementIDs::HIDDEN_NEURON_COUNT_BOX, GUIElementIDs::WEIGHT_RANGE_BOX,
};

// Works on a copy and changes only a to z: for "pauses" the first letter becomes 112 - 97 + 65 =
// 80, which is P. Empty text and other first characters stay as they are.
core::stringw capitalised(const wchar_t* text)
{
    core::stringw result(text);
    if (!result.empty() && result[0] >= L'a' && result[0] <= L'z')
        result[0] = result[0] - L'a' + L'A';
    return result;
}

} // namespace

const PanelTooltips::Button* PanelTooltips::beginButtons()
{
    return std::begin(BUTTONS);
}

// One past the last button, for use as the end of a loop and not to be read.
const PanelTooltips::Button* PanelTooltips::endButtons()
{
    return std::end(BUTTONS);
}

// With a binding whose key is named X, "ends the program" becomes "Ends the program (key X)";
// without one the bracket is left out.
core::stringw PanelTooltips::buttonText(const Button& button)
{
    core::stringw text = capitalised(button.does);
    if (const KeyBinding* binding = KeyBindings::forAction(button.key)) {
        text += L" (key ";
        text += binding->keyName;
        text += L")";
    }
    return text;
}

// Tries the buttons, then the seed and selector boxes, then the edit boxes; an ID that belongs to
// none of them gives an empty text.
core::stringw PanelTooltips::textFor(s32 id)
{
    for (const Button& button : BUTTONS) {
        if (button.id == id)
            return buttonText(button);
    }
    if (id == GUIElementIDs::SEED_BOX)
        return L"Seed: where the run's random generator starts; the same seed and values\n"
               L"give the same run, here and in velmora-headless.\n"
               L"Takes a whole number from 0 to 4294967295; empty gives a new seed at each Start.";
    if (id == GUIElementIDs::SELECTOR_BOX)
        return L"How parents are chosen: by roulette wheel (in proportion to fitness)\nor by tournament";
    // The position in BOX_IDS doubles as the BoxIndex, so a swapped pair there would give two
    // boxes each other's tooltips.
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        if (BOX_IDS[box] != id)
            continue;
        const auto index = static_cast<ParameterTexts::BoxIndex>(box);
        std::string text = std::string(ParameterRefusal::label(index)) + ": " + ParameterRefusal::meaning(index) +
                           ".\nTakes " + ParameterRefusal::acceptedValues(index) + ".";
        // A copy of its own, because its first letter is changed below.
        std::string note = ParameterRefusal::note(index);
        if (!note.empty()) {
            // The cast to unsigned char is needed because toupper() is undefined for negative
            // values, which a plain char can hold. The test for an empty note has to come first,
            // as there would be no letter to change.
            note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
            text += "\n" + note + ".";
        }
        return core::stringw(text.c_str());
    }
    return core::stringw();
}

void PanelTooltips::apply()
{
    auto give = [](s32 id) {
        // An ID without an element in the layout is passed over silently; reporting it is the task
        // of the check in PanelLayout.
        if (gui::IGUIElement* element = GUIElementIDs::getElementFromID(id, nullptr))
            element->setToolTipText(textFor(id).c_str());
    };
    for (const Button& button : BUTTONS)
        give(button.id);
    give(GUIElementIDs::SELECTOR_BOX);
    give(GUIElementIDs::SEED_BOX);
    for (const s32 id : BOX_IDS)
        give(id);
}

void PanelTooltips::placeShown()
{
    gui::IGUIEnvironment* environment = engine.guiEnvironment;
    // The element the tooltip belongs to: the hovered one, or the element
    // that a hovered part of belongs to.
    gui::IGUIElement* owner = environment->getHovered();
    // The engine builds some controls from parts, such as a combo box's drop-down button, and the
    // mouse hovers over the part while the tooltip text belongs to the whole.
    while (owner && owner->isSubElement())
        owner = owner->getParent();
    if (!owner || owner->getToolTipText().empty())
        return;
    // The engine's tooltip is the one static text of its own at the top level.
    for (gui::IGUIElement* element : environment->getRootGUIElement()->getChildren()) {
        // Static texts from the layout file are not sub-elements, which tells them apart from the
        // tooltip.
        if (!element->isSubElement() || element->getType() != gui::EGUIET_STATIC_TEXT)
            continue;
        const core::rect<s32>& shown = element->getAbsolutePosition();
        const core::rect<s32>& of = owner->getAbsolutePosition();
        const core::dimension2du screen = engine.driver->getScreenSize();
        // The owner's rectangle, the tooltip's present size and the screen are all in screen
        // pixels, so the resulting place is too.
        const Box place = TooltipPlace::place(
            {of.UpperLeftCorner.X, of.UpperLeftCorner.Y, of.LowerRightCorner.X, of.LowerRightCorner.Y},
            shown.getWidth(), shown.getHeight(),
            {0, 0, static_cast<int>(screen.Width), static_cast<int>(screen.Height)});
        // A relative position serves here because the tooltip's parent is the root, which starts
        // at the screen's top left corner.
        element->setRelativePosition(core::rect<s32>(place.left, place.top, place.right, place.bottom));
    }
}

} // namespace modules
