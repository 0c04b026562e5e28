#pragma once

#include <irrlicht.h>

namespace modules {

// What matrix4::setRotationDegrees sets, with the same operations in the
// same order, but with the program's own sine and cosine in place of the C
// library's: the rotation of a car is then the same on every system and
// processor.
void setPortableRotationDegrees(irr::core::matrix4& matrix, const irr::core::vector3df& degrees);

} // namespace modules
