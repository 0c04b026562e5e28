#pragma once

namespace modules {

// A position on the screen in pixels, between pixel centres where it falls.
struct Point {
    float x = 0;
    float y = 0;
};

} // namespace modules
