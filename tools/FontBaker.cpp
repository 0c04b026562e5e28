/*
 * Rasterises a range of characters with FreeType and packs them into one alpha texture, together
 * with the XML that tells the font loader where each character sits. Baking runs in passes over
 * the same glyph list: render everything, measure a common cell height, assign cells row by row,
 * then copy pixels and write the XML. The texture can be sized only after the cells are placed.
 * Glyphs and cells are matched by index, and that index plus the first character code gives the
 * character, so the order must not change between passes.
 */
#include "FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace mediagen {

namespace {

constexpr int FIRST_CHAR = 32;
constexpr int LAST_CHAR = 126;
constexpr unsigned TEXTURE_WIDTH = 256;
// Empty pixels between glyphs keep neighbours out of each other's cells.
constexpr unsigned GAP = 1;

struct Glyph {
    int left = 0;
    int top = 0;
    int advance = 0;
    unsigned width = 0;
    unsigned rows = 0;
    std::vector<std::uint8_t> coverage;
};

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::string escapeXml(char c)
{
    switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '\'': return "&apos;";
    default: return std::string(1, c);
    }
}

// Gives 1 for 0 and leaves exact powers alone: 44 becomes 64, and 64 stays 64.
unsigned nextPowerOfTwo(unsigned value)
{
    unsigned result = 1;
    while (result < value)
        result *= 2;
    return result;
}

std::vector<Glyph> renderGlyphs(const std::string& fontFile, int pixelSize)
{
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throw std::runtime_error("cannot start FreeType");
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0)
        throw std::runtime_error("cannot read the font " + fontFile);
    // Declared after the library so that it is destroyed first: closing the library also discards
    // its faces, and a face must not be released after that.
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0)
        throw std::runtime_error("the font " + fontFile + " has no " + std::to_string(pixelSize) + " pixel size");

    std::vector<Glyph> glyphs;
    for (int c = FIRST_CHAR; c <= LAST_CHAR; ++c) {
        if (FT_Load_Char(face.get(), static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0)
            throw std::runtime_error("the font " + fontFile + " cannot render '" + std::string(1, char(c)) + "'");
        // The face has a single slot that the next load overwrites, so everything needed later is
        // copied into the glyph.
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Blank glyphs have no rows, so their pixel mode does not matter.
        if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            throw std::runtime_error("the font " + fontFile + " did not render in grey levels");
        Glyph glyph;
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        // Advances come in 1/64 pixel, and adding 32 before the shift rounds to the nearest pixel:
        // 96 (1.5 pixels) gives 128 >> 6 = 2.
        glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        glyph.width = bitmap.width;
        glyph.rows = bitmap.rows;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            // Rows in the bitmap are pitch bytes apart, which can be more than the width. Copying
            // only the width leaves the coverage tightly packed, as the copy into the texture
            // expects.
            const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
            glyph.coverage.insert(glyph.coverage.end(), line, line + bitmap.width);
        }
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

} // namespace

BakedFont FontBaker::bake(const std::string& fontFile, int pixelSize, const std::string& textureName, int maxCellHeight)
{
    const std::vector<Glyph> glyphs = renderGlyphs(fontFile, pixelSize);

    // Every cell spans the same rows, from the highest ascent to the lowest
    // descent, so that all glyphs share one baseline.
    int ascent = 0, descent = 0;
    for (const Glyph& glyph : glyphs) {
        if (glyph.rows == 0)
            continue;
        // The top is measured upwards from the baseline, so a glyph of 10 rows with top 7 has 3
        // rows below it. A glyph that ends above the baseline gives a negative descent, which the
        // starting value of 0 absorbs.
        ascent = std::max(ascent, glyph.top);
        descent = std::max(descent, static_cast<int>(glyph.rows) - glyph.top);
    }
    const int cellHeight = ascent + descent;
    if (cellHeight > maxCellHeight)
        throw std::runtime_error("glyphs of " + fontFile + " at " + std::to_string(pixelSize) + " pixels are " +
                                 std::to_string(cellHeight) + " pixels tall, more than " +
                                 std::to_string(maxCellHeight));

    // Cells hold only the inked columns; the bearings go into u and o. A
    // blank glyph (the space) gets a cell as wide as its advance.
    struct Cell {
        unsigned x, y, width;
    };
    std::vector<Cell> cells;
    unsigned x = 0, y = 0;
    for (const Glyph& glyph : glyphs) {
        const unsigned width = glyph.width > 0 ? glyph.width : static_cast<unsigned>(glyph.advance);
        // A cell may end exactly at the right edge. With x = 250 a width of 6 still fits, while 7
        // starts a new row.
        if (x + width > TEXTURE_WIDTH) {
            x = 0;
            y += cellHeight + GAP;
        }
        cells.push_back({x, y, width});
        x += width + GAP;
    }

    BakedFont font;
    font.width = TEXTURE_WIDTH;
    // Here y is the top of the last row, so its height is added: cells 14 high in three rows start
    // at 0, 15 and 30, use 44 pixels and get a texture 64 high.
    font.height = nextPowerOfTwo(y + cellHeight);
    font.alpha.assign(static_cast<std::size_t>(font.width) * font.height, 0);
    font.xml = "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
               "  <Texture index=\"0\" filename=\"" +
               textureName + "\" hasAlpha=\"true\" />\n";

    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& glyph = glyphs[i];
        const Cell& cell = cells[i];
        // Lowers the glyph within its cell to put it on the shared baseline: with ascent 11 and
        // top 8, three rows stay empty above it.
        const unsigned firstRow = static_cast<unsigned>(ascent - glyph.top);
        for (unsigned row = 0; row < glyph.rows; ++row) {
            const std::uint8_t* source = &glyph.coverage[static_cast<std::size_t>(row) * glyph.width];
            std::uint8_t* target = &font.alpha[static_cast<std::size_t>(cell.y + firstRow + row) * font.width + cell.x];
            std::copy(source, source + glyph.width, target);
        }
        const int underhang = glyph.width > 0 ? glyph.left : 0;
        // Underhang, cell width and overhang add up to the advance: advance 8, left 1 and width 6
        // leave 1. The overhang is negative when the ink reaches past the advance, and 0 for a
        // blank glyph, whose cell is already that wide.
        const int overhang = glyph.advance - underhang - static_cast<int>(cell.width);
        font.xml += "  <c c=\"" + escapeXml(static_cast<char>(FIRST_CHAR + i)) + "\" r=\"" + std::to_string(cell.x) +
                    ", " + std::to_string(cell.y) + ", " + std::to_string(cell.x + cell.width) + ", " +
                    std::to_string(cell.y + cellHeight) + "\" u=\"" + std::to_string(underhang) + "\" o=\"" +
                    std::to_string(overhang) + "\" />\n";
    }
    font.xml += "</font>\n";
    return font;
}

} // namespace mediagen
