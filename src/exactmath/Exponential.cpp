#include "exactmath/Exponential.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace modules {

namespace {

// The double 2.718281828459045 lies a little below e: its natural logarithm
// is 1 + LOG_OF_E_BELOW_ONE.
const double LOG_OF_E_BELOW_ONE = -0x1.ea8556644e4cdp-55;
const double LOG2_OF_E = 0x1.71547652b82fep+0;
// ln 2 in two parts; the first has 33 significant bits, so that a whole
// number of them below 2^20 is exact.
const double LN2_HIGH = 0x1.62e42fefp-1;
const double LN2_LOW = 0x1.473de6af278edp-34;
// Added and taken away again, it rounds a double below 2^51 to a whole number.
const double ROUNDER = 0x1.8p52;
// Beyond these, the result is infinite or 0.
const double HIGHEST = 709.8;
const double LOWEST = -745.2;

double powerOfTwo(int exponent)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(exponent + 1023) << 52;
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// e^x - 1 for |x| <= ln2/2, by its Taylor series summed from the smallest
// term; the terms left out are below 2^-57 of the result.
double exponentialLessOne(double x)
{
    double sum = 1.0 / 6227020800.0;   // 1/13!
    sum = sum * x + 1.0 / 479001600.0; // 1/12!
    sum = sum * x + 1.0 / 39916800.0;  // 1/11!
    sum = sum * x + 1.0 / 3628800.0;   // 1/10!
    sum = sum * x + 1.0 / 362880.0;    // 1/9!
    sum = sum * x + 1.0 / 40320.0;     // 1/8!
    sum = sum * x + 1.0 / 5040.0;      // 1/7!
    sum = sum * x + 1.0 / 720.0;       // 1/6!
    sum = sum * x + 1.0 / 120.0;       // 1/5!
    sum = sum * x + 1.0 / 24.0;        // 1/4!
    sum = sum * x + 1.0 / 6.0;         // 1/3!
    sum = sum * x + 0.5;
    return x + x * x * sum;
}

} // namespace

double powerOfE(double exponent)
{
    if (std::isnan(exponent))
        return exponent;
    if (exponent > HIGHEST)
        return std::numeric_limits<double>::infinity();
    if (exponent < LOWEST)
        return 0.0;
    // exponent * (1 + LOG_OF_E_BELOW_ONE) = k ln2 + reduced, |reduced| <= ln2/2.
    const double whole = (exponent * LOG2_OF_E + ROUNDER) - ROUNDER;
    const int k = static_cast<int>(whole);
    const double reduced = ((exponent - whole * LN2_HIGH) - whole * LN2_LOW) + exponent * LOG_OF_E_BELOW_ONE;
    const double mantissa = 1.0 + exponentialLessOne(reduced);
    // 2^k in two factors where it is outside the normal doubles.
    if (k > 1023)
        return mantissa * powerOfTwo(k - 1) * 2.0;
    if (k < -1021)
        return mantissa * powerOfTwo(k + 1000) * 0x1p-1000;
    return mantissa * powerOfTwo(k);
}

} // namespace modules
