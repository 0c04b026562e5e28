#include <gtest/gtest.h>

#include <set>

#include "ui/KeyBindings.h"

using modules::KeyAction;
using modules::KeyBindings;

TEST(KeyBindings, DecidesWhatAKeyDoesNow)
{
    struct Case {
        irr::EKEY_CODE key;
        bool editBoxFocused;
        bool runExists;
        KeyAction action;
    };
    const Case cases[] = {
        {irr::KEY_ESCAPE, false, false, KeyAction::QUIT},
        {irr::KEY_ESCAPE, true, true, KeyAction::QUIT},
        {irr::KEY_F1, false, false, KeyAction::TOGGLE_HELP},
        {irr::KEY_F1, false, true, KeyAction::TOGGLE_HELP},
        {irr::KEY_F1, true, false, KeyAction::NONE},
        {irr::KEY_KEY_G, false, true, KeyAction::TOGGLE_GRAPH},
        {irr::KEY_KEY_G, false, false, KeyAction::NONE},
        {irr::KEY_KEY_N, false, true, KeyAction::TOGGLE_NETWORK},
        {irr::KEY_KEY_L, false, true, KeyAction::TOGGLE_SENSOR_LINES},
        {irr::KEY_KEY_L, true, true, KeyAction::NONE},
        {irr::KEY_KEY_B, false, true, KeyAction::TOGGLE_OTHER_CARS},
        {irr::KEY_KEY_B, false, false, KeyAction::NONE},
        // A focused button takes these as a click.
        {irr::KEY_SPACE, false, true, KeyAction::NONE},
        {irr::KEY_RETURN, false, false, KeyAction::NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyBindings::actionFor(c.key, {c.editBoxFocused, c.runExists}), c.action)
            << "key " << c.key << " typing " << c.editBoxFocused << " run " << c.runExists;
    }
}

TEST(KeyBindings, BindsEachKeyAndActionOnce)
{
    std::set<irr::EKEY_CODE> keys;
    std::set<KeyAction> actions;
    for (const modules::KeyBinding* binding = KeyBindings::begin(); binding != KeyBindings::end(); ++binding) {
        EXPECT_TRUE(keys.insert(binding->key).second) << binding->key;
        EXPECT_TRUE(actions.insert(binding->action).second);
        EXPECT_EQ(KeyBindings::forAction(binding->action), binding);
    }
    EXPECT_EQ(KeyBindings::forAction(KeyAction::NONE), nullptr);
}
