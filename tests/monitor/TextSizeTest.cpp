/*
 * Checks which text size a screen gets, and that stepping, naming and font paths agree over the
 * whole range of sizes.
 */
#include <gtest/gtest.h>

#include "monitor/TextSize.h"

using modules::TextSize;

// A larger size needs both width and height: 1600 by 900 gives medium, one pixel less either way
// stays small, and 2560 by 1080 stays medium for want of height.
TEST(TextSize, EachScreenGetsTheSizeItsRoomCalls)
{
    struct Case {
        int width, height;
        const char* expected;
    } const cases[] = {
        {800, 600, "small"},
        {1024, 768, "small"},
        {1280, 720, "small"},
        {1366, 768, "small"},
        // Wide but short, or tall but narrow: still the small one.
        {1600, 899, "small"},
        {1599, 1200, "small"},
        {1600, 900, "medium"},
        {1920, 1080, "medium"},
        {2560, 1080, "medium"},
        {2560, 1440, "large"},
        {3440, 1440, "large"},
        {3840, 2160, "huge"},
        {16384, 16384, "huge"},
        {0, 0, "small"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_STREQ(TextSize::name(TextSize::forScreen(c.width, c.height)), c.expected);
    }
}

TEST(TextSize, StepsHoldAtTheEndsAndNamesGoBothWays)
{
    EXPECT_EQ(TextSize::larger(TextSize::LARGEST), TextSize::LARGEST);
    EXPECT_EQ(TextSize::smaller(TextSize::SMALLEST), TextSize::SMALLEST);
    // Sizes are consecutive integers, so the loop can visit them all and expect each neighbour
    // exactly one away.
    for (int size = TextSize::SMALLEST; size <= TextSize::LARGEST; ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(TextSize::named(TextSize::name(size)), size);
        if (size < TextSize::LARGEST) {
            EXPECT_EQ(TextSize::larger(size), size + 1);
            EXPECT_GT(TextSize::pixels(size + 1), TextSize::pixels(size));
        }
        if (size > TextSize::SMALLEST) {
            EXPECT_EQ(TextSize::smaller(size), size - 1);
        }
    }
    // Names match exactly: another case, a trailing space or a number gives no size rather than a
    // default.
    for (const char* wrong : {"", "Small", "tiny", "2", "small "})
        EXPECT_EQ(TextSize::named(wrong), std::nullopt) << wrong;
    // The base font keeps its folder; every size has one of its own.
    EXPECT_EQ(TextSize::fontPath(TextSize::SMALLEST), "media/font1/font.xml");
    EXPECT_EQ(TextSize::fontPath(TextSize::LARGEST), "media/font4/font4.xml");
}
