#pragma once

namespace modules {

// Sine and cosine of a float angle in radians, to a float, computed with
// nothing but IEEE additions, multiplications and integer arithmetic: every
// system and processor gets the same bits, where the C library's sinf and
// cosf differ between libraries and between a library's FMA and plain
// variants. The result is the exact value rounded to the nearest float,
// except in rare cases within about 2^-28 of a float's rounding boundary.
// Infinity and NaN give NaN.
float sine(float radians);
float cosine(float radians);

} // namespace modules
