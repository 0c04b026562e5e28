#pragma once

#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "platform/TemporaryFile.h"

namespace modules {

// A file that appears whole or not at all: written to a temporary file in
// the target's folder, flushed to disk, then renamed over the target, so
// that a failure never leaves a half-written file where a good one was. A
// symbolic link is followed to the file it leads to, which is written even
// when it does not exist yet. A target that is one of the program's own
// open descriptors (/dev/stdout, or the file standard output goes to) is
// written through that descriptor, and one that is no regular file (a
// terminal, a pipe) directly, since neither can be replaced.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file; empty on success, else why not. The
    // target is not touched.
    std::string open();
    std::ostream& stream() { return out; }
    // Puts the written file in place of the target; empty on success, else
    // why not, and the target is left as it was. A file never committed is
    // removed.
    std::string commit();

private:
    std::string path;
    TemporaryFile temporary;
    // For targets written in place.
    std::unique_ptr<std::streambuf> ownDescriptor;
    std::filebuf device;
    std::ostream out{nullptr};
    bool direct = false;
};

} // namespace modules
