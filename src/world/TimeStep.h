#pragma once

#include <irrlicht.h>

namespace modules {

// The fixed simulation step: every world step advances by exactly this.
constexpr irr::f32 TIME_STEP = 1.0f / 30.0f;

} // namespace modules
