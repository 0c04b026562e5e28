#include "../shell/Engine.h"
