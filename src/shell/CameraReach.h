#pragma once

namespace modules {

// How far the camera moves towards its goal in one drawn frame. At normal
// speed it covers a small share of the remaining way, so that it glides. In
// fast mode a frame follows dozens of steps and the followed car changes
// with every generation, so a glide would leave the car behind, off the
// screen or under a panel: the camera looks at the car at once and reaches
// its place behind it within a few frames.
class CameraReach {
public:
    // The next value is keep x current + take x goal.
    struct Share {
        float keep;
        float take;
    };
    struct Shares {
        // The camera's place, and where the followed car appears on the screen.
        Share position;
        // What it looks at.
        Share target;
    };

    // Glides 99.5 % of the way in a second of frames at 30 a second.
    static constexpr float GLIDE_TAKE = 0.995f * (1.0f / 30.0f);
    static constexpr Share GLIDE = {1.0f - GLIDE_TAKE, 1.0f - (1.0f - GLIDE_TAKE)};
    // In fast mode: under a tenth of the way is left after five frames.
    static constexpr Share FAST_PLACE = {0.6f, 0.4f};
    static constexpr Share AT_ONCE = {0.0f, 1.0f};

    static Shares perFrame(bool fast);
};

} // namespace modules
