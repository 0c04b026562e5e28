#include "platform/Display.h"

#include <X11/Xlib.h>
#include <cstdlib>

using namespace irr;

namespace modules {

std::string displayProblem()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        return "no display: DISPLAY is not set";
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string("cannot open display \"") + name + "\"";
    XCloseDisplay(display);
    return std::string();
}

// The engine reads the desktop size only through XFree86-VidMode, which
// servers such as Xvfb lack; the core protocol still knows the screen.
core::dimension2d<u32> systemScreenSize()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return core::dimension2d<u32>(0, 0);
    const int screen = DefaultScreen(display);
    const core::dimension2d<u32> size(DisplayWidth(display, screen), DisplayHeight(display, screen));
    XCloseDisplay(display);
    return size;
}

} // namespace modules
