#include "monitor/TooltipPlace.h"

#include <algorithm>

namespace modules {

namespace {

// The start of a span of `length` that begins at `wanted` as nearly as the
// range from `low` to `high` allows; at `low` when it cannot fit.
int within(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high - length));
}

} // namespace

Box TooltipPlace::place(const Box& element, int width, int height, const Box& screen)
{
    const int left = within(element.left, width, screen.left, screen.right);
    const int top = within(element.top, height, screen.top, screen.bottom);
    if (element.bottom + GAP + height <= screen.bottom)
        return {left, element.bottom + GAP, left + width, element.bottom + GAP + height};
    if (element.right + GAP + width <= screen.right)
        return {element.right + GAP, top, element.right + GAP + width, top + height};
    if (element.left - GAP - width >= screen.left)
        return {element.left - GAP - width, top, element.left - GAP, top + height};
    if (element.top - GAP - height >= screen.top)
        return {left, element.top - GAP - height, left + width, element.top - GAP};
    // No side has room: over the element, from the screen's bottom up.
    const int bottomUp = within(screen.bottom - height, height, screen.top, screen.bottom);
    return {left, bottomUp, left + width, bottomUp + height};
}

} // namespace modules
