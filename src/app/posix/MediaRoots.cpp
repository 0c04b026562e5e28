/*
 * Lists the media roots, the last two fixed at build time.
 */
#include "app/MediaLocator.h"

namespace modules {

std::vector<std::string> mediaRootCandidates()
{
    return {".", VELMORA_SOURCE_DIR, VELMORA_DATA_DIR};
}

} // namespace modules
