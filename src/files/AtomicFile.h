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
// when it does not exist yet. What becomes of a target that is no regular
// file depends on the targets the file is made for.
class AtomicFile {
public:
    enum class Targets {
        // Only regular files; anything else is refused, since opening a pipe
        // waits for a reader and a device keeps nothing: for the window's
        // own files, which must neither hang the window nor be said to be
        // kept when they were not.
        REGULAR_FILES,
        // Also the program's own open descriptors (/dev/stdout, or the file
        // standard output goes to), written through that descriptor, and
        // terminals, pipes and devices, written directly, since neither can
        // be replaced: for a batch program's output, which may go anywhere.
        ANY,
    };

    explicit AtomicFile(std::string path, Targets targets = Targets::REGULAR_FILES);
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
    Targets targets;
    TemporaryFile temporary;
    // For targets written in place.
    std::unique_ptr<std::streambuf> ownDescriptor;
    std::filebuf device;
    std::ostream out{nullptr};
    bool direct = false;
};

} // namespace modules
