#include "platform/CloseRequest.h"

#include <csignal>
#include <initializer_list>

namespace modules {

namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void requestClose(int)
{
    requested = 1;
}

} // namespace

void closeOnSystemRequests()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // A signal the program was started to ignore stays ignored.
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction action {};
        action.sa_handler = requestClose;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

bool closeRequested()
{
    return requested != 0;
}

} // namespace modules
