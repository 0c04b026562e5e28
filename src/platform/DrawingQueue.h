#pragma once

#include <irrlicht.h>

namespace modules {

// Hands the drawing commands given so far to the graphics driver, which
// then draws them while the program goes on (a software renderer on its own
// threads); the engine's only call for it also waits to show the frame.
// Other drivers than OpenGL are left as they are.
void startDrawing(irr::video::IVideoDriver& driver);

} // namespace modules
