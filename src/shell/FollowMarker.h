#pragma once

#include <irrlicht.h>

namespace modules {

// The ring around the followed car, which no other car has: cyan between
// dark edges, with four ticks pointing outwards. Cyan is neither the red of
// the sensor lines and the fittest car's tint nor near the dark floor, and
// stays apart from both with the common colour-vision deficiencies; the dark
// edges hold it apart from pale items and cars. Drawn last of the arena,
// over the cars and the sensor lines, and about as large on the screen
// however far the camera stands. Drawing only: a mesh drawn by the driver,
// not a node of the scene, so the run cannot see it.
class FollowMarker {
public:
    static const irr::video::SColor RING_COLOUR;
    static const irr::video::SColor EDGE_COLOUR;

    FollowMarker();
    ~FollowMarker();
    FollowMarker(const FollowMarker&) = delete;
    FollowMarker& operator=(const FollowMarker&) = delete;

    // The ring's outer radius in the arena for a camera this far from the car.
    static irr::f32 radiusFor(irr::f32 eyeDistance);
    void draw(irr::video::IVideoDriver& driver, const irr::core::vector3df& carPosition,
              const irr::core::vector3df& eye);

private:
    irr::scene::SMeshBuffer* ring;
    irr::video::SMaterial material;
};

} // namespace modules
