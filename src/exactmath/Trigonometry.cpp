#include "exactmath/Trigonometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace modules {

namespace {

// The binary digits of 2/pi after the point, 64 to a word: enough for the
// largest float's exponent and 128 bits beyond it.
const std::uint64_t TWO_OVER_PI[] = {
    0xA2F9836E4E441529ULL, 0xFC2757D1F534DDC0ULL, 0xDB6295993C439041ULL, 0xFE5163ABDEBBC561ULL,
    0xB7246E3A424DD2E0ULL, 0x06492EEA09D1921CULL, 0xFE1DEB1CB129A73EULL,
};
const int TWO_OVER_PI_BITS = 64 * static_cast<int>(sizeof TWO_OVER_PI / sizeof TWO_OVER_PI[0]);
const double HALF_PI = 0x1.921fb54442d18p+0;
const double QUARTER_PI = 0x1.921fb54442d18p-1;

// The 64 digits of 2/pi from digit `first` on (digit 1 is the first after
// the point); digits before the point are 0.
std::uint64_t digitsOfTwoOverPi(int first)
{
    const int offset = first - 1;
    if (offset < 0)
        return offset > -64 ? TWO_OVER_PI[0] >> -offset : 0;
    if (offset >= TWO_OVER_PI_BITS)
        return 0;
    const int word = offset / 64;
    const int shift = offset % 64;
    const std::uint64_t high = TWO_OVER_PI[word] << shift;
    const bool next = shift > 0 && word + 1 < TWO_OVER_PI_BITS / 64;
    return next ? high | TWO_OVER_PI[word + 1] >> (64 - shift) : high;
}

// The 128-bit product of a 64-bit word and a number below 2^32.
void multiply(std::uint64_t word, std::uint64_t small, std::uint64_t& high, std::uint64_t& low)
{
    const std::uint64_t upper = (word >> 32) * small;
    const std::uint64_t lower = (word & 0xFFFFFFFFULL) * small;
    low = (upper << 32) + lower;
    high = (upper >> 32) + (((upper & 0xFFFFFFFFULL) + (lower >> 32)) >> 32);
}

// A float angle of at least pi/4 as a quadrant (0 to 3) and a remainder in
// [-pi/4, pi/4]: the angle times 2/pi modulo 4, from the digits of 2/pi
// that matter for its exponent (digits that would only add multiples of 4
// are left out), in fixed point with 126 bits after the point.
int reduce(float angle, double& remainder)
{
    std::uint32_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    const std::uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    // The angle is mantissa * 2^exponent.
    const int exponent = static_cast<int>(bits >> 23) - 150;

    // 2^62 * (angle * 2/pi modulo 4) in `whole`, 64 further bits in `beyond`.
    const std::uint64_t first = digitsOfTwoOverPi(exponent - 1);
    std::uint64_t secondHigh, secondLow, thirdHigh, thirdLow;
    multiply(digitsOfTwoOverPi(exponent + 63), mantissa, secondHigh, secondLow);
    multiply(digitsOfTwoOverPi(exponent + 127), mantissa, thirdHigh, thirdLow);
    const std::uint64_t beyond = secondLow + thirdHigh;
    const std::uint64_t carry = beyond < secondLow ? 1 : 0;
    // Adding half a quadrant first rounds to the nearest quadrant.
    const std::uint64_t whole = first * mantissa + secondHigh + carry + (1ULL << 61);
    const int quadrant = static_cast<int>(whole >> 62);
    const std::int64_t fraction = static_cast<std::int64_t>(whole & ((1ULL << 62) - 1)) - (1LL << 61);
    remainder = (static_cast<double>(fraction) * 0x1p-62 + static_cast<double>(beyond) * 0x1p-126) * HALF_PI;
    return quadrant;
}

// Taylor series on [-pi/4, pi/4], summed from the smallest term; the terms
// left out are below 2^-60 of the result.
double sineNear(double x)
{
    // Keeps the sign of a zero, which the sum below would lose.
    if (x == 0.0)
        return x;
    const double z = x * x;
    double sum = -1.0 / 121645100408832000.0; // -1/19!
    sum = sum * z + 1.0 / 355687428096000.0;  // 1/17!
    sum = sum * z - 1.0 / 1307674368000.0;    // -1/15!
    sum = sum * z + 1.0 / 6227020800.0;       // 1/13!
    sum = sum * z - 1.0 / 39916800.0;         // -1/11!
    sum = sum * z + 1.0 / 362880.0;           // 1/9!
    sum = sum * z - 1.0 / 5040.0;             // -1/7!
    sum = sum * z + 1.0 / 120.0;              // 1/5!
    sum = sum * z - 1.0 / 6.0;                // -1/3!
    return x + x * z * sum;
}

double cosineNear(double x)
{
    const double z = x * x;
    double sum = -1.0 / 6402373705728000.0; // -1/18!
    sum = sum * z + 1.0 / 20922789888000.0; // 1/16!
    sum = sum * z - 1.0 / 87178291200.0;    // -1/14!
    sum = sum * z + 1.0 / 479001600.0;      // 1/12!
    sum = sum * z - 1.0 / 3628800.0;        // -1/10!
    sum = sum * z + 1.0 / 40320.0;          // 1/8!
    sum = sum * z - 1.0 / 720.0;            // -1/6!
    sum = sum * z + 1.0 / 24.0;             // 1/4!
    // 1 - z/2 rounded, then what that rounding lost (1 - rounded is exact).
    const double half = 0.5 * z;
    const double rounded = 1.0 - half;
    return rounded + (((1.0 - rounded) - half) + z * z * sum);
}

} // namespace

float sine(float radians)
{
    if (!std::isfinite(radians))
        return radians - radians;
    const double angle = radians;
    if (angle > -QUARTER_PI && angle < QUARTER_PI)
        return static_cast<float>(sineNear(angle));
    double remainder;
    const int quadrant = reduce(angle < 0 ? -radians : radians, remainder);
    double result;
    switch (quadrant) {
    case 0: result = sineNear(remainder); break;
    case 1: result = cosineNear(remainder); break;
    case 2: result = -sineNear(remainder); break;
    default: result = -cosineNear(remainder); break;
    }
    return static_cast<float>(angle < 0 ? -result : result);
}

float cosine(float radians)
{
    if (!std::isfinite(radians))
        return radians - radians;
    const double angle = radians;
    if (angle > -QUARTER_PI && angle < QUARTER_PI)
        return static_cast<float>(cosineNear(angle));
    double remainder;
    switch (reduce(angle < 0 ? -radians : radians, remainder)) {
    case 0: return static_cast<float>(cosineNear(remainder));
    case 1: return static_cast<float>(-sineNear(remainder));
    case 2: return static_cast<float>(-cosineNear(remainder));
    default: return static_cast<float>(sineNear(remainder));
    }
}

} // namespace modules
