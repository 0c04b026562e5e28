#pragma once

#include <irrlicht.h>

namespace modules {

// A float as the program shows it on screen: six decimals, then trailing
// zeros dropped while more than one digit follows the point.
irr::core::stringw numberToString(float value);

} // namespace modules
