#pragma once

#include <string>
#include <vector>

namespace modules {

// The folders, in order of preference, whose "media" subfolder the program
// may use: the working directory first, then where this system keeps the
// program's files (on Linux the source tree it was built from, then its
// installed data folder, the source tree only in a build made to run from
// it; on Windows the folder of the executable).
std::vector<std::string> mediaRootCandidates();

} // namespace modules
