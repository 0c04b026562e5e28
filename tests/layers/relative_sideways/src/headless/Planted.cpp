#include "../ui/GUI.h"
