#include "platform/UserDataFolder.h"

#include <cstdlib>

namespace modules {

// The user's local application data, which does not roam between machines.
std::string UserDataFolder::path(std::string& problem)
{
    for (const char* variable : {"LOCALAPPDATA", "APPDATA"}) {
        const char* folder = std::getenv(variable);
        if (folder && folder[0] != '\0')
            return std::string(folder) + "\\velmora";
    }
    problem = "neither LOCALAPPDATA nor APPDATA names a folder";
    return std::string();
}

} // namespace modules
