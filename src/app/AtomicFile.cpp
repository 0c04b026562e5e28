#include "app/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/FileSync.h"

namespace modules {

namespace {

// Unique within the process and, through the clock, across processes that
// write beside the same target at once; the C library's generator is left
// alone because the runs draw from it.
std::string temporaryNameFor(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    const std::string suffix = ".tmp-" + std::to_string(ticks) + "-" + std::to_string(counter++);
    return (target.parent_path() / ("." + target.filename().string() + suffix)).string();
}

} // namespace

AtomicFile::AtomicFile(std::string path) : path(std::move(path)) {}

AtomicFile::~AtomicFile()
{
    if (!committed)
        discard();
}

std::string AtomicFile::open()
{
    std::filesystem::path target(path);
    std::error_code error;
    // A link is replaced at the file it leads to, never turned into a file.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
        const std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (!error)
            target = resolved;
    }
    const std::filesystem::file_status status = std::filesystem::status(target, error);
    if (std::filesystem::is_directory(status))
        return "it is a folder";
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A terminal, pipe or device cannot be replaced; it takes the data as it comes.
        out.open(path, std::ios::out | std::ios::binary);
        if (!out)
            return std::strerror(errno);
        direct = true;
        return std::string();
    }
    if (target.filename().empty())
        return "not a file name";
    path = target.string();
    temporaryPath = temporaryNameFor(target);
    out.open(temporaryPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out) {
        const std::string reason = std::strerror(errno);
        temporaryPath.clear();
        return reason;
    }
    return std::string();
}

std::string AtomicFile::commit()
{
    if (direct) {
        out.flush();
        const bool written = static_cast<bool>(out);
        out.close();
        committed = true;
        return written ? std::string() : "writing failed";
    }
    if (temporaryPath.empty())
        return "the file was never opened";
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    if (!written || !out) {
        discard();
        return "writing failed (is the disk full?)";
    }
    if (!syncFileToDisk(temporaryPath)) {
        const std::string reason = std::strerror(errno);
        discard();
        return "cannot flush it to disk: " + reason;
    }
    std::error_code error;
    std::filesystem::rename(temporaryPath, path, error);
    if (error) {
        discard();
        return error.message();
    }
    committed = true;
    return std::string();
}

void AtomicFile::discard()
{
    if (out.is_open())
        out.close();
    if (temporaryPath.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(temporaryPath, ignored);
    temporaryPath.clear();
}

} // namespace modules
