/*
 * Checks when a car's body and its sensor lines are drawn, given who is followed and what is
 * hidden.
 */
#include <gtest/gtest.h>

#include "monitor/CarView.h"

using modules::CarView;

TEST(CarView, DrawsWhatTheUserHasNotHidden)
{
    struct Case {
        bool followed;
        bool sensorLinesHidden;
        bool otherCarsHidden;
        bool body;
        bool lines;
    };
    // All eight combinations: the followed car's body stays when others are hidden, and lines need
    // both a drawn body and lines not hidden.
    const Case cases[] = {
        {false, false, false, true, true}, {true, false, false, true, true},   {false, true, false, true, false},
        {true, true, false, true, false},  {false, false, true, false, false}, {true, false, true, true, true},
        {false, true, true, false, false}, {true, true, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CarView::bodyDrawn(c.followed, c.otherCarsHidden), c.body);
        EXPECT_EQ(CarView::sensorLinesDrawn(c.followed, c.sensorLinesHidden, c.otherCarsHidden), c.lines);
    }
}
