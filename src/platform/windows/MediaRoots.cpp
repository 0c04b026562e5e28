#include "platform/MediaRoots.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace modules {

namespace {

// The folder that holds the running executable, or empty if it cannot be
// read. The narrow name is the one the C library's file functions take.
std::string executableFolder()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0)
            return std::string();
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::string::size_type separator = path.find_last_of("\\/");
    if (separator == std::string::npos)
        return std::string();
    // A drive's root keeps its separator: "C:" alone names that drive's
    // working directory.
    const bool driveRoot = separator == 2 && path[1] == ':';
    return path.substr(0, driveRoot ? separator + 1 : separator);
}

} // namespace

std::vector<std::string> mediaRootCandidates()
{
    std::vector<std::string> candidates{"."};
    const std::string folder = executableFolder();
    if (!folder.empty())
        candidates.push_back(folder);
    return candidates;
}

} // namespace modules
