#pragma once

#include <optional>
#include <string>
#include <vector>

#include "evolution/SavedPopulation.h"

namespace modules {

// The command line of the windowed program: nothing, --load FILE, --help or
// --version.
class ProgramOptions {
public:
    bool helpRequested = false;
    bool versionRequested = false;
    std::string loadPath;
    // What loadPath holds, read before any window opens.
    std::optional<SavedPopulation> loaded;

    // Empty on success; otherwise the one line that tells the user what is wrong.
    std::string parse(const std::vector<std::string>& arguments);

    static std::string usage();
    // The line --version prints.
    static std::string versionLine();
};

} // namespace modules
