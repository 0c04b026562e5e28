#pragma once

#include <cmath>

#include <irrlicht.h>

namespace modules {

// Distances are taken in double so that the reach comparisons (0.1, 0.2) do not
// flip on float rounding right at the edge.
inline double distanceBetween(const irr::core::vector3df& a, const irr::core::vector3df& b)
{
    const double dx = static_cast<double>(a.X) - b.X;
    const double dy = static_cast<double>(a.Y) - b.Y;
    const double dz = static_cast<double>(a.Z) - b.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace modules
