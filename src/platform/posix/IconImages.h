#pragma once

#include <cstddef>
#include <vector>

namespace modules {

// A PNG file of the program's icon, built into the program.
struct IconImage {
    const unsigned char* bytes;
    std::size_t size;
};

// The icon at every size the window manager may pick from, written by the
// build from packaging/icons.
const std::vector<IconImage>& iconImages();

} // namespace modules
