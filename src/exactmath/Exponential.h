#pragma once

namespace modules {

// pow(2.718281828459045, exponent): the double nearest e raised to a
// power, computed with nothing but IEEE additions, multiplications and
// integer arithmetic, so that every system and processor gets the same bits
// (the C library's pow differs between libraries and between a library's
// FMA and plain variants). Within about one unit in the last place of the
// exact value; an overflow gives infinity, an underflow 0, NaN gives NaN.
double powerOfE(double exponent);

} // namespace modules
