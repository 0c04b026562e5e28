#include "./../shell/Engine.h"
