#include "platform/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ext/stdio_filebuf.h>

namespace modules {

std::string TemporaryFile::nameBeside(const std::filesystem::path& target)
{
    // The C library's generator is left alone because the runs draw from it.
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string suffix = ".tmp-" + std::to_string(ticks) + "-" + std::to_string(counter++);
    return (target.parent_path() / ("." + target.filename().string() + suffix)).string();
}

std::string TemporaryFile::startWriting(int writer)
{
    if (writer < 0) {
        const std::string reason = std::strerror(errno);
        discard();
        return reason;
    }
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
