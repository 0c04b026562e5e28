/*
 * Turns one key event and the window's state into an action and whether the event is kept from the
 * focused element. Escape is settled first, then the states that leave keys alone, and last the
 * run keys.
 */
#include "ui/WindowKeys.h"

using namespace irr;

namespace modules {

namespace {

WindowKeys::Action runKeyAction(const SEvent::SKeyInput& key, bool paused)
{
    switch (key.Key) {
    case KEY_KEY_G:
        return key.Control ? WindowKeys::Action::NONE : WindowKeys::Action::TOGGLE_GRAPH;
    case KEY_KEY_N:
        return key.Control ? WindowKeys::Action::NONE : WindowKeys::Action::TOGGLE_NETWORK;
    case KEY_SPACE:
        return WindowKeys::Action::TOGGLE_PAUSE;
    case KEY_PERIOD:
        return paused ? WindowKeys::Action::STEP : WindowKeys::Action::NONE;
    case KEY_KEY_S:
        return key.Control ? WindowKeys::Action::SAVE : WindowKeys::Action::NONE;
    default:
        return WindowKeys::Action::NONE;
    }
}

bool isRunKey(EKEY_CODE key)
{
    // Must list the same keys as the switch in runKeyAction: decide turns away a key missing here
    // before that switch is reached.
    return key == KEY_KEY_G || key == KEY_KEY_N || key == KEY_SPACE || key == KEY_PERIOD || key == KEY_KEY_S;
}

} // namespace

WindowKeys::Decision WindowKeys::decide(const SEvent::SKeyInput& key, const State& state)
{
    // On release too: a press the program missed (the window was not yet
    // focused) still ends it.
    if (key.Key == KEY_ESCAPE)
        return {Action::QUIT, true};
    if (state.editBoxFocused || !state.running || !isRunKey(key.Key))
        return {Action::NONE, false};
    const Action action = runKeyAction(key, state.paused);
    // A run key is taken even when it does nothing, such as Ctrl+G or a period while not paused.
    return {key.PressedDown ? action : Action::NONE, true};
}

} // namespace modules
