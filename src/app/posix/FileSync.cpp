/*
 * Forces an existing file's data to disk, closing the descriptor even when the sync failed.
 */
#include "app/FileSync.h"

#include <fcntl.h>
#include <unistd.h>

namespace modules {

bool syncFileToDisk(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    return ::close(descriptor) == 0 && synced;
}

} // namespace modules
