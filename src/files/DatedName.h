#pragma once

#include <ctime>
#include <string>

namespace modules {

// The name of a file the window saves on request: what it holds, when, and
// the last generation in it, so that a listing sorts by date and a name
// says what it holds.
class DatedName {
public:
    // "PREFIX-YYYY-MM-DD-HHMMSS-generation-N.EXTENSION" in local time.
    static std::string make(const std::string& prefix, long generation, const std::string& extension, std::time_t when);
};

} // namespace modules
