#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>

#include "evolution/SavedPopulation.h"

namespace modules {

// The population file: versioned text with one field per line up to the
// networks and then one line per network, every float written as the
// shortest text that reads back to the same bits. docs/population-files.md
// describes it.
// Reading is strict and bounded: every count is checked against the run's
// limits before anything is allocated for it. The writer ends lines in LF;
// the reader also takes CR LF.
class PopulationFile {
public:
    static const char* const FORMAT_NAME;
    static constexpr int FORMAT_VERSION = 1;
    static constexpr int MAX_GENERATION = 1000000000;
    static constexpr std::size_t MAX_RANDOM_STATE_BYTES = 1024;

    static void write(const SavedPopulation& population, std::ostream& out);

    // Empty on success, with `population` replaced. Otherwise one line,
    // "NAME:LINE: problem", and `population` is left as it was.
    static std::string read(std::istream& in, const std::string& name, SavedPopulation& population);
    // The same for a file on disk; "PATH: problem" when it cannot be opened.
    static std::string readFile(const std::string& path, SavedPopulation& population);
};

} // namespace modules
