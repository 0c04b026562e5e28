/*
 * Checks the window's key handling as a plain decision, without an engine or a window. A table
 * pairs a key event and the window's state with the action expected and with whether the key is
 * taken, that is, kept from the rest of the window. The two answers are separate because a key can
 * be taken without doing anything.
 */
#include <gtest/gtest.h>

#include "ui/WindowKeys.h"

using namespace irr;
using Action = modules::WindowKeys::Action;
using modules::WindowKeys;

TEST(WindowKeys, DecidesEveryKeyForTheWholeWindow)
{
    const WindowKeys::State idle{false, false, false};
    const WindowKeys::State running{false, true, false};
    const WindowKeys::State paused{false, true, true};
    // The run is paused here as well, so the period and Ctrl+S would act if the edit box did not
    // have the focus.
    const WindowKeys::State typing{true, true, true};
    // Escape quits on press and release and even while typing. The S without Control is taken
    // during a run but saves nothing; without a run, or while typing, Ctrl+S is left to others.
    const struct {
        EKEY_CODE key;
        bool control;
        bool pressed;
        WindowKeys::State state;
        Action action;
        bool taken;
    } cases[] = {
        {KEY_ESCAPE, false, true, idle, Action::QUIT, true},
        {KEY_ESCAPE, false, false, running, Action::QUIT, true},
        {KEY_ESCAPE, false, true, typing, Action::QUIT, true},
        {KEY_SPACE, false, true, running, Action::TOGGLE_PAUSE, true},
        {KEY_SPACE, false, true, paused, Action::TOGGLE_PAUSE, true},
        // The release is kept from a focused button, which would click.
        {KEY_SPACE, false, false, running, Action::NONE, true},
        {KEY_SPACE, false, true, idle, Action::NONE, false},
        {KEY_SPACE, false, true, typing, Action::NONE, false},
        {KEY_PERIOD, false, true, paused, Action::STEP, true},
        {KEY_PERIOD, false, true, running, Action::NONE, true},
        {KEY_PERIOD, false, true, typing, Action::NONE, false},
        {KEY_KEY_S, true, true, running, Action::SAVE, true},
        {KEY_KEY_S, true, true, paused, Action::SAVE, true},
        {KEY_KEY_S, false, true, running, Action::NONE, true},
        {KEY_KEY_S, true, true, typing, Action::NONE, false},
        {KEY_KEY_S, true, true, idle, Action::NONE, false},
        {KEY_KEY_G, false, true, running, Action::TOGGLE_GRAPH, true},
        {KEY_KEY_N, false, true, paused, Action::TOGGLE_NETWORK, true},
        {KEY_KEY_G, false, true, typing, Action::NONE, false},
        {KEY_RETURN, false, true, running, Action::NONE, false},
        {KEY_KEY_X, false, true, running, Action::NONE, false},
    };
    for (const auto& c : cases) {
        // The braces set the fields not assigned below to zero, so a decision cannot hang on
        // leftover memory.
        SEvent::SKeyInput key{};
        key.Key = c.key;
        key.Control = c.control;
        key.PressedDown = c.pressed;
        const WindowKeys::Decision decision = WindowKeys::decide(key, c.state);
        // Names the whole case, since a failing line in this loop would not tell which row it came
        // from.
        const testing::Message where = testing::Message()
            << "key " << c.key << (c.control ? " with Control" : "") << (c.pressed ? " pressed" : " released")
            << ", edit box " << c.state.editBoxFocused << ", running " << c.state.running << ", paused "
            << c.state.paused;
        EXPECT_EQ(decision.action, c.action) << where;
        EXPECT_EQ(decision.taken, c.taken) << where;
    }
}
