/*
 * Checks every text that has an area against the screen and its panel, then against the later
 * texts of its layer, and collects the reports in input order.
 */
#include "monitor/LegibilityCheck.h"

namespace modules {

namespace {

std::string shown(const Box& box)
{
    return "(" + std::to_string(box.left) + "," + std::to_string(box.top) + ")-(" + std::to_string(box.right) + "," +
           std::to_string(box.bottom) + ")";
}

bool empty(const Box& box)
{
    return box.width() <= 0 || box.height() <= 0;
}

} // namespace

std::vector<std::string> LegibilityCheck::problems(const std::vector<PlacedText>& texts, const Box& screen)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const PlacedText& text = texts[i];
        if (empty(text.text))
            continue;
        // Leaving the screen hides the panel report, so a text gets at most one line about its
        // bounds, though overlaps are still looked for.
        if (!screen.holds(text.text))
            found.push_back(text.what + " at " + shown(text.text) + " leaves the screen " + shown(screen));
        else if (!text.panel.holds(text.text))
            found.push_back(text.what + " at " + shown(text.text) + " leaves its panel " + shown(text.panel));
        // Starting after `i` reports each pair once and never sets a text against itself.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const PlacedText& other = texts[j];
            // The empty test is needed because a box of no width inside another still counts as
            // overlapping.
            if (other.layer == text.layer && !empty(other.text) && text.text.overlaps(other.text))
                found.push_back(text.what + " at " + shown(text.text) + " overlaps " + other.what + " at " +
                                shown(other.text));
        }
    }
    return found;
}

} // namespace modules
