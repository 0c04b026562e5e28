#pragma once

#include <irrlicht.h>

// True when the text is not empty and every character is '.', '/' or a digit.
bool strIsNumber(irr::core::stringw text);
