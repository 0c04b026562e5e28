#include "platform/Display.h"

#include <X11/Xlib.h>
#include <cstdlib>

using namespace irr;

namespace modules {

DisplayConnection::DisplayConnection()
{
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        problemText = "no display: DISPLAY is not set";
        return;
    }
    handle = XOpenDisplay(nullptr);
    if (!handle)
        problemText = std::string("cannot open display \"") + name + "\"";
}

DisplayConnection::~DisplayConnection()
{
    if (handle)
        XCloseDisplay(static_cast<Display*>(handle));
}

// The engine is built with XFree86-VidMode alone (RandR is compiled out):
// its desktop resolution and its full-screen switch need that extension,
// which servers such as Xvfb lack.
bool DisplayConnection::switchesModes() const
{
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    return handle && XQueryExtension(static_cast<Display*>(handle), "XFree86-VidModeExtension", &opcode, &firstEvent,
                                     &firstError);
}

// The core protocol knows the screen's size on every server.
core::dimension2d<u32> DisplayConnection::screenSize() const
{
    if (!handle)
        return core::dimension2d<u32>(0, 0);
    Display* display = static_cast<Display*>(handle);
    const int screen = DefaultScreen(display);
    return core::dimension2d<u32>(DisplayWidth(display, screen), DisplayHeight(display, screen));
}

} // namespace modules
