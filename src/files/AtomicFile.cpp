#include "files/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/OwnDescriptor.h"

namespace fs = std::filesystem;

namespace modules {

namespace {

// As the system counts before it gives up on a path.
constexpr int MAX_LINKS_FOLLOWED = 40;

// The path with every link at its end followed, whether or not the last one
// leads to a file that exists; empty, with `problem` set, when they loop.
fs::path withLinksFollowed(fs::path path, std::string& problem)
{
    std::error_code error;
    for (int links = 0; fs::is_symlink(fs::symlink_status(path, error)); ++links) {
        const fs::path next = fs::read_symlink(path, error);
        if (error || links == MAX_LINKS_FOLLOWED) {
            problem = error ? error.message() : "its symbolic links lead round in a loop";
            return fs::path();
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

} // namespace

AtomicFile::AtomicFile(std::string path, Targets targets) : path(std::move(path)), targets(targets) {}

std::string AtomicFile::open()
{
    if (targets == Targets::ANY)
        ownDescriptor = streamToOwnDescriptor(path);
    if (ownDescriptor) {
        out.rdbuf(ownDescriptor.get());
        direct = true;
        return std::string();
    }
    std::string problem;
    const fs::path target = withLinksFollowed(path, problem);
    if (!problem.empty())
        return problem;
    // Where a link leads is part of what went wrong.
    const std::string leadsTo = target.string() == path ? "" : "it leads to " + target.string() + ", ";
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::is_directory(status))
        return leadsTo + "it is a folder";
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        if (targets == Targets::REGULAR_FILES)
            return leadsTo + "it is not a regular file (a pipe or a device?); remove it or move it aside so that a "
                             "file can be written there";
        // A terminal, pipe or device cannot be replaced; it takes the data as it comes.
        if (!device.open(target, std::ios::out | std::ios::binary))
            return leadsTo + std::strerror(errno);
        out.rdbuf(&device);
        direct = true;
        return std::string();
    }
    if (target.filename().empty())
        return "not a file name";
    problem = temporary.create(target);
    if (!problem.empty())
        return leadsTo + problem;
    out.rdbuf(temporary.stream());
    return std::string();
}

std::string AtomicFile::commit()
{
    if (direct) {
        out.flush();
        const bool written = static_cast<bool>(out);
        out.rdbuf(nullptr);
        ownDescriptor.reset();
        const bool closed = !device.is_open() || device.close() != nullptr;
        direct = false;
        return written && closed ? std::string() : "writing failed";
    }
    if (!temporary.isOpen())
        return "the file was never opened";
    out.flush();
    if (!out) {
        temporary.discard();
        return "writing failed (is the disk full?)";
    }
    out.rdbuf(nullptr);
    return temporary.putInPlace();
}

} // namespace modules
