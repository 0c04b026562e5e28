#include <shell/Engine.h>
