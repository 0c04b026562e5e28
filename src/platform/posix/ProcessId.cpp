/*
 * Gives the running process's id, from POSIX getpid.
 */
#include "platform/ProcessId.h"

#include <unistd.h>

namespace modules {

unsigned long currentProcessId()
{
    return static_cast<unsigned long>(::getpid());
}

} // namespace modules
