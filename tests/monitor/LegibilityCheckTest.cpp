/*
 * Hands placed texts to the checker and compares the problems it reports, word for word and in
 * order. A text is reported when it leaves its panel or the screen, or when it overlaps another on
 * the same layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/LegibilityCheck.h"

using modules::Box;
using modules::LegibilityCheck;
using Texts = std::vector<LegibilityCheck::PlacedText>;

TEST(LegibilityCheck, FindsTextsLeavingTheirPanelOrTheScreenAndTextsOverEachOther)
{
    const Box screen{0, 0, 800, 600};
    const Box panel{400, 10, 790, 40};
    struct Case {
        const char* name;
        Texts texts;
        std::vector<std::string> problems;
    };
    // Boxes are left, top, right, bottom. Texts that merely share the edge at x 600 do not
    // overlap. The log's panel itself reaches down to 610, so its text, ending at 604, leaves only
    // the screen. The empty text has no width and is ignored, although x 900 is outside both its
    // panel and the screen.
    const Case cases[] = {
        {"side by side", {{"left", {410, 12, 600, 26}, panel, 0}, {"right", {600, 12, 780, 26}, panel, 0}}, {}},
        {"one over the other",
         {{"seed", {410, 12, 650, 26}, panel, 0}, {"rates", {560, 12, 780, 26}, panel, 0}},
         {"seed at (410,12)-(650,26) overlaps rates at (560,12)-(780,26)"}},
        {"over the other but a layer higher",
         {{"seed", {410, 12, 650, 26}, panel, 0}, {"help", {560, 12, 780, 26}, screen, 1}},
         {}},
        {"past the panel's right",
         {{"rates", {600, 12, 791, 26}, panel, 0}},
         {"rates at (600,12)-(791,26) leaves its panel (400,10)-(790,40)"}},
        {"past the panel's top",
         {{"rates", {600, 9, 700, 23}, panel, 0}},
         {"rates at (600,9)-(700,23) leaves its panel (400,10)-(790,40)"}},
        {"past the screen",
         {{"log", {10, 590, 100, 604}, {0, 500, 500, 610}, 0}},
         {"log at (10,590)-(100,604) leaves the screen (0,0)-(800,600)"}},
        {"empty texts have nothing to read",
         {{"empty", {900, 12, 900, 26}, panel, 0}, {"under it", {410, 12, 780, 26}, panel, 0}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list must match too, so unexpected problems also fail.
        EXPECT_EQ(LegibilityCheck::problems(c.texts, screen), c.problems);
    }
}
