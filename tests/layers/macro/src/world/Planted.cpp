// Names the header through a macro, so the include line shows no path.
#define ENGINE_HEADER "shell/Engine.h"
#include ENGINE_HEADER
