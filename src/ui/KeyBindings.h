#pragma once

#include <irrlicht.h>

namespace modules {

// What a key can do in the window.
enum class KeyAction {
    NONE,
    QUIT,
    TOGGLE_HELP,
    TOGGLE_GRAPH,
    TOGGLE_NETWORK,
    TOGGLE_SENSOR_LINES,
    TOGGLE_OTHER_CARS,
};

struct KeyBinding {
    irr::EKEY_CODE key;
    const wchar_t* keyName;
    KeyAction action;
    // Acts only while a run exists.
    bool duringRunOnly;
    // Acts even while an edit box has the focus.
    bool whileTyping;
    const wchar_t* description;
};

// Every key of the window in one table, from which the help and the
// tooltips are written, and the one decision of what a key does now.
class KeyBindings {
public:
    struct Context {
        bool editBoxFocused;
        bool runExists;
    };

    static const KeyBinding* begin();
    static const KeyBinding* end();
    // Null when no binding has this action.
    static const KeyBinding* forAction(KeyAction action);
    // A focused edit box takes every key but those bound whileTyping, and a
    // run's keys wait for a run.
    static KeyAction actionFor(irr::EKEY_CODE key, const Context& context);
};

} // namespace modules
