/*
 * Opens a stream on a descriptor the program already holds, found by the path's spelling or else
 * by comparing the file with standard output and standard error. The stream works on a duplicate,
 * so closing it leaves the original open.
 */
#include "platform/OwnDescriptor.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modules {

namespace {

// The descriptor a path of the system's descriptor folders names, or -1.
int descriptorNamedBy(const std::string& path)
{
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.compare(0, folder.size(), folder) != 0)
            continue;
        const std::string number = path.substr(folder.size());
        // Nine digits always fit an int, so std::stoi cannot throw for range.
        if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(number);
    }
    return -1;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::unique_ptr<std::streambuf> streamToOwnDescriptor(const std::string& path)
{
    int own = descriptorNamedBy(path);
    // One that is not open is an ordinary path, and fails as one.
    if (own >= 0 && fcntl(own, F_GETFD) == -1)
        own = -1;
    struct stat target {};
    if (own < 0 && stat(path.c_str(), &target) == 0) {
        // Standard output is tried first and wins when both lead to the same file.
        for (const int standard : {STDOUT_FILENO, STDERR_FILENO}) {
            struct stat opened {};
            if (fstat(standard, &opened) == 0 && sameFile(opened, target)) {
                own = standard;
                break;
            }
        }
    }
    if (own < 0)
        return nullptr;
    // A duplicate shares the original's file position and append mode, and close-on-exec keeps it
    // out of programs started later.
    const int writer = fcntl(own, F_DUPFD_CLOEXEC, 0);
    if (writer < 0)
        return nullptr;
    return std::make_unique<__gnu_cxx::stdio_filebuf<char>>(writer, std::ios::out | std::ios::binary);
}

} // namespace modules
