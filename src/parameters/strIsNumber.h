#pragma once

#include <irrlicht.h>

// True when the text holds at least one digit and otherwise only digits and
// at most one point: no sign, no exponent, no other character.
bool strIsNumber(irr::core::stringw text);
