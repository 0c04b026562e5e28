#pragma once

#include <string>
#include <vector>

#include "platform/MediaRoots.h"

namespace modules {

// The first candidate that holds a "media" folder, or empty.
std::string findMediaRoot(const std::vector<std::string>& candidates);

} // namespace modules
