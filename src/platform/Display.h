#pragma once

#include <irrlicht.h>
#include <string>

namespace modules {

// Why no window can be opened, or empty when the desktop can take one.
std::string displayProblem();

// The desktop resolution as the engine reads it; where the engine cannot
// read it, the screen size the system reports, else 1280 x 720.
irr::core::dimension2d<irr::u32> desktopResolution();

// The screen size the windowing system reports, or 0 x 0 when it cannot say.
irr::core::dimension2d<irr::u32> systemScreenSize();

} // namespace modules
