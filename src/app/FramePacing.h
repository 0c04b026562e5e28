#pragma once

#include <cstdint>

namespace modules {

// A rendered frame is due when strictly more than 1000 x TIME_STEP
// milliseconds have passed; unsigned arithmetic keeps a wrap of the
// millisecond counter harmless.
bool isFrameDue(std::uint32_t now, std::uint32_t lastFrameTime);

} // namespace modules
