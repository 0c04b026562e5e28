/*
 * Commits a file to disk through an append stream, which keeps its contents, closing it either
 * way.
 */
#include "app/FileSync.h"

#include <cstdio>
#include <io.h>

namespace modules {

bool syncFileToDisk(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file)
        return false;
    const bool synced = _commit(_fileno(file)) == 0;
    return std::fclose(file) == 0 && synced;
}

} // namespace modules
