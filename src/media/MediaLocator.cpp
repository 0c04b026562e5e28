/*
 * Tries the candidates in order; one that cannot be examined, for lack of permission say, is
 * passed over like a missing one.
 */
#include "media/MediaLocator.h"

#include <filesystem>
#include <system_error>

namespace modules {

std::string findMediaRoot(const std::vector<std::string>& candidates)
{
    for (const std::string& root : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(std::filesystem::path(root) / "media", error))
            return root;
    }
    return std::string();
}

} // namespace modules
