#pragma once

#include <functional>
#include <memory>
#include <string>

namespace modules {

class HeldWorld;
struct StartOptions;

// What the window shows over the arena and how the user steers it: made by
// the program that has a window, above the shell, and handed to the engine
// at start-up. The batch program has none.
class Panel {
public:
    virtual ~Panel() = default;

    // Loads and shows the panel, once the world exists; empty on success,
    // otherwise what failed, for the one line the program prints.
    virtual std::string open(const StartOptions& options) = 0;
    // The world's steps since the last count, for the panels' counters.
    virtual void countSteps(long steps) = 0;
    // Draws everything that lies over the scene, once the scene is drawn.
    virtual void drawOverScene(const HeldWorld& hold) = 0;
    // Shows one line of the run's log.
    virtual void writeLine(const wchar_t* line) = 0;
    // The window is closing, whichever way the user or the system closed it,
    // and the world is still there: for what the user would otherwise lose.
    virtual void closing() = 0;
};

using PanelMaker = std::function<std::unique_ptr<Panel>()>;

} // namespace modules
