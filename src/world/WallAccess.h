#pragma once

#include <irrlicht.h>

namespace modules {

class GridTriangleSelector;

// The walls as one thread queries them: the collision manager and selectors
// it may use, none of them used by another thread at the same time (both
// keep scratch space). A null collision manager means the scene's.
struct WallAccess {
    irr::scene::ISceneCollisionManager* collisions = nullptr;
    irr::scene::ITriangleSelector* walls = nullptr;
    // The same walls as a grid, when they are one, for the sensors' cheaper line test.
    GridTriangleSelector* grid = nullptr;
};

} // namespace modules
