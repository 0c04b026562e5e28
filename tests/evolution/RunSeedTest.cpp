/*
 * Checks how a text becomes a run's seed: read answers whether it took the text and hands the seed
 * back through its second argument, while refusal words the reason for a refused one.
 */
#include <gtest/gtest.h>

#include "evolution/RunSeed.h"

using modules::RunSeed;

TEST(RunSeed, TakesWholeNumbersUpToTheLargestUnsigned)
{
    const struct {
        const char* text;
        bool accepted;
        // For a refused text this is 99, the value seed holds before the call, so those rows show
        // that read leaves it unchanged.
        unsigned seed;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"007", true, 7},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 99},
        {"99999999999999999999999", false, 99},
        {"", false, 99},
        {"-1", false, 99},
        {"+1", false, 99},
        // A fraction is dropped, as by every whole-number box and option.
        {"1.0", true, 1},
        {"4294967295.9", true, 4294967295u},
        {"1.2.3", false, 99},
        {" 1", false, 99},
        {"1e3", false, 99},
        {"12a", false, 99},
    };
    for (const auto& c : cases) {
        unsigned seed = 99;
        EXPECT_EQ(RunSeed::read(c.text, seed), c.accepted) << "'" << c.text << "'";
        EXPECT_EQ(seed, c.seed) << "'" << c.text << "'";
    }
}

TEST(RunSeed, SaysWhyTheSeedBoxRefusesAText)
{
    // An empty text gets no message, although read refuses it too.
    EXPECT_EQ(RunSeed::refusal(""), "");
    EXPECT_EQ(RunSeed::refusal("4294967295"), "");
    EXPECT_EQ(RunSeed::refusal("4294967296"), "Seed: '4294967296' is not a whole number from 0 to 4294967295");
    EXPECT_EQ(RunSeed::refusal("-1"), "Seed: '-1' is not a whole number from 0 to 4294967295");
}
