#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exactmath/Trigonometry.h"

using namespace modules;

namespace {

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

// Every bit of these is what every build must give; each is the exact value
// rounded to the nearest float. Angles near the multiples of pi/4 and pi/2
// test the reduction's quadrants and its cancellation, the largest ones the
// digits of 2/pi far beyond the point.
TEST(TrigonometryTest, GivesTheseBitsOnEverySystem)
{
    struct Case {
        float radians;
        float sine;
        float cosine;
    };
    const Case cases[] = {
        {0x0p+0f, 0x0p+0f, 0x1p+0f},
        {0x1p-149f, 0x1p-149f, 0x1p+0f},
        {0x1p-20f, 0x1p-20f, 0x1p+0f},
        {0x1p-1f, 0x1.eaee88p-2f, 0x1.c1528p-1f},
        {0x1.921fb4p-1f, 0x1.6a09e6p-1f, 0x1.6a09e8p-1f},
        {0x1.921fb6p-1f, 0x1.6a09e6p-1f, 0x1.6a09e6p-1f},
        {0x1p+0f, 0x1.aed548p-1f, 0x1.14a28p-1f},
        {0x1.921fb6p+0f, 0x1p+0f, -0x1.777a5cp-25f},
        {0x1p+1f, 0x1.d18f6ep-1f, -0x1.aa2266p-2f},
        {0x1.921fb6p+1f, -0x1.777a5cp-24f, -0x1p+0f},
        {0x1p+2f, -0x1.837b9ep-1f, -0x1.4eaa6p-1f},
        {0x1.921fb6p+2f, 0x1.777a5cp-23f, 0x1p+0f},
        {0x1.4p+3f, -0x1.1689fp-1f, -0x1.ad9ac8p-1f},
        {0x1.9p+6f, -0x1.03425cp-1f, 0x1.b981dcp-1f},
        {0x1.90418cp+10f, -0x1.daf596p-1f, 0x1.7e66a8p-2f},
        {0x1.f647fcp+9f, -0x1.5bf9b8p-1f, 0x1.77935ep-1f},
        {0x1.c69e5ep+6f, 0x1.0ecdc4p-1f, 0x1.b2859ep-1f},
        {0x1.102b04p+11f, -0x1.bffdfep-3f, -0x1.f399acp-1f},
        {0x1.81cd6cp+13f, -0x1.68961p-1f, 0x1.6b7c4p-1f},
        {0x1.e848p+19f, -0x1.6664b2p-2f, 0x1.df9dfap-1f},
        {0x1.6a09e6p+24f, 0x1.feaa38p-1f, -0x1.279b06p-4f},
        {0x1.33f386p+27f, -0x1.6c305cp-3f, -0x1.f7d6f4p-1f},
        {0x1.2a05f2p+33f, -0x1.f334c8p-2f, 0x1.bf098ap-1f},
        {0x1.5af1d8p+66f, 0x1.502ad2p-1f, 0x1.822e46p-1f},
        {0x1.487524p+100f, -0x1.f0625ap-1f, -0x1.f5f1bp-3f},
        {0x1.fffffep+127f, -0x1.0b3366p-1f, 0x1.b4bf2cp-1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.radians);
        EXPECT_EQ(bitsOf(sine(c.radians)), bitsOf(c.sine));
        EXPECT_EQ(bitsOf(cosine(c.radians)), bitsOf(c.cosine));
        EXPECT_EQ(bitsOf(sine(-c.radians)), bitsOf(-c.sine));
        EXPECT_EQ(bitsOf(cosine(-c.radians)), bitsOf(c.cosine));
    }
}

// Across all exponents, every 4099th float: odd symmetry of the sine, even
// of the cosine, both within [-1, 1], and within a float's step of the
// double-precision functions where those are trustworthy everywhere.
TEST(TrigonometryTest, MirrorsStaysInRangeAndFollowsTheDoubleFunctions)
{
    for (std::uint64_t bits = 1; bits < 0x7F800000u; bits += 4099) {
        const float x = floatOf(static_cast<std::uint32_t>(bits));
        const float s = sine(x);
        const float c = cosine(x);
        ASSERT_EQ(bitsOf(sine(-x)), bitsOf(-s)) << std::hexfloat << x;
        ASSERT_EQ(bitsOf(cosine(-x)), bitsOf(c)) << std::hexfloat << x;
        ASSERT_LE(std::fabs(s), 1.0f) << std::hexfloat << x;
        ASSERT_LE(std::fabs(c), 1.0f) << std::hexfloat << x;
        if (x < 1e4f) {
            const double step = std::ldexp(1.0, -23);
            ASSERT_NEAR(s, std::sin(static_cast<double>(x)), step * std::fabs(s) + 1e-15) << std::hexfloat << x;
            ASSERT_NEAR(c, std::cos(static_cast<double>(x)), step * std::fabs(c) + 1e-15) << std::hexfloat << x;
        }
    }
}

TEST(TrigonometryTest, ZeroInfinityAndNaN)
{
    EXPECT_TRUE(std::signbit(sine(-0.0f)));
    EXPECT_EQ(sine(-0.0f), 0.0f);
    EXPECT_EQ(cosine(-0.0f), 1.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    for (float x : {infinity, -infinity, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(sine(x))) << x;
        EXPECT_TRUE(std::isnan(cosine(x))) << x;
    }
}
