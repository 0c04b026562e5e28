/*
 * Checks when a frame has to be drawn, by changing one aspect at a time of a resting state that
 * needs none. The time limits are tried on both sides, so moving a comparison by one millisecond
 * fails here.
 */
#include <gtest/gtest.h>

#include "shell/IdleFrames.h"

using modules::IdleFrames;

TEST(IdleFrames, DrawsOnlyWhatCanHaveChanged)
{
    // Long after the last input and the last frame, no box focused, nothing moving.
    const IdleFrames::State resting{false, false, 60000, 40, false, false, false};
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(IdleFrames::State&);
        bool needed;
    };
    // Settling ends exactly at SETTLE_MS, whereas the caret and steady redraws become due exactly
    // at CARET_MS and STEADY_MS.
    const Case cases[] = {
        {"resting", [](IdleFrames::State&) {}, false},
        {"a run", [](IdleFrames::State& s) { s.runExists = true; }, true},
        {"a run, just drawn",
         [](IdleFrames::State& s) {
             s.runExists = true;
             // No time at all since the last frame shows that a run needs frames regardless of the
             // redraw intervals.
             s.sinceLastFrame = 0;
         },
         true},
        {"input", [](IdleFrames::State& s) { s.inputSinceLastFrame = true; }, true},
        {"settling after input", [](IdleFrames::State& s) { s.sinceLastInput = IdleFrames::SETTLE_MS - 1; }, true},
        {"settled", [](IdleFrames::State& s) { s.sinceLastInput = IdleFrames::SETTLE_MS; }, false},
        {"a new size", [](IdleFrames::State& s) { s.screenResized = true; }, true},
        {"the camera gliding", [](IdleFrames::State& s) { s.cameraMoving = true; }, true},
        {"caret, half a blink on",
         [](IdleFrames::State& s) {
             s.editBoxFocused = true;
             s.sinceLastFrame = IdleFrames::CARET_MS;
         },
         true},
        {"caret, just drawn",
         [](IdleFrames::State& s) {
             // Focus alone asks for no frame; the caret's interval must have passed as well.
             s.editBoxFocused = true;
             s.sinceLastFrame = IdleFrames::CARET_MS - 1;
         },
         false},
        {"steady redraw", [](IdleFrames::State& s) { s.sinceLastFrame = IdleFrames::STEADY_MS; }, true},
        {"before the steady redraw", [](IdleFrames::State& s) { s.sinceLastFrame = IdleFrames::STEADY_MS - 1; }, false},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so no change carries over into the next one.
        IdleFrames::State state = resting;
        c.change(state);
        EXPECT_EQ(IdleFrames::frameNeeded(state), c.needed) << c.what;
    }
}
