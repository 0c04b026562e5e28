#pragma once

#include <string>
#include <vector>

#include "monitor/Box.h"

namespace modules {

// Whether every text on the screen can be read whole: no text leaves the
// panel it belongs to or the screen, and no two texts of one layer overlap.
// A higher layer (a dialog, a tooltip, the help) lies opaque over the lower
// ones, so its texts may cover theirs.
class LegibilityCheck {
public:
    struct PlacedText {
        // Names the text in a report: where it is and what it says.
        std::string what;
        // Where its letters go, as measured with the font that draws it.
        Box text;
        Box panel;
        int layer;
    };

    // One line for each fault; empty when every text is whole. Texts of no
    // width have nothing to read and are left out.
    static std::vector<std::string> problems(const std::vector<PlacedText>& texts, const Box& screen);
};

} // namespace modules
