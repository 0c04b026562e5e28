#pragma once

#include <irrlicht.h>

#include "ui/KeyBindings.h"

namespace modules {

// What every box and button of the panel says when the mouse rests on it:
// a box its meaning and what it accepts, a button what it does and its key.
class PanelTooltips {
public:
    struct Button {
        irr::s32 id;
        const wchar_t* does;
        // NONE when no key stands for the button.
        KeyAction key;
    };

    static const Button* beginButtons();
    static const Button* endButtons();
    static irr::core::stringw buttonText(const Button& button);
    // The tooltip of the panel's element with this ID; empty for none.
    static irr::core::stringw textFor(irr::s32 id);
    // Gives every box and button of the loaded panel its tooltip.
    static void apply();
    // Moves the tooltip the engine shows, which it opens above the mouse and
    // so over the element's upper half, to beside or below the element.
    static void placeShown();
};

} // namespace modules
