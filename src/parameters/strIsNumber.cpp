/*
 * Scans the text once and stops at the first character that cannot belong: "5." and ".5" pass, "."
 * and an empty text fail.
 */
#include "parameters/strIsNumber.h"

bool strIsNumber(irr::core::stringw text)
{
    bool digitSeen = false;
    bool pointSeen = false;
    for (irr::u32 i = 0; i < text.size(); ++i) {
        if (text[i] >= L'0' && text[i] <= L'9') {
            digitSeen = true;
        } else if (text[i] == L'.' && !pointSeen) {
            pointSeen = true;
        } else {
            return false;
        }
    }
    return digitSeen;
}
