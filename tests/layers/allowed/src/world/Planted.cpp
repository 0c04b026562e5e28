// Each of these is found beside this file or in a lower room; src/Vehicle.h,
// of the programs above, is not the Vehicle.h meant.
#include "Vehicle.h"
#include "./Vehicle.h"
#include "../world/Vehicle.h"
#include <world/Vehicle.h>
#include "../nn/Neuron.h"
#include <nn/Neuron.h>
#include <vector>
#include <irrlicht.h>
#include <X11/Xlib.h>
