#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediagen {

// A bitmap font for the engine's XML font loader: white glyphs whose alpha
// is the coverage, packed into one texture.
struct BakedFont {
    unsigned width = 0;
    unsigned height = 0;
    // Coverage per pixel, row by row from the top.
    std::vector<std::uint8_t> alpha;
    std::string xml;
};

// Renders the printable ASCII characters 32..126 with FreeType.
class FontBaker {
public:
    // The engine's text rows are 16 pixels high: the panel's font, which
    // its elements write in, must fit them.
    static constexpr int PANEL_CELL_HEIGHT = 16;

    // Throws std::runtime_error naming the font file when it cannot be used
    // or its glyphs are taller than maxCellHeight.
    static BakedFont bake(const std::string& fontFile, int pixelSize, const std::string& textureName,
                          int maxCellHeight);
};

} // namespace mediagen
