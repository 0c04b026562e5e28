#pragma once

#include <set>
#include <string>
#include <vector>

#include "media/XmlCheck.h"

namespace modules {

// A bitmap font as the engine's getFont reads it: a <font type="bitmap"> root
// holding <Texture> and <c> entries. The engine fills texture slots up to any
// index it is given, takes the first letter of a <c> without looking, adds up
// rectangle digits without bound, and draws with whatever texture a glyph names.
class FontFileCheck : public XmlCheck {
public:
    static constexpr long MAX_TEXTURES = 16;
    // Glyph rectangles lie on a texture, and textures are far smaller.
    static constexpr long MAX_COORDINATE = 65535;

    // The texture files the font names, as written in it, once the check passed.
    const std::vector<std::string>& textureFiles() const { return textureFileNames; }

protected:
    std::string elementStarted(const std::vector<std::string>& path, const Attributes& attributes) override;
    std::string documentEnded() override;

private:
    std::string checkTexture(const Attributes& attributes);
    std::string checkCharacter(const Attributes& attributes);
    // An optional whole number from `lowest` to `highest`; missing means 0.
    static bool readOptional(const Attributes& attributes, const char* name, long lowest, long highest, long& value);

    std::set<long> texturesNamed;
    std::vector<std::string> textureFileNames;
    std::set<long> texturesUsed;
    int characters = 0;
};

} // namespace modules
