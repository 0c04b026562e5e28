/*
 * Judges a bitmap font's XML one start tag at a time while the shared XML check walks the
 * document. The elements fill two sets, the texture indexes named and the ones characters use, and
 * documentEnded() compares them only once the whole document is read, because a character may come
 * before the texture it draws from. Each step returns an empty string to go on, or the words of
 * the refusal.
 */
#include "media/FontFileCheck.h"

#include <algorithm>

namespace modules {

std::string FontFileCheck::elementStarted(const std::vector<std::string>& path, const Attributes& attributes)
{
    const std::string& name = path.back();
    // The root element begins a new document, so whatever an earlier check gathered is dropped
    // here.
    if (path.size() == 1) {
        texturesNamed.clear();
        textureFileNames.clear();
        texturesUsed.clear();
        characters = 0;
        const std::string* type = find(attributes, "type");
        if (name != "font" || !type || *type != "bitmap")
            return "the root element is <" + shown(name) + ">, not <font type=\"bitmap\">";
        return "";
    }
    if (path.size() == 2 && name == "Texture")
        return checkTexture(attributes);
    if (path.size() == 2 && name == "c")
        return checkCharacter(attributes);
    return "unexpected <" + shown(name) + "> in <" + shown(path[path.size() - 2]) + ">";
}

std::string FontFileCheck::documentEnded()
{
    if (texturesNamed.empty())
        return "it names no texture";
    if (characters == 0)
        return "it defines no character";
    for (long texture : texturesUsed) {
        if (texturesNamed.count(texture) == 0)
            return "a character is drawn from texture " + std::to_string(texture) + ", which the font does not name";
    }
    return "";
}

std::string FontFileCheck::checkTexture(const Attributes& attributes)
{
    const std::string* file = find(attributes, "filename");
    if (!file || file->empty())
        return "a <Texture> without a file name";
    long index = 0;
    if (!readOptional(attributes, "index", 0, MAX_TEXTURES - 1, index))
        return "a <Texture> whose index is not from 0 to " + std::to_string(MAX_TEXTURES - 1);
    // A missing index counts as 0, so two textures without one share index 0 in the set, while
    // both file names are kept for the caller to check.
    texturesNamed.insert(index);
    textureFileNames.push_back(*file);
    return "";
}

std::string FontFileCheck::checkCharacter(const Attributes& attributes)
{
    const std::string* character = find(attributes, "c");
    if (!character || character->empty())
        return "a <c> without its character";
    const std::string who = "the <c> of \"" + shown(*character) + "\"";
    const std::string* rectangle = find(attributes, "r");
    std::vector<long> corners;
    // A side may have no length: "5, 0, 5, 9" passes, while "8, 0, 7, 9" fails because right is
    // less than left. readNumbers() comes first, so corners holds four values by the time it is
    // indexed.
    if (!rectangle || !readNumbers(*rectangle, 4, MAX_COORDINATE, corners) || corners[0] < 0 || corners[1] < 0 ||
        corners[2] < corners[0] || corners[3] < corners[1]) {
        return who + " has no rectangle of the form \"left, top, right, bottom\" within 0 to " +
               std::to_string(MAX_COORDINATE);
    }
    // Both attributes are read for their range alone; the value itself is not kept.
    long padding = 0;
    if (!readOptional(attributes, "u", -MAX_COORDINATE, MAX_COORDINATE, padding) ||
        !readOptional(attributes, "o", -MAX_COORDINATE, MAX_COORDINATE, padding)) {
        return who + " has an underhang or overhang that is not a whole number from " +
               std::to_string(-MAX_COORDINATE) + " to " + std::to_string(MAX_COORDINATE);
    }
    long texture = 0;
    if (!readOptional(attributes, "i", 0, MAX_TEXTURES - 1, texture))
        return who + " has a texture index that is not from 0 to " + std::to_string(MAX_TEXTURES - 1);
    texturesUsed.insert(texture);
    ++characters;
    return "";
}

bool FontFileCheck::readOptional(const Attributes& attributes, const char* name, long lowest, long highest, long& value)
{
    const std::string* text = find(attributes, name);
    if (!text) {
        value = 0;
        return true;
    }
    std::vector<long> numbers;
    // readNumbers() limits a number without its sign, so it gets the larger bound and the exact
    // range is tested after it: for 0 to 15, "-3" is within 15 but fails against `lowest`.
    if (!readNumbers(*text, 1, std::max(-lowest, highest), numbers) || numbers[0] < lowest || numbers[0] > highest)
        return false;
    value = numbers[0];
    return true;
}

} // namespace modules
