#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace modules {

// Decodes a PNG file with libpng, row by row into one row's buffer, before
// the engine reads it. The engine's loader allocates the whole image from the
// header's size and aborts on damage that libpng reports; so only whole PNG
// files that libpng decodes without error, no larger than MAX_SIDE each way,
// pass. The program's images are PNG files alone.
class PngCheck {
public:
    // The font texture is 256 pixels wide; a texture larger than this is
    // not one of the program's.
    static constexpr std::uint32_t MAX_SIDE = 4096;

    explicit PngCheck(const std::vector<std::uint8_t>& bytes);

    // Empty when the engine can read the image; otherwise what is wrong with
    // it, in words for a message.
    const std::string& problem() const { return problemFound; }

private:
    std::string problemFound;
};

} // namespace modules
