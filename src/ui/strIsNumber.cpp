/*
 * Stops at the first character outside the range '.' to '9', so "-1" fails.
 */
#include "ui/strIsNumber.h"

bool strIsNumber(irr::core::stringw text)
{
    if (text.empty())
        return false;
    for (irr::u32 i = 0; i < text.size(); ++i) {
        if (text[i] < L'.' || text[i] > L'9')
            return false;
    }
    return true;
}
