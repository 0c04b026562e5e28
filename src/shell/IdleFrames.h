#pragma once

#include <cstdint>

namespace modules {

// Whether the window draws a frame that is due. During a run every due
// frame is drawn; without one the picture changes only with the user's
// input, the caret's blink, a new window size or a camera still gliding,
// so the window draws then and otherwise rests.
class IdleFrames {
public:
    // After input, hover highlights and tooltips (shown after about a
    // second of rest) still change the picture for a while.
    static constexpr std::uint32_t SETTLE_MS = 1500;
    // Half the edit box's caret period, so that each of its phases is shown.
    static constexpr std::uint32_t CARET_MS = 175;
    // The X server does not tell the program when its window is uncovered:
    // a slow steady redraw repairs it.
    static constexpr std::uint32_t STEADY_MS = 500;

    struct State {
        bool runExists;
        bool inputSinceLastFrame;
        std::uint32_t sinceLastInput;
        std::uint32_t sinceLastFrame;
        bool editBoxFocused;
        bool screenResized;
        bool cameraMoving;
    };

    static bool frameNeeded(const State& state);
};

} // namespace modules
