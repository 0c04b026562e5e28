#include <gtest/gtest.h>

#include "monitor/HighlightRule.h"

using modules::HighlightRule::beginsCalm;
using modules::HighlightRule::looksNow;

TEST(HighlightRule, LooksOnceTheCalmIsOverOrAtEveryFrameInFastMode)
{
    const struct {
        float calmLeft;
        bool fast;
        bool looks;
    } cases[] = {
        {3.0f, false, false},  {0.01f, false, false}, {0.0f, false, true},
        {-0.02f, false, true}, {3.0f, true, true},    {0.0f, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksNow(c.calmLeft, c.fast), c.looks) << c.calmLeft << (c.fast ? " fast" : "");
}

// At a generation's start every car has fitness 0: the first car taken then
// must not be kept for a whole calm.
TEST(HighlightRule, OnlyACarThatHasScoredBeginsACalm)
{
    const struct {
        float fitness;
        bool begins;
    } cases[] = {{0.0f, false}, {-1.0f, false}, {1.0f, true}, {0.5f, true}};
    for (const auto& c : cases)
        EXPECT_EQ(beginsCalm(c.fitness), c.begins) << c.fitness;
}
