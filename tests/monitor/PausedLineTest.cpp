/*
 * Checks the text shown for a paused run: both times are rounded to one decimal, while the step
 * count is printed in full.
 */
#include <gtest/gtest.h>

#include "monitor/PausedLine.h"

using modules::PausedLine;

TEST(PausedLine, SaysWhereInTheGenerationTheRunStands)
{
    const struct {
        double elapsed;
        double generationTime;
        long steps;
        const char* line;
    } cases[] = {
        {12.4000521, 20, 372, "Paused at 12.4 of 20.0 s (step 372)"},
        {0, 20, 0, "Paused at 0.0 of 20.0 s (step 0)"},
        {0.0333333351, 0.5, 1, "Paused at 0.0 of 0.5 s (step 1)"},
        {0.966667056, 1, 29, "Paused at 1.0 of 1.0 s (step 29)"},
        // The clock of a long generation drifts from its steps' count.
        {99339.6328, 524288, 3000000, "Paused at 99339.6 of 524288.0 s (step 3000000)"},
    };
    // The expected line doubles as the failure message, so a failing row can be told from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(PausedLine::text(c.elapsed, c.generationTime, c.steps), c.line) << c.line;
}
