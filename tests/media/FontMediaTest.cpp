/*
 * Loads the program's font and its texture through the engine: each printable ASCII character must
 * have a sprite of its own that fits a row of the log, and the image must hold opaque white shapes
 * on a clear background.
 */
#include "MediaTestSupport.h"

#include <set>

namespace {

class MediaFont : public MediaTest {};

} // namespace

TEST_F(MediaFont, HoldsEveryPrintableCharacterWithinATextRow)
{
    irr::gui::IGUIFont* font = guiEnvironment->getFont(mediaPath("font1/font.xml").c_str());
    ASSERT_NE(font, nullptr);
    ASSERT_EQ(font->getType(), irr::gui::EGFT_BITMAP);
    auto* bitmapFont = static_cast<irr::gui::IGUIFontBitmap*>(font);

    std::set<irr::u32> sprites;
    for (wchar_t c = 32; c <= 126; ++c) {
        const wchar_t text[] = {c, 0};
        SCOPED_TRACE(testing::Message() << "character " << static_cast<int>(c));
        // A character missing from the file would fall back to another's sprite.
        sprites.insert(bitmapFont->getSpriteNoFromChar(text));
        const irr::core::dimension2du size = font->getDimension(text);
        EXPECT_GT(size.Width, 0u);
        EXPECT_GT(size.Height, 0u);
        // The screen log's rows are 16 pixels apart.
        EXPECT_LE(size.Height, 16u);
    }
    // 126 - 32 + 1 = 95 characters. The set keeps each sprite number once, so a single character
    // sharing another's sprite brings the size down to 94.
    EXPECT_EQ(sprites.size(), 95u);
}

TEST_F(MediaFont, TextureIsWhiteGlyphsOnTransparency)
{
    irr::video::IImage* image = driver->createImageFromFile(mediaPath("font1/font.png").c_str());
    ASSERT_NE(image, nullptr);
    const irr::core::dimension2du size = image->getDimension();
    // Pixels with an alpha from 1 to 254 count as neither ink nor clear, but must still be white.
    // The colour of wholly clear pixels is ignored.
    bool anyInk = false, anyClear = false, allWhite = true;
    for (irr::u32 y = 0; y < size.Height; ++y) {
        for (irr::u32 x = 0; x < size.Width; ++x) {
            const irr::video::SColor pixel = image->getPixel(x, y);
            anyInk |= pixel.getAlpha() == 255;
            anyClear |= pixel.getAlpha() == 0;
            // Text colours multiply the texels, so glyphs must be white.
            if (pixel.getAlpha() > 0)
                allWhite &= pixel.getRed() == 255 && pixel.getGreen() == 255 && pixel.getBlue() == 255;
        }
    }
    // createImageFromFile hands the caller a reference that has to be dropped; getFont does not,
    // so the font is left alone.
    image->drop();
    EXPECT_TRUE(anyInk);
    EXPECT_TRUE(anyClear);
    EXPECT_TRUE(allWhite);
}
