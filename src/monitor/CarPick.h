#pragma once

#include <vector>

namespace modules {

// Which car a click on the arena picks: the car whose middle lies nearest to
// the ray from the eye through the pointer, among those it passes within
// reach of, in front of the eye. Of two equally near the ray, the one nearer
// the eye, which is drawn over the other.
class CarPick {
public:
    struct Vector {
        float x = 0;
        float y = 0;
        float z = 0;
    };

    static constexpr int NONE = -1;

    // The index into `middles` of the car picked, or NONE. A direction of
    // length 0 picks nothing.
    static int nearest(const Vector& eye, const Vector& direction, const std::vector<Vector>& middles, float reach);
};

} // namespace modules
