/*
 * Joins a fixed name and, unless it is empty, the random source after a dash.
 */
#include "ui/WindowTitle.h"

namespace modules {

irr::core::stringw WindowTitle::text(const std::string& randomSource)
{
    irr::core::stringw title(L"Velmora");
    if (!randomSource.empty()) {
        title += L" - ";
        title += irr::core::stringw(randomSource.c_str());
    }
    return title;
}

} // namespace modules
