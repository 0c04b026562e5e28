/*
 * Finds the desktop's size by trying sources in turn until one gives a size with neither side
 * zero. The engine is asked only where it can switch modes, then the windowing system, and a
 * constant comes last.
 */
#include "platform/Display.h"

using namespace irr;

namespace modules {

namespace {

const core::dimension2d<u32> FALLBACK_RESOLUTION(1280, 720);

core::dimension2d<u32> engineDesktopResolution()
{
    SIrrlichtCreationParameters probe;
    // The null driver opens no window; this device exists only to be asked.
    probe.DriverType = video::EDT_NULL;
    probe.WindowSize = core::dimension2d<u32>(640, 480);
    probe.Bits = 16;
    probe.LoggingLevel = ELL_ERROR;
    IrrlichtDevice* device = createDeviceEx(probe);
    if (!device)
        return core::dimension2d<u32>(0, 0);
    // Copied before drop(), which frees the device and its mode list.
    const core::dimension2d<u32> resolution = device->getVideoModeList()->getDesktopResolution();
    device->drop();
    return resolution;
}

bool isEmpty(const core::dimension2d<u32>& size)
{
    return size.Width == 0 || size.Height == 0;
}

} // namespace

core::dimension2d<u32> DisplayConnection::desktopResolution() const
{
    core::dimension2d<u32> resolution(0, 0);
    if (switchesModes())
        resolution = engineDesktopResolution();
    if (isEmpty(resolution))
        resolution = screenSize();
    if (isEmpty(resolution))
        resolution = FALLBACK_RESOLUTION;
    return resolution;
}

} // namespace modules
