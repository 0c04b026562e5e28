/*
 * Checks where a tooltip of a given size goes around an element, trying below, right, left and
 * above in that order, and lastly over it.
 */
#include <gtest/gtest.h>

#include "monitor/TooltipPlace.h"

using modules::Box;
using modules::TooltipPlace;

TEST(TooltipPlace, BelowElseBesideElseAboveAndNeverOverItsElementWhileThereIsRoom)
{
    const Box screen{0, 0, 800, 600};
    struct Case {
        const char* name;
        Box element;
        int width, height;
        Box place;
    };
    // The gap to the element is 2 pixels: below a bottom of 438 the tooltip starts at 440. Under a
    // bottom of 598 it would end at 616, past the screen's 600, so the next side is tried.
    const Case cases[] = {
        {"below, from its left edge", {250, 410, 390, 438}, 300, 16, {250, 440, 550, 456}},
        {"below, pushed left to stay on the screen", {700, 10, 790, 30}, 300, 16, {500, 32, 800, 48}},
        {"no room below: at the right", {10, 570, 150, 598}, 300, 16, {152, 570, 452, 586}},
        {"no room below or at the right: at the left", {600, 570, 790, 598}, 300, 16, {298, 570, 598, 586}},
        {"room only above", {10, 560, 790, 598}, 300, 16, {10, 542, 310, 558}},
        {"beside, pulled up to stay on the screen", {10, 500, 150, 598}, 300, 120, {152, 480, 452, 600}},
        {"no room anywhere: over it, on the screen", {0, 0, 800, 600}, 300, 16, {0, 584, 300, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Box place = TooltipPlace::place(c.element, c.width, c.height, screen);
        EXPECT_EQ(place.left, c.place.left);
        EXPECT_EQ(place.top, c.place.top);
        EXPECT_EQ(place.right, c.place.right);
        EXPECT_EQ(place.bottom, c.place.bottom);
        // Must hold for every row, even when the tooltip has to cover its element.
        EXPECT_TRUE(screen.holds(place));
    }
}
