#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "exactmath/Exponential.h"

using namespace modules;

namespace {

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

// Every bit of these is what every build must give; the overflow, the
// subnormal results and the underflow to 0 included.
TEST(ExponentialTest, GivesTheseBitsOnEverySystem)
{
    struct Case {
        double exponent;
        double power;
    };
    const Case cases[] = {
        {0x0p+0, 0x1p+0},
        {0x1p+0, 0x1.5bf0a8b145769p+1},
        {-0x1p+0, 0x1.78b56362cef38p-2},
        {0x1p-1, 0x1.a61298e1e069cp+0},
        {0x1.56e1fc2f8f359p-997, 0x1p+0},
        {-0x1p-2, 0x1.8ebef9eac820bp-1},
        {0x1p+1, 0x1.d8e64b8d4ddadp+2},
        {-0x1.6p+2, 0x1.0bd4a5aca772ap-8},
        {0x1.0d54dp+5, 0x1.7c226e6f13afap+48},
        {-0x1.dc8804p+1, 0x1.8be632abd3868p-6},
        {-0x1.29088ep+4, 0x1.298b50726171dp-27},
        {0x1.4p+4, 0x1.ceb088b68e7fbp+28},
        {-0x1.ep+4, 0x1.a56e0c2ac7f8p-44},
        {0x1.6p+6, 0x1.f1056dc7bf204p+126},
        {-0x1.9p+6, 0x1.a8c1f14e2af84p-145},
        {0x1.5ep+9, 0x1.d945df4f8eb58p+1009},
        {0x1.62d999999999ap+9, 0x1.d75ae7a50ecdbp+1023},
        {-0x1.62p+9, 0x1.7c8ab2288caa8p-1022},
        {-0x1.72p+9, 0x0.0000000000055p-1022},
        {-0x1.74p+9, 0x0.0000000000002p-1022},
        {0x1.63p+9, std::numeric_limits<double>::infinity()},
        {-0x1.75p+9, 0x0p+0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << c.exponent);
        EXPECT_EQ(bitsOf(powerOfE(c.exponent)), bitsOf(c.power));
    }
}

// Over the range a network's sum can take and beyond, without a reference
// that differs between C libraries (one tried is 22 units off at -700):
// rising, each power and its inverse multiply to 1 within two units in the
// last place, and the powers stay in order across the points where the
// reduction by ln 2 switches to the next multiple.
TEST(ExponentialTest, RisesAndInvertsItself)
{
    const double unit = std::ldexp(1.0, -52);
    double previous = 0.0;
    for (double exponent = -700.0; exponent <= 700.0; exponent += 0.0137) {
        const double power = powerOfE(exponent);
        ASSERT_GT(power, previous) << exponent;
        ASSERT_NEAR(power * powerOfE(-exponent), 1.0, 2 * unit) << exponent;
        previous = power;
    }
    const double ln2 = 0.6931471805599453;
    for (int multiple = -40; multiple <= 40; ++multiple) {
        const double switchPoint = (multiple + 0.5) * ln2;
        const double below = std::nextafter(switchPoint, -1000.0);
        const double above = std::nextafter(switchPoint, 1000.0);
        EXPECT_LE(powerOfE(below), powerOfE(switchPoint)) << switchPoint;
        EXPECT_LE(powerOfE(switchPoint), powerOfE(above)) << switchPoint;
    }
}

TEST(ExponentialTest, InfinityAndNaN)
{
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(powerOfE(infinity), infinity);
    EXPECT_EQ(powerOfE(-infinity), 0.0);
    EXPECT_TRUE(std::isnan(powerOfE(std::numeric_limits<double>::quiet_NaN())));
}
