/*
 * Parses digits with an optional point in one pass, writing the result only once the whole text
 * has been accepted.
 */
#include "evolution/WholeNumber.h"

namespace modules {

bool readWholeNumber(std::string_view text, unsigned highest, unsigned& value)
{
    unsigned long long whole = 0;
    bool digitSeen = false;
    bool pointSeen = false;
    bool tooLarge = false;
    for (const char c : text) {
        // A second point falls through to the refusal below.
        if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            digitSeen = true;
            // Past `highest` the digits are still checked, not added.
            if (!pointSeen && !tooLarge) {
                // Cannot wrap: `whole` is at most `highest` here, and ten times a 32-bit value
                // plus 9 fits 64 bits.
                whole = whole * 10 + static_cast<unsigned>(c - '0');
                tooLarge = whole > highest;
            }
        } else {
            return false;
        }
    }
    // Catches empty text and a lone point.
    if (!digitSeen || tooLarge)
        return false;
    value = static_cast<unsigned>(whole);
    return true;
}

} // namespace modules
