/*
 * Measures how far each middle lies from the ray by projecting it onto the ray's unit direction,
 * and keeps the best index so far in a single pass. Float inputs are widened to double before any
 * subtraction.
 */
#include "monitor/CarPick.h"

#include <cmath>

namespace modules {

namespace {

// In double precision: the miss is a small difference of large squares.
struct Exact {
    double x, y, z;
};

Exact minus(const CarPick::Vector& a, const CarPick::Vector& b)
{
    return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z};
}

double dot(const Exact& a, const Exact& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

int CarPick::nearest(const Vector& eye, const Vector& direction, const std::vector<Vector>& middles, float reach)
{
    const Exact ray = minus(direction, Vector{});
    const double length = std::sqrt(dot(ray, ray));
    // Written as a negation so that a NaN length is turned away too.
    if (!(length > 0) || !std::isfinite(length))
        return NONE;
    const Exact unit{ray.x / length, ray.y / length, ray.z / length};
    const double reachSquared = static_cast<double>(reach) * reach;
    int picked = NONE;
    double pickedMiss = 0;
    double pickedAlong = 0;
    for (std::size_t i = 0; i < middles.size(); ++i) {
        const Exact toMiddle = minus(middles[i], eye);
        const double along = dot(toMiddle, unit);
        if (!(along > 0))
            continue;
        // The square of the middle's distance from the ray.
        const double miss = dot(toMiddle, toMiddle) - along * along;
        // With the middle at (3,4,0) from the eye and the ray along x, along is 3 and miss is 25 -
        // 9 = 16, which a reach of 4 just admits.
        if (!(miss <= reachSquared))
            continue;
        // On a tie in both values the lower index stays.
        if (picked == NONE || miss < pickedMiss || (miss == pickedMiss && along < pickedAlong)) {
            picked = static_cast<int>(i);
            pickedMiss = miss;
            pickedAlong = along;
        }
    }
    return picked;
}

} // namespace modules
