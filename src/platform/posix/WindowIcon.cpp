/*
 * Sets the window's icon on X11 by decoding the built-in images through the engine and storing
 * them together in the window's _NET_WM_ICON property. An image that cannot be opened or decoded
 * is skipped, and the others are still used.
 */
#include "platform/WindowIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <vector>

#include "platform/posix/IconImages.h"

using namespace irr;

namespace modules {

namespace {

// Appends one image to a _NET_WM_ICON value: width, height, then ARGB pixels
// row by row, each in a long, as the window-manager convention has it.
void appendIcon(video::IVideoDriver& driver, io::IFileSystem& fileSystem, const IconImage& icon,
                std::vector<unsigned long>& value)
{
    // The last argument keeps the engine from freeing the bytes, which belong to the icon.
    io::IReadFile* file = fileSystem.createMemoryReadFile(const_cast<unsigned char*>(icon.bytes),
                                                          static_cast<s32>(icon.size), "velmora-icon.png", false);
    if (!file)
        return;
    video::IImage* image = driver.createImageFromFile(file);
    file->drop();
    if (!image)
        return;
    const core::dimension2d<u32> size = image->getDimension();
    // A 16 by 16 image adds 2 + 256 = 258 values.
    value.push_back(size.Width);
    value.push_back(size.Height);
    for (u32 y = 0; y < size.Height; ++y) {
        for (u32 x = 0; x < size.Width; ++x)
            value.push_back(image->getPixel(x, y).color);
    }
    image->drop();
}

} // namespace

void showWindowIcon(IrrlichtDevice& device)
{
    video::IVideoDriver* driver = device.getVideoDriver();
    // The X11 handles below are read from the OpenGL member of the exposed data, so other drivers
    // stop here.
    if (!driver || driver->getDriverType() != video::EDT_OPENGL)
        return;
    const video::SExposedVideoData& exposed = driver->getExposedVideoData();
    Display* display = static_cast<Display*>(exposed.OpenGLLinux.X11Display);
    const Window window = exposed.OpenGLLinux.X11Window;
    if (!display || !window)
        return;
    // Xlib takes format 32 data as an array of longs, even where a long has 64 bits.
    std::vector<unsigned long> value;
    for (const IconImage& icon : iconImages())
        appendIcon(*driver, *device.getFileSystem(), icon, value);
    if (value.empty())
        return;
    const Atom property = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), static_cast<int>(value.size()));
    // Xlib buffers requests; this sends the change now.
    XFlush(display);
}

} // namespace modules
