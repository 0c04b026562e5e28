#pragma once

// Read before every source file that uses the engine on Windows. The engine's
// headers define snprintf and swprintf as macros for the Microsoft C
// library's variants, which neither terminate a cut string nor compile as
// std::snprintf; lifting the macros once, right after those headers, gives
// every file the standard functions.
#include <irrlicht.h>

#undef snprintf
#undef swprintf
