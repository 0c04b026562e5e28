#include "platform/MediaRoots.h"

namespace modules {

std::vector<std::string> mediaRootCandidates()
{
    std::vector<std::string> candidates{"."};
    // Empty in a build made for installing.
    const std::string sourceTree = VELMORA_SOURCE_DIR;
    if (!sourceTree.empty())
        candidates.push_back(sourceTree);
    candidates.push_back(VELMORA_DATA_DIR);
    return candidates;
}

} // namespace modules
