/*
 * Formats a float with six decimals and strips trailing zeros, so 0.25 gives "0.25" and 3 gives
 * "3.0".
 */
#include "parameters/numberToString.h"

#include <cstdio>

using namespace irr;

namespace modules {

core::stringw numberToString(float value)
{
    char formatted[256];
    std::snprintf(formatted, 255, "%0.6f", static_cast<double>(value));
    core::stringw text(formatted);
    const s32 point = text.findFirst(L'.');
    // Infinity and NaN print as words without a point.
    if (point < 0)
        return text;
    // One digit always stays after the point.
    while (static_cast<s32>(text.size()) > point + 2 && text[text.size() - 1] == L'0')
        text.erase(text.size() - 1);
    return text;
}

} // namespace modules
