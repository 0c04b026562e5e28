/*
 * Checks that a wheel notch multiplies the camera's distance scale by 0.85 inwards or divides it
 * by 0.85 outwards, and that the result is held within bounds that differ between the following
 * view and the one from above.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/CameraZoom.h"

using modules::CameraZoom;

TEST(CameraZoom, EachNotchScalesTheDistanceWithinTheViewsBounds)
{
    struct Case {
        const char* what;
        float scale;
        float notches;
        bool following;
        float zoomed;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Bounds apply after scaling: 0.36 * 0.85 is 0.306, raised to 0.35. They apply without a notch
    // too, so 4.0 becomes 1.5 from above. A wheel value that is not finite leaves the scale as it
    // was, while a huge finite one must end at a bound.
    const Case cases[] = {
        {"one notch in", 1, 1, true, 0.85f},
        {"one notch out", 1, -1, false, 1 / 0.85f},
        {"two notches in at once", 1, 2, false, 0.85f * 0.85f},
        {"no notch", 0.5f, 0, true, 0.5f},
        {"in past the nearest, following", 0.36f, 1, true, 0.35f},
        {"out past the farthest, following", 3.9f, -1, true, 4.0f},
        {"in past the nearest, from above", 0.31f, 3, false, 0.3f},
        {"out past the farthest, from above", 1.4f, -2, false, 1.5f},
        {"a following scale beyond the view from above", 4.0f, 0, false, 1.5f},
        {"a wheel that is no number", 0.5f, std::nanf(""), true, 0.5f},
        {"a wheel that is not finite", 0.5f, -inf, false, 0.5f},
        {"a million notches out at once", 1, -1e6f, true, 4.0f},
        {"a million notches in at once", 1, 1e6f, false, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CameraZoom::zoomed(c.scale, c.notches, c.following), c.zoomed) << c.what;
}

TEST(CameraZoom, TheUsualDistanceLiesWithinBothViewsBounds)
{
    for (bool following : {false, true}) {
        const CameraZoom::Bounds bounds = CameraZoom::boundsFor(following);
        EXPECT_LT(bounds.nearest, 1.0f);
        EXPECT_GT(bounds.farthest, 1.0f);
    }
}
