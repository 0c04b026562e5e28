#pragma once

#include "MeshBuilder.h"

namespace mediagen {

// The three meshes of the scene, in arena coordinates: centred on the origin,
// floor at Y = 0, Y up. Items land within +-4.4996 on X and Z.
class ArenaMeshes {
public:
    // Inner faces of the outer walls, just outside the placement area.
    static constexpr float WALL_INNER = 4.55f;
    static constexpr float WALL_THICKNESS = 0.1f;
    static constexpr float WALL_BOTTOM = -0.2f;
    static constexpr float WALL_TOP = 0.3f;
    // The ground around the arena lies a little below the arena floor.
    static constexpr float GROUND_HALF_SIZE = 200.0f;
    static constexpr float GROUND_Y = -0.005f;

    // The arena floor in two tones of tiles (materials 0 and 1) and the ground
    // around it (material 2), all facing up.
    static MeshBuilder ground();
    // Outer walls and a few short inner walls, every face in both windings.
    static MeshBuilder walls();
    // A small car facing -Z: body (material 0), cabin, wheels, lamps.
    static MeshBuilder vehicle();
};

} // namespace mediagen
