#pragma once

#include <cstdint>

namespace modules {

// A rendered frame is due when strictly more than 1000 x TIME_STEP
// milliseconds have passed; unsigned arithmetic keeps a wrap of the
// millisecond counter harmless.
bool isFrameDue(std::uint32_t now, std::uint32_t lastFrameTime);

// How long the frame loop may sleep before the next frame is due: the
// milliseconds from now to the first whole millisecond at which isFrameDue
// holds, 0 when a frame is due already.
std::uint32_t millisecondsUntilFrameDue(std::uint32_t now, std::uint32_t lastFrameTime);

} // namespace modules
