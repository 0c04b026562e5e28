#include "ui/GUI.h"
#include "shell/Engine.h"
