/*
 * Holds the tables of keys and mouse actions and decides what a key event does when it arrives.
 * decide finds the key's row, checks it against the context the caller passes in, and answers with
 * an action and whether the event is kept from the focused element. The calls change no state: the
 * same constant tables serve the decision and the readers that walk them or look up the key of an
 * action.
 */
#include "ui/KeyBindings.h"

#include <iterator>

using namespace irr;

namespace modules {

namespace {

// The three flags are duringRunOnly, whilePausedOnly and whileTyping, in that order. The lookup
// stops at the first row with a matching key, so a second row for the same key, say S without
// Control, would never be reached.
const KeyBinding BINDINGS[] = {
    {KEY_ESCAPE, ControlKey::EITHER, L"Escape", KeyAction::QUIT, false, false, true,
     L"quits the program (a run is kept as last-run.txt)"},
    {KEY_F1, ControlKey::UP, L"F1", KeyAction::TOGGLE_HELP, false, false, false,
     L"shows or hides the help of every key and button"},
    {KEY_SPACE, ControlKey::UP, L"Space", KeyAction::TOGGLE_PAUSE, true, false, false, L"pauses or resumes the run"},
    {KEY_PERIOD, ControlKey::UP, L".", KeyAction::STEP, true, true, false,
     L"while paused, advances the world by one step"},
    {KEY_KEY_S, ControlKey::HELD, L"Ctrl+S", KeyAction::SAVE, true, false, false,
     L"saves the population of the last finished generation"},
    {KEY_KEY_H, ControlKey::HELD, L"Ctrl+H", KeyAction::SAVE_FITNESS, false, false, false,
     L"saves the fitness history the graph shows as CSV, after Stop too"},
    {KEY_KEY_G, ControlKey::UP, L"G", KeyAction::TOGGLE_GRAPH, true, false, false, L"shows or hides the fitness graph"},
    {KEY_KEY_N, ControlKey::UP, L"N", KeyAction::TOGGLE_NETWORK, true, false, false,
     L"shows or hides the followed car's network (follow camera)"},
    {KEY_KEY_L, ControlKey::UP, L"L", KeyAction::TOGGLE_SENSOR_LINES, true, false, false,
     L"shows or hides the cars' sensor lines, which cover the arena with hundreds of cars"},
    {KEY_KEY_B, ControlKey::UP, L"B", KeyAction::TOGGLE_OTHER_CARS, true, false, false,
     L"draws only the followed car, or every car again"},
    {KEY_PLUS, ControlKey::HELD, L"Ctrl+Plus", KeyAction::TEXT_LARGER, false, false, false,
     L"writes the overlays and the log larger"},
    {KEY_MINUS, ControlKey::HELD, L"Ctrl+Minus", KeyAction::TEXT_SMALLER, false, false, false,
     L"writes the overlays and the log smaller"},
    {KEY_KEY_0, ControlKey::HELD, L"Ctrl+0", KeyAction::TEXT_FOR_SCREEN, false, false, false,
     L"writes the overlays and the log in the screen's size again"},
};

const MouseBinding MOUSE[] = {
    {L"Click", L"on a car follows it until Follow best car or the generation ends"},
    {L"Wheel", L"zooms the camera in or out"},
};

// The keypad's plus, minus and 0 act as the main keys do.
EKEY_CODE mainKey(EKEY_CODE key)
{
    switch (key) {
    case KEY_ADD: return KEY_PLUS;
    case KEY_SUBTRACT: return KEY_MINUS;
    case KEY_NUMPAD0: return KEY_KEY_0;
    default: return key;
    }
}

// Compares the key alone and leaves Control to decide, so a bound key with the wrong modifier
// still finds its row.
const KeyBinding* bindingFor(EKEY_CODE key)
{
    key = mainKey(key);
    for (const KeyBinding& binding : BINDINGS) {
        if (binding.key == key)
            return &binding;
    }
    return nullptr;
}

} // namespace

const KeyBinding* KeyBindings::begin()
{
    return std::begin(BINDINGS);
}

const KeyBinding* KeyBindings::end()
{
    return std::end(BINDINGS);
}

const MouseBinding* KeyBindings::beginMouse()
{
    return std::begin(MOUSE);
}

const MouseBinding* KeyBindings::endMouse()
{
    return std::end(MOUSE);
}

// KeyAction::NONE has no row, so asking for it gives null too.
const KeyBinding* KeyBindings::forAction(KeyAction action)
{
    for (const KeyBinding& binding : BINDINGS) {
        if (binding.action == action)
            return &binding;
    }
    return nullptr;
}

KeyBindings::Decision KeyBindings::decide(const SEvent::SKeyInput& key, const Context& context)
{
    const KeyBinding* binding = bindingFor(key.Key);
    // The null check comes first because the other tests read the binding. In these cases the
    // focused element gets the event, so typing a space into an edit box does not pause the run.
    if (!binding || (context.editBoxFocused && !binding->whileTyping) || (binding->duringRunOnly && !context.runExists))
        return {KeyAction::NONE, false};
    // Quitting acts on the release too: a press the program missed (the
    // window was not yet focused) still ends it.
    const bool controlFits =
        binding->control == ControlKey::EITHER || key.Control == (binding->control == ControlKey::HELD);
    const bool acts = (key.PressedDown || binding->action == KeyAction::QUIT) && controlFits &&
                      (!binding->whilePausedOnly || context.paused);
    // Taken even when nothing acts: a plain S during a run finds the row of Ctrl+S, fails the
    // Control test and gives NONE, yet the focused element does not see it.
    return {acts ? binding->action : KeyAction::NONE, true};
}

} // namespace modules
