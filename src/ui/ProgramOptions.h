#pragma once

#include <optional>
#include <string>
#include <vector>

#include "evolution/SavedPopulation.h"
#include "parameters/CommandLine.h"

namespace modules {

// The command line of the window program, read by the rules both programs
// share (CommandLine).
class ProgramOptions {
public:
    // The smallest window the panels fit into, and the default one.
    static constexpr unsigned MIN_WIDTH = 800;
    static constexpr unsigned MIN_HEIGHT = 600;
    // The largest picture OpenGL renderers draw: 16384 is Mesa's software
    // renderer's most (GL_MAX_VIEWPORT_DIMS), which crashes beyond it, and
    // common for graphics cards; X11 sides end at 65535.
    static constexpr unsigned MAX_WIDTH = 16384;
    static constexpr unsigned MAX_HEIGHT = 16384;
    static constexpr unsigned DEFAULT_WINDOW_WIDTH = 1280;
    static constexpr unsigned DEFAULT_WINDOW_HEIGHT = 720;

    bool helpRequested = false;
    bool versionRequested = false;
    // Fills the panel's seed box.
    std::optional<unsigned> seed;
    // A window instead of the full screen.
    bool windowed = false;
    unsigned windowWidth = DEFAULT_WINDOW_WIDTH;
    unsigned windowHeight = DEFAULT_WINDOW_HEIGHT;
    // The overlays' text size (TextSize); none leaves it to the screen.
    std::optional<int> textSize;
    std::string loadPath;
    // What loadPath holds, read before any window opens.
    std::optional<SavedPopulation> loaded;

    // Empty on success; otherwise the one line that tells the user what is wrong.
    std::string parse(const std::vector<std::string>& arguments);

    // Every option, as --help and the manual list them.
    static const std::vector<OptionSpec>& options();
    // --help's text, written from the option and key tables.
    static std::string usage();
    // The line --version prints.
    static std::string versionLine();
};

} // namespace modules
