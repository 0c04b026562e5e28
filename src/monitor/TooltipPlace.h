#pragma once

#include "monitor/Box.h"

namespace modules {

// Where a tooltip goes: below its element, else beside it (right, then
// left), else above it; never over it while the screen has room elsewhere,
// and always on the screen as far as its size allows.
class TooltipPlace {
public:
    // Between the element and its tooltip.
    static constexpr int GAP = 2;

    static Box place(const Box& element, int width, int height, const Box& screen);
};

} // namespace modules
