/*
 * Fills the nine rotation elements of a matrix from three angles in degrees, doing the sines,
 * cosines and products in f64 and rounding to f32 as each element is stored.
 */
#include "world/PortableRotation.h"

#include "exactmath/Trigonometry.h"

using namespace irr;

namespace modules {

void setPortableRotationDegrees(core::matrix4& matrix, const core::vector3df& degrees)
{
    const core::vector3df radians = degrees * core::DEGTORAD;
    const f64 cr = cosine(radians.X);
    const f64 sr = sine(radians.X);
    const f64 cp = cosine(radians.Y);
    const f64 sp = sine(radians.Y);
    const f64 cy = cosine(radians.Z);
    const f64 sy = sine(radians.Z);

    // Elements 3, 7 and 11 to 15 keep what the caller had, so the matrix must start as identity to
    // end as a pure rotation.
    f32* m = matrix.pointer();
    m[0] = static_cast<f32>(cp * cy);
    m[1] = static_cast<f32>(cp * sy);
    m[2] = static_cast<f32>(-sp);

    const f64 srsp = sr * sp;
    const f64 crsp = cr * sp;

    m[4] = static_cast<f32>(srsp * cy - cr * sy);
    m[5] = static_cast<f32>(srsp * sy + cr * cy);
    m[6] = static_cast<f32>(sr * cp);

    m[8] = static_cast<f32>(crsp * cy + sr * sy);
    m[9] = static_cast<f32>(crsp * sy - sr * cy);
    m[10] = static_cast<f32>(cr * cp);
}

} // namespace modules
