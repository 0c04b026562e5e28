#include "platform/UserDataFolder.h"

#include <cstdlib>

namespace modules {

// The XDG base directory rules: XDG_DATA_HOME when it is an absolute path,
// otherwise ~/.local/share.
std::string UserDataFolder::path(std::string& problem)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/velmora";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.local/share/velmora";
    problem = "neither XDG_DATA_HOME nor HOME names a folder";
    return std::string();
}

} // namespace modules
