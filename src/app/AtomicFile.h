#pragma once

#include <fstream>
#include <string>

namespace modules {

// A file that appears whole or not at all: written to a temporary file in
// the same folder, flushed to disk, then renamed over the target, so that a
// failure never leaves a half-written file where a good one was. A target
// that is no regular file (a terminal, a pipe, /dev/stdout) is written
// directly, since it cannot be replaced.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; empty on success, else why not. The
    // target is not touched.
    std::string open();
    std::ostream& stream() { return out; }
    // Puts the written file in place of the target; empty on success, else
    // why not, and the target is left as it was.
    std::string commit();

private:
    void discard();

    std::string path;
    std::string temporaryPath;
    std::ofstream out;
    bool direct = false;
    bool committed = false;
};

} // namespace modules
