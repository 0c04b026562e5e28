#pragma once

#include "monitor/Box.h"

namespace modules {

class PanelCanvas;

// Every key and button of the window with what it does, over the middle of
// the screen (F1). Written from KeyBindings and PanelTooltips.
class HelpOverlay {
public:
    static void draw(PanelCanvas& canvas, int screenWidth, int screenHeight);
};

} // namespace modules
