#pragma once

namespace modules {

// Runs `handler` once on `signal` where the signal would end the program;
// one the program ignores, or handles itself, is left alone. After that one
// time the signal does what it did before.
void takeSignalOnceIfDefault(int signal, void (*handler)(int));

} // namespace modules
