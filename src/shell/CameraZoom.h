#pragma once

namespace modules {

// The mouse wheel's zoom: a scale of the camera's usual distance from what
// it looks at, kept within bounds for each view, so that the arena never
// slips wholly out of sight and the camera never enters a car.
class CameraZoom {
public:
    // Each notch away from the user brings the camera this much closer.
    static constexpr float NOTCH = 0.85f;

    struct Bounds {
        float nearest;
        float farthest;
    };

    static Bounds boundsFor(bool following);
    // The scale after `notches` of the wheel (positive away from the user,
    // towards the arena), within the view's bounds.
    static float zoomed(float scale, float notches, bool following);
};

} // namespace modules
