#include "platform/Display.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

using namespace irr;

namespace modules {

// A Windows session always has a desktop to open a window on, with no
// connection to hold; a failure to create one is reported by the device.
DisplayConnection::DisplayConnection() = default;

DisplayConnection::~DisplayConnection() = default;

bool DisplayConnection::switchesModes() const
{
    return true;
}

core::dimension2d<u32> DisplayConnection::screenSize() const
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        return core::dimension2d<u32>(0, 0);
    return core::dimension2d<u32>(width, height);
}

} // namespace modules
