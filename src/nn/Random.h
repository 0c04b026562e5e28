#pragma once

namespace modules {

// Both draw from programRandom().

// One draw: a value in [0, 0.9999] on a grid of 0.0001.
float fRand();

// Two draws, sign first: a value in [-0.9999, 0.9999] on a grid of 0.0001.
float fRand2();

} // namespace modules
