/*
 * Turns termination signals into a flag that the program polls through closeRequested(); once set,
 * it stays set.
 */
#include "platform/CloseRequest.h"

#include <csignal>
#include <initializer_list>

#include "platform/posix/SignalTaking.h"

namespace modules {

namespace {

// A type that a signal handler may write while the program reads it.
volatile std::sig_atomic_t requested = 0;

extern "C" void requestClose(int)
{
    requested = 1;
}

} // namespace

void closeOnSystemRequests()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        takeSignalOnceIfDefault(signal, requestClose);
}

bool closeRequested()
{
    return requested != 0;
}

} // namespace modules
