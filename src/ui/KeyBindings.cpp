#include "ui/KeyBindings.h"

#include <iterator>

using namespace irr;

namespace modules {

namespace {

const KeyBinding BINDINGS[] = {
    {KEY_ESCAPE, L"Escape", KeyAction::QUIT, false, true, L"quits the program"},
    {KEY_F1, L"F1", KeyAction::TOGGLE_HELP, false, false, L"shows or hides this help"},
    {KEY_KEY_G, L"G", KeyAction::TOGGLE_GRAPH, true, false, L"shows or hides the fitness graph"},
    {KEY_KEY_N, L"N", KeyAction::TOGGLE_NETWORK, true, false,
     L"shows or hides the followed car's network (follow camera)"},
    {KEY_KEY_L, L"L", KeyAction::TOGGLE_SENSOR_LINES, true, false, L"shows or hides the cars' sensor lines"},
    {KEY_KEY_B, L"B", KeyAction::TOGGLE_OTHER_CARS, true, false,
     L"draws only the followed car, or every car again"},
};

} // namespace

const KeyBinding* KeyBindings::begin()
{
    return std::begin(BINDINGS);
}

const KeyBinding* KeyBindings::end()
{
    return std::end(BINDINGS);
}

const KeyBinding* KeyBindings::forAction(KeyAction action)
{
    for (const KeyBinding& binding : BINDINGS) {
        if (binding.action == action)
            return &binding;
    }
    return nullptr;
}

KeyAction KeyBindings::actionFor(EKEY_CODE key, const Context& context)
{
    for (const KeyBinding& binding : BINDINGS) {
        if (binding.key != key)
            continue;
        if (context.editBoxFocused && !binding.whileTyping)
            return KeyAction::NONE;
        if (binding.duringRunOnly && !context.runExists)
            return KeyAction::NONE;
        return binding.action;
    }
    return KeyAction::NONE;
}

} // namespace modules
