#pragma once

namespace modules {

// Lets the system ask the window to close as its own close does (a terminal's
// Ctrl+C, a desktop's logout, a kill): the frame loop then ends the way
// Escape ends it, keeping the run. A second request ends the program at
// once, so that a window that no longer answers can still be ended.
void closeOnSystemRequests();
// Whether the system asked since closeOnSystemRequests.
bool closeRequested();

} // namespace modules
