/*
 * Checks the decision for a key event against a table: each row gives a key, its modifiers,
 * whether it went down or up and the state of the program, and expects both an action and whether
 * the event is taken. The two answers are separate, since a key can be taken without causing an
 * action. A second test walks the list of bindings and looks up each action again, which ties the
 * list and the lookup together.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/KeyBindings.h"

using namespace irr;
using modules::KeyAction;
using modules::KeyBindings;

// While an edit box has the focus, the rows leave every key but Escape to it, with no action and
// not taken. During a run a bound key with the wrong modifier is still taken, so it does nothing
// anywhere else.
TEST(KeyBindings, DecidesEveryKeyForTheWholeWindow)
{
    // The flags are a focused edit box, an existing run and a paused run, in that order. The last
    // context sets all three, so its rows show that the focus wins over the run.
    const KeyBindings::Context idle{false, false, false};
    const KeyBindings::Context typingIdle{true, false, false};
    const KeyBindings::Context running{false, true, false};
    const KeyBindings::Context paused{false, true, true};
    const KeyBindings::Context typing{true, true, true};
    // The row for KEY_PERIOD with false, true, running, NONE, true reads: a bare period pressed in
    // a run that is not paused causes no action, yet is taken.
    const struct {
        EKEY_CODE key;
        bool control;
        bool pressed;
        KeyBindings::Context context;
        KeyAction action;
        bool taken;
        // Stands last and has a default, so a row with six values means that Shift is up.
        bool shift = false;
    } cases[] = {
        {KEY_ESCAPE, false, true, idle, KeyAction::QUIT, true},
        {KEY_ESCAPE, false, false, running, KeyAction::QUIT, true},
        {KEY_ESCAPE, false, true, typing, KeyAction::QUIT, true},
        // A way out works whatever modifiers are held.
        {KEY_ESCAPE, true, true, idle, KeyAction::QUIT, true},
        {KEY_ESCAPE, true, false, running, KeyAction::QUIT, true},
        {KEY_ESCAPE, true, true, typing, KeyAction::QUIT, true},
        {KEY_ESCAPE, false, true, paused, KeyAction::QUIT, true, true},
        {KEY_ESCAPE, true, true, running, KeyAction::QUIT, true, true},
        {KEY_F1, false, true, idle, KeyAction::TOGGLE_HELP, true},
        {KEY_F1, false, true, running, KeyAction::TOGGLE_HELP, true},
        {KEY_F1, false, true, typingIdle, KeyAction::NONE, false},
        {KEY_F1, true, true, idle, KeyAction::NONE, true},
        {KEY_SPACE, false, true, running, KeyAction::TOGGLE_PAUSE, true},
        {KEY_SPACE, false, true, paused, KeyAction::TOGGLE_PAUSE, true},
        // The release is kept from a focused button, which would click.
        {KEY_SPACE, false, false, running, KeyAction::NONE, true},
        // Without a run a focused button takes Space and Enter as a click.
        {KEY_SPACE, false, true, idle, KeyAction::NONE, false},
        {KEY_SPACE, false, true, typing, KeyAction::NONE, false},
        {KEY_SPACE, true, true, running, KeyAction::NONE, true},
        {KEY_RETURN, false, true, running, KeyAction::NONE, false},
        {KEY_PERIOD, false, true, paused, KeyAction::STEP, true},
        {KEY_PERIOD, false, true, running, KeyAction::NONE, true},
        {KEY_PERIOD, false, true, typing, KeyAction::NONE, false},
        {KEY_KEY_S, true, true, running, KeyAction::SAVE, true},
        {KEY_KEY_S, true, true, paused, KeyAction::SAVE, true},
        {KEY_KEY_S, false, true, running, KeyAction::NONE, true},
        // Shift is not looked at: it neither stops a key nor stands for Control.
        {KEY_KEY_S, true, true, running, KeyAction::SAVE, true, true},
        {KEY_KEY_S, false, true, running, KeyAction::NONE, true, true},
        {KEY_KEY_S, true, true, typing, KeyAction::NONE, false},
        {KEY_KEY_S, true, true, idle, KeyAction::NONE, false},
        {KEY_KEY_H, true, true, running, KeyAction::SAVE_FITNESS, true},
        {KEY_KEY_H, true, true, paused, KeyAction::SAVE_FITNESS, true},
        {KEY_KEY_H, false, true, running, KeyAction::NONE, true},
        {KEY_KEY_H, true, false, running, KeyAction::NONE, true},
        {KEY_KEY_H, true, true, typing, KeyAction::NONE, false},
        // After Stop the graph still shows the run: saved, or the log says why not.
        {KEY_KEY_H, true, true, idle, KeyAction::SAVE_FITNESS, true},
        {KEY_KEY_G, false, true, running, KeyAction::TOGGLE_GRAPH, true},
        {KEY_KEY_G, true, true, running, KeyAction::NONE, true},
        {KEY_KEY_G, false, true, running, KeyAction::TOGGLE_GRAPH, true, true},
        {KEY_KEY_G, false, true, idle, KeyAction::NONE, false},
        {KEY_KEY_G, false, true, typing, KeyAction::NONE, false},
        {KEY_KEY_N, false, true, paused, KeyAction::TOGGLE_NETWORK, true},
        {KEY_KEY_L, false, true, running, KeyAction::TOGGLE_SENSOR_LINES, true},
        {KEY_KEY_L, false, true, typing, KeyAction::NONE, false},
        {KEY_KEY_B, false, true, running, KeyAction::TOGGLE_OTHER_CARS, true},
        {KEY_KEY_B, false, true, idle, KeyAction::NONE, false},
        // The text size changes in every state but while typing, on the
        // main keys and the keypad's alike, only with Control.
        {KEY_PLUS, true, true, idle, KeyAction::TEXT_LARGER, true},
        {KEY_ADD, true, true, paused, KeyAction::TEXT_LARGER, true},
        {KEY_MINUS, true, true, running, KeyAction::TEXT_SMALLER, true},
        {KEY_SUBTRACT, true, true, idle, KeyAction::TEXT_SMALLER, true},
        {KEY_KEY_0, true, true, running, KeyAction::TEXT_FOR_SCREEN, true},
        {KEY_NUMPAD0, true, true, idle, KeyAction::TEXT_FOR_SCREEN, true},
        {KEY_PLUS, false, true, running, KeyAction::NONE, true},
        {KEY_KEY_0, false, true, idle, KeyAction::NONE, true},
        {KEY_PLUS, true, false, running, KeyAction::NONE, true},
        {KEY_MINUS, true, true, typing, KeyAction::NONE, false},
        {KEY_KEY_X, false, true, running, KeyAction::NONE, false},
    };
    for (const auto& c : cases) {
        // The braces zero the fields no row gives, such as the character, so a decision cannot
        // hang on leftover memory.
        SEvent::SKeyInput key{};
        key.Key = c.key;
        key.Control = c.control;
        key.Shift = c.shift;
        key.PressedDown = c.pressed;
        const KeyBindings::Decision decision = KeyBindings::decide(key, c.context);
        // All rows fail at the same two lines below, so the message has to say which row it was.
        const testing::Message where = testing::Message()
                                       << "key " << c.key << (c.control ? " with Control" : "")
                                       << (c.shift ? " with Shift" : "") << (c.pressed ? " pressed" : " released")
                                       << ", edit box " << c.context.editBoxFocused << ", run " << c.context.runExists
                                       << ", paused " << c.context.paused;
        EXPECT_EQ(decision.action, c.action) << where;
        EXPECT_EQ(decision.taken, c.taken) << where;
    }
}

// With a key listed twice, one of its two actions could not be told from the other.
TEST(KeyBindings, BindsEachKeyAndActionOnce)
{
    std::set<EKEY_CODE> keys;
    std::set<KeyAction> actions;
    for (const modules::KeyBinding* binding = KeyBindings::begin(); binding != KeyBindings::end(); ++binding) {
        // insert tells in second whether the value was new, so a repeated key fails at its second
        // entry.
        EXPECT_TRUE(keys.insert(binding->key).second) << binding->key;
        EXPECT_TRUE(actions.insert(binding->action).second);
        // This compares addresses: the lookup must lead to the entry in the list itself, not to an
        // equal copy.
        EXPECT_EQ(KeyBindings::forAction(binding->action), binding);
    }
    // Together with the loop above this shows that no entry is bound to NONE, as its lookup would
    // then have to return that entry.
    EXPECT_EQ(KeyBindings::forAction(KeyAction::NONE), nullptr);
}
