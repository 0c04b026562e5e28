#pragma once

#include <vector>

namespace modules {

class Vehicle;

// Hides or shows the cars' bodies for the next frame. A hidden scene node
// would also stop its collision response, and so change the run: a hidden
// car stays visible to the engine and only writes no pixel.
void showCarBodies(const std::vector<Vehicle*>& vehicles, const Vehicle* followed, bool otherCarsHidden);

} // namespace modules
