#pragma once

#include <irrlicht.h>
#include <string>

namespace modules {

// Why no window can be opened, or empty when an X display answers.
std::string displayProblem();

// The desktop resolution as the engine reads it; where the engine cannot
// read it (no video-mode extension), the X screen's size, else 1280 x 720.
irr::core::dimension2d<irr::u32> desktopResolution();

} // namespace modules
