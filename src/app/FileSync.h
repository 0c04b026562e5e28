#pragma once

#include <string>

namespace modules {

// Asks the system to put a closed file's data on disk before it is renamed
// into place; false when it cannot.
bool syncFileToDisk(const std::string& path);

} // namespace modules
