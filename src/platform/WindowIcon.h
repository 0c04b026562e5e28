#pragma once

#include <irrlicht.h>

namespace modules {

// Gives the device's window the program's icon, for the window manager's
// title bar and task switcher. The engine has no call for it; a device
// without a window is left as it is.
void showWindowIcon(irr::IrrlichtDevice& device);

} // namespace modules
