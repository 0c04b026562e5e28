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
    TOGGLE_PAUSE,
    STEP,
    SAVE,
    SAVE_FITNESS,
    TEXT_LARGER,
    TEXT_SMALLER,
    TEXT_FOR_SCREEN,
};

// Which state of the Control key a binding asks for; Shift is never looked at.
enum class ControlKey {
    UP,
    HELD,
    // Whatever modifiers are held, as a way out must work.
    EITHER,
};

struct KeyBinding {
    irr::EKEY_CODE key;
    ControlKey control;
    const wchar_t* keyName;
    KeyAction action;
    // Acts only while a run exists.
    bool duringRunOnly;
    // Acts only while the run is paused.
    bool whilePausedOnly;
    // Acts even while an edit box has the focus.
    bool whileTyping;
    const wchar_t* description;
};

// What the mouse does over the arena, for the help and --help.
struct MouseBinding {
    const wchar_t* name;
    const wchar_t* description;
};

// Every key of the window in one table, from which the help and the
// tooltips are written, and the one decision of what a key does now, taken
// before the focused element sees the key.
class KeyBindings {
public:
    struct Context {
        bool editBoxFocused;
        bool runExists;
        bool paused;
    };

    struct Decision {
        KeyAction action;
        // Kept from the focused element, so that a focused button does not
        // also take Space as a click. A release is taken with its press.
        bool taken;
    };

    static const KeyBinding* begin();
    static const KeyBinding* end();
    static const MouseBinding* beginMouse();
    static const MouseBinding* endMouse();
    // Null when no binding has this action.
    static const KeyBinding* forAction(KeyAction action);
    // A focused edit box takes every key but those bound whileTyping, and a
    // run's keys wait for a run.
    static Decision decide(const irr::SEvent::SKeyInput& key, const Context& context);
};

} // namespace modules
