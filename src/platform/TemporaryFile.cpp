/*
 * Names a temporary file, wraps its descriptor in a stream buffer and flushes it. Errors come back
 * as text, with an empty string for success. A failed start or sync discards the file, and so does
 * the destructor.
 */
#include "platform/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ext/stdio_filebuf.h>

#include "platform/ProcessId.h"

namespace modules {

std::string TemporaryFile::nameBeside(const std::filesystem::path& target)
{
    // The C library's generator is left alone because the runs draw from it.
    static std::atomic<unsigned> counter{0};
    // The process id separates processes, and the counter separates names made within one clock
    // tick.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Not built from the target's name: any name the target can have leaves
    // room for this one.
    const std::string name = ".velmora-" + std::to_string(currentProcessId()) + "-" + std::to_string(ticks) + "-" +
                             std::to_string(counter++) + ".tmp";
    return (target.parent_path() / name).string();
}

std::string TemporaryFile::nameTooLong(const std::filesystem::path& target, long longestName)
{
    const std::size_t length = target.filename().native().size();
    // The sign is tested first, since the cast would turn a negative limit into a huge one.
    if (longestName <= 0 || length <= static_cast<std::size_t>(longestName))
        return std::string();
    return "its name is too long for the folder's file system (" + std::to_string(length) + ", at most " +
           std::to_string(longestName) + "); choose a shorter name";
}

std::string TemporaryFile::startWriting(int writer)
{
    if (writer < 0) {
        // Taken before discard(), whose own calls could overwrite errno.
        const std::string reason = std::strerror(errno);
        discard();
        return reason;
    }
    // The buffer owns `writer` from here on and closes it when destroyed.
    buffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(writer, std::ios::out | std::ios::binary);
    return std::string();
}

std::string TemporaryFile::flushWrites()
{
    if (!buffer)
        return "the file was never opened";
    if (buffer->pubsync() != 0) {
        discard();
        return "writing failed (is the disk full?)";
    }
    return std::string();
}

TemporaryFile::~TemporaryFile()
{
    discard();
}

} // namespace modules
