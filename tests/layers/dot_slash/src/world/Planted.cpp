#include "./shell/Engine.h"
