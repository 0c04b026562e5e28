#pragma once

#include <vector>

#include "monitor/Box.h"

namespace modules {

class PanelCanvas;

// Every key and button of the window with what it does, over the middle of
// the screen (F1). Written from KeyBindings and PanelTooltips.
class HelpOverlay {
public:
    struct Row;

    static void draw(PanelCanvas& canvas, int screenWidth, int screenHeight);
    // Whether the help shows whole on such a screen in the canvas's font.
    static bool fits(const PanelCanvas& canvas, int screenWidth, int screenHeight);

private:
    struct Size {
        int nameWidth = 0;
        int lineHeight = 0;
        int width = 0;
        int height = 0;
    };
    static Size measure(const PanelCanvas& canvas, const std::vector<Row>& lines);
};

} // namespace modules
