#pragma once

#include <irrlicht.h>

namespace modules {

// What a key does in the window: one decision for every key, taken before
// the focused element sees it.
class WindowKeys {
public:
    enum class Action { NONE, QUIT, TOGGLE_GRAPH, TOGGLE_NETWORK, TOGGLE_PAUSE, STEP, SAVE };

    struct State {
        // A box being typed into takes every key but Escape.
        bool editBoxFocused;
        bool running;
        bool paused;
    };

    struct Decision {
        Action action;
        // Kept from the focused element, so that a focused button does not
        // also take Space as a click. A release is taken with its press.
        bool taken;
    };

    static Decision decide(const irr::SEvent::SKeyInput& key, const State& state);
};

} // namespace modules
