#pragma once

namespace modules {

// The running process's id, as the system numbers it.
unsigned long currentProcessId();

} // namespace modules
