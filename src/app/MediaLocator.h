#pragma once

#include <string>
#include <vector>

namespace modules {

// The folders, in order of preference, whose "media" subfolder the program
// may use: the working directory, then the source tree it was built from,
// then its installed data folder.
std::vector<std::string> mediaRootCandidates();

// The first candidate that holds a "media" folder, or empty.
std::string findMediaRoot(const std::vector<std::string>& candidates);

} // namespace modules
