/*
 * Gives the running process's id, from the C runtime's _getpid.
 */
#include "platform/ProcessId.h"

#include <process.h>

namespace modules {

unsigned long currentProcessId()
{
    return static_cast<unsigned long>(_getpid());
}

} // namespace modules
