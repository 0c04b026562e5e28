#pragma once

#include <irrlicht.h>
#include <string>

namespace modules {

// One connection to the windowing system, held from the first look at the
// screen until the engine's device has opened its own. An X server that
// resets when its last client leaves (a bare Xvfb) would otherwise reset
// between the look and the window, and refuse the window.
class DisplayConnection {
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Why no window can be opened, or empty when the desktop can take one.
    const std::string& problem() const { return problemText; }

    // Whether the engine can read the desktop's mode and switch modes for a
    // full-screen window; where it cannot, asking it to only warns and gives
    // an ordinary window.
    bool switchesModes() const;

    // The desktop resolution as the engine reads it where it can; else the
    // screen size the system reports, else 1280 x 720.
    irr::core::dimension2d<irr::u32> desktopResolution() const;

private:
    // The screen size the windowing system reports, or 0 x 0 when it cannot say.
    irr::core::dimension2d<irr::u32> screenSize() const;

    // The X connection where there is one.
    void* handle = nullptr;
    std::string problemText;
};

} // namespace modules
