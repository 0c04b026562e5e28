#pragma once

#include <irrlicht.h>
#include <string>

namespace modules {

// The window's title, which names the run's seed while a run exists, so
// that it can be read off the window (and the task bar) whatever the panels
// show.
class WindowTitle {
public:
    // `randomSource` as RunStarter names it; empty without a run.
    static irr::core::stringw text(const std::string& randomSource);
};

} // namespace modules
