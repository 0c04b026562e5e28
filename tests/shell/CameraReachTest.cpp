#include <gtest/gtest.h>

#include "shell/CameraReach.h"

using modules::CameraReach;

namespace {

// Frames until less than `left` of a change's way remains, towards a goal at 0.
int framesUntil(CameraReach::Share share, float left)
{
    float remaining = 1.0f;
    int frames = 0;
    while (remaining >= left && frames < 1000) {
        remaining *= share.keep;
        ++frames;
    }
    return frames;
}

} // namespace

// At normal speed the camera glides for about a second of frames; in fast
// mode it looks at a new car at once and reaches it within a few frames.
TEST(CameraReach, GlidesAtNormalSpeedAndReachesTheCarWithinAFewFramesInFastMode)
{
    const struct {
        bool fast;
        int mostPositionFrames;
        int mostTargetFrames;
        int fewestPositionFrames;
    } cases[] = {
        {false, 80, 80, 60},
        {true, 5, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fast ? "fast mode" : "normal speed");
        const CameraReach::Shares reach = CameraReach::perFrame(c.fast);
        EXPECT_LE(framesUntil(reach.position, 0.1f), c.mostPositionFrames);
        EXPECT_GE(framesUntil(reach.position, 0.1f), c.fewestPositionFrames);
        EXPECT_LE(framesUntil(reach.target, 0.1f), c.mostTargetFrames);
        for (const CameraReach::Share share : {reach.position, reach.target})
            EXPECT_FLOAT_EQ(share.keep + share.take, 1.0f);
    }
}
