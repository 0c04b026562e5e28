#pragma once

namespace modules {

// Whether the world may advance: running, paused, or paused with single
// steps asked for that have not been taken yet.
class PauseControl {
public:
    bool paused() const { return isPaused; }
    void toggle();
    // Asks for one world step; only while paused.
    void requestStep();
    // Whether the world advances now; a pending single step counts once.
    bool takeStep();
    // A new or ended run is never paused.
    void reset();

private:
    bool isPaused = false;
    int pendingSteps = 0;
};

} // namespace modules
