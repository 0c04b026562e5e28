#include "platform/CloseRequest.h"

#include <atomic>
#include <windows.h>

namespace modules {

namespace {

std::atomic<bool> requested{false};

// Ctrl+C, Ctrl+Break and closing the console the program was started from;
// the window's own close reaches the engine as a window message.
BOOL WINAPI requestClose(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
        return FALSE;
    // The second request falls through to the system's handler, which ends the program.
    return !requested.exchange(true);
}

} // namespace

void closeOnSystemRequests()
{
    SetConsoleCtrlHandler(requestClose, TRUE);
}

bool closeRequested()
{
    return requested;
}

} // namespace modules
