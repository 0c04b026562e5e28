/*
 * Installs a one-shot handler for a signal whose action is still the default.
 */
#include "platform/posix/SignalTaking.h"

#include <csignal>

namespace modules {

void takeSignalOnceIfDefault(int signal, void (*handler)(int))
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction action {};
    action.sa_handler = handler;
    // The default action returns on entry, so a repeated signal acts as before.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

} // namespace modules
