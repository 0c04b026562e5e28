#pragma once

#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>

namespace modules {

// The file an AtomicFile writes before it puts it in place of its target.
// Where the system can, it has no name until then (Linux: O_TMPFILE), so that
// a killed program leaves nothing behind; a named one is removed when
// SIGINT, SIGTERM or SIGHUP ends the program.
class TemporaryFile {
public:
    TemporaryFile() = default;
    // Removes the file unless it was put in place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file in the target's folder; empty on success, else why not.
    std::string create(const std::filesystem::path& target);
    bool isOpen() const { return buffer != nullptr; }
    // Writes into the file; null until it is created.
    std::streambuf* stream() const { return buffer.get(); }
    // Flushes the written file to disk and renames it over the target;
    // empty on success, else why not, and the file is removed.
    std::string putInPlace();
    void discard();

private:
    // Beside the target, unique within the process and, through the clock,
    // across processes that write beside the same target at once.
    static std::string nameBeside(const std::filesystem::path& target);
    // Why the target cannot be named in its folder, refused before anything
    // is written; empty when it can, or when the limit is unknown (0 or less).
    static std::string nameTooLong(const std::filesystem::path& target, long longestName);
    // Writes through `writer`, a second descriptor of the file; empty, or
    // why not with the file removed, when `writer` is -1.
    std::string startWriting(int writer);
    // Hands what is buffered to the system; empty, or why not with the file
    // removed.
    std::string flushWrites();

    std::filesystem::path target;
    std::unique_ptr<std::streambuf> buffer;
    int descriptor = -1;
    // Empty while the file has no name.
    std::string name;
    // Where the name is kept for the signal handler; -1 for none.
    int signalSlot = -1;
};

} // namespace modules
