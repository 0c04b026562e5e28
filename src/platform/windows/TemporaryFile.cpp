#include "platform/TemporaryFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace modules {

// Windows has no unnamed files: the file is named from the start, and left
// behind if the program is killed.
std::string TemporaryFile::create(const std::filesystem::path& targetPath)
{
    discard();
    target = targetPath;
    // The length NTFS and FAT32 take for a name.
    const std::string tooLong = nameTooLong(target, 255);
    if (!tooLong.empty())
        return tooLong;
    name = nameBeside(target);
    descriptor = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        const std::string reason = std::strerror(errno);
        name.clear();
        return reason;
    }
    return startWriting(_dup(descriptor));
}

std::string TemporaryFile::putInPlace()
{
    const std::string unwritten = flushWrites();
    if (!unwritten.empty())
        return unwritten;
    if (_commit(descriptor) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        return "cannot flush it to disk: " + reason;
    }
    // Both descriptors are closed first: Windows renames no open file.
    buffer.reset();
    _close(descriptor);
    descriptor = -1;
    std::error_code error;
    std::filesystem::rename(name, target, error);
    if (error) {
        discard();
        return error.message();
    }
    name.clear();
    return std::string();
}

void TemporaryFile::discard()
{
    buffer.reset();
    if (descriptor >= 0)
        _close(descriptor);
    descriptor = -1;
    if (!name.empty()) {
        std::error_code ignored;
        std::filesystem::remove(name, ignored);
    }
    name.clear();
}

} // namespace modules
