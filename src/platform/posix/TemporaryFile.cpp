#include "platform/TemporaryFile.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/SignalTaking.h"

namespace modules {

namespace {

// The named temporaries of the moment, for the signal handler, which may
// read only plain storage.
constexpr int SIGNAL_SLOTS = 16;
char namedPaths[SIGNAL_SLOTS][PATH_MAX];
volatile std::sig_atomic_t slotInUse[SIGNAL_SLOTS];
const int CLEANED_UP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeNamedTemporaries(int signal)
{
    for (int slot = 0; slot < SIGNAL_SLOTS; ++slot) {
        if (slotInUse[slot])
            unlink(namedPaths[slot]);
    }
    // The handler was reset on entry: the signal then ends the program as it would have.
    raise(signal);
}

// Only signals that would end the program are taken; one the program
// ignores, or handles itself, is left alone.
void takeSignalsOnce()
{
    static bool taken = false;
    if (taken)
        return;
    taken = true;
    for (const int signal : CLEANED_UP_SIGNALS)
        takeSignalOnceIfDefault(signal, removeNamedTemporaries);
}

// -1 when every slot is taken or the name is too long: the file is then
// written all the same, only not removed on a signal.
int keepForSignals(const std::string& name)
{
    takeSignalsOnce();
    if (name.size() >= PATH_MAX)
        return -1;
    for (int slot = 0; slot < SIGNAL_SLOTS; ++slot) {
        if (!slotInUse[slot]) {
            std::memcpy(namedPaths[slot], name.c_str(), name.size() + 1);
            slotInUse[slot] = 1;
            return slot;
        }
    }
    return -1;
}

void forgetForSignals(int& slot)
{
    if (slot >= 0)
        slotInUse[slot] = 0;
    slot = -1;
}

} // namespace

std::string TemporaryFile::create(const std::filesystem::path& targetPath)
{
    discard();
    target = targetPath;
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    const std::string tooLong = nameTooLong(target, pathconf(folder.c_str(), _PC_NAME_MAX));
    if (!tooLong.empty())
        return tooLong;
    if (target.native().size() >= PATH_MAX)
        return "its path is longer than the system takes (" + std::to_string(PATH_MAX - 1) + "); choose a shorter one";
    descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // Older kernels and some file systems have no unnamed files.
    if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        name = nameBeside(target);
        signalSlot = keepForSignals(name);
        descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    if (descriptor < 0) {
        const std::string reason = std::strerror(errno);
        name.clear();
        forgetForSignals(signalSlot);
        return reason;
    }
    return startWriting(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
}

std::string TemporaryFile::putInPlace()
{
    const std::string unwritten = flushWrites();
    if (!unwritten.empty())
        return unwritten;
    if (fsync(descriptor) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        return "cannot flush it to disk: " + reason;
    }
    if (name.empty()) {
        // A link cannot replace a file: the unnamed file gets a temporary
        // name first, for as short a time as renaming takes.
        name = nameBeside(target);
        signalSlot = keepForSignals(name);
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const std::string reason = std::strerror(errno);
            name.clear();
            discard();
            return "cannot give it a name: " + reason;
        }
    }
    if (std::rename(name.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        discard();
        return reason;
    }
    name.clear();
    discard();
    return std::string();
}

void TemporaryFile::discard()
{
    buffer.reset();
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    if (!name.empty())
        unlink(name.c_str());
    name.clear();
    forgetForSignals(signalSlot);
}

} // namespace modules
