#pragma once

#include <string>
#include <vector>

#include "media/XmlCheck.h"

namespace modules {

// The panel layout as the engine's loadGUI reads it: an irr_gui root holding
// elements of the types the panel uses, each with at most one attributes block
// of plain entries. Entries that would make the engine load other files
// (texture), loop over a count (stringwarray) or build a skin are refused, and
// so are numbers the engine would use as a loop bound or that would overflow
// its position arithmetic.
class GuiLayoutCheck : public XmlCheck {
public:
    static constexpr long MAX_COMBO_BOX_ITEMS = 1000;
    // Ids, tab orders, positions and sizes lie well within this.
    static constexpr long MAX_NUMBER = 1000000;

protected:
    std::string elementStarted(const std::vector<std::string>& path, const Attributes& attributes) override;
    std::string documentEnded() override;

private:
    std::string checkEntry(const std::string& kind, const Attributes& attributes) const;

    // For each open element, by depth, whether its attributes block came.
    std::vector<bool> attributesRead;
};

} // namespace modules
