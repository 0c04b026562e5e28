/*
 * Feeds font descriptions to FontFileCheck as bytes in memory and looks at the string it returns:
 * empty for a font it accepts, otherwise a description of the problem. Small documents are put
 * together from shared pieces, so that a case shows little but the detail it is about. The font in
 * the media folder must pass the same check. Neither test starts the engine.
 */
#include <gtest/gtest.h>

#include <string>

#include "media/FontFileCheck.h"
#include "support/FileBytes.h"

using modules::FontFileCheck;

namespace {

// Copies the text byte for byte, zero bytes included, and makes a new checker for each call.
std::string problemOf(const std::string& text)
{
    return FontFileCheck().check(std::vector<std::uint8_t>(text.begin(), text.end()));
}

const std::string TEXTURE = "<Texture index=\"0\" filename=\"font.png\" hasAlpha=\"true\" />\n";
const std::string SPACE = "<c c=\" \" r=\"0, 0, 4, 14\" u=\"0\" o=\"0\" />\n";

// The text before the entries takes 43 bytes: 22 for the XML declaration and 21 for the opening
// tag, each with its newline. The case cut at 80 bytes therefore keeps 37 bytes of TEXTURE and
// ends just before the quote that closes "font.png".
std::string font(const std::string& entries)
{
    return "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n" + entries + "</font>\n";
}

struct FontCase {
    const char* what;
    std::string text;
    // A part of the message is enough. An empty string would match any message, even that of an
    // accepted font.
    const char* expected;
};

} // namespace

TEST(FontFileCheck, AcceptsTheProgramsFontAndWhatTheEngineReadsSafely)
{
    EXPECT_EQ(FontFileCheck().check(filebytes::readFile(std::string(VELMORA_SOURCE_DIR) + "/media/font1/font.xml")),
              "");
    // The second font draws a character from texture 1 before that texture is declared, so the
    // numbers can only be matched once the whole font is read. The third leaves out the optional
    // attributes and has a rectangle of no area.
    const std::string accepted[] = {
        font(TEXTURE + SPACE),
        font("<c c=\"&quot;\" r=\"4,0,9,14\" u=\"-1\" o=\"2\" i=\"1\"/>" + TEXTURE +
             "<Texture index=\"1\" filename=\"more.png\"/>"),
        font("<Texture filename=\"font.png\"/><c c=\"A\" r=\"0, 0, 0, 0\"/>"),
    };
    for (const std::string& text : accepted)
        EXPECT_EQ(problemOf(text), "") << text;
}

TEST(FontFileCheck, RefusesWhatTheEngineWouldCrashOrLoopOn)
{
    // The rectangle 5, 0, 4, 14 is refused because its left edge, 5, lies beyond its right edge,
    // 4.
    const FontCase cases[] = {
        {"plain text", "not a font\n", "line 1: syntax error"},
        {"a font cut short", font(TEXTURE + SPACE).substr(0, 80), "unclosed token"},
        {"a vector font", "<font type=\"vector\"/>", "the root element is <font>, not <font type=\"bitmap\">"},
        {"another root", "<irr_gui/>", "the root element is <irr_gui>"},
        {"no texture", font(SPACE), "it names no texture"},
        {"no character", font(TEXTURE), "it defines no character"},
        {"a texture without a file", font("<Texture index=\"0\"/>" + SPACE), "a <Texture> without a file name"},
        {"a texture index of 2147483647", font("<Texture index=\"2147483647\" filename=\"f.png\"/>" + SPACE),
         "a <Texture> whose index is not from 0 to 15"},
        {"a negative texture index", font("<Texture index=\"-1\" filename=\"f.png\"/>" + SPACE), "whose index"},
        {"a character without its letter", font(TEXTURE + "<c r=\"0, 0, 4, 14\"/>"), "a <c> without its character"},
        {"an empty letter", font(TEXTURE + "<c c=\"\" r=\"0, 0, 4, 14\"/>"), "a <c> without its character"},
        {"a character without a rectangle", font(TEXTURE + "<c c=\"A\"/>"),
         "the <c> of \"A\" has no rectangle of the form \"left, top, right, bottom\" within 0 to 65535"},
        {"a rectangle of three numbers", font(TEXTURE + "<c c=\"A\" r=\"0, 0, 4\"/>"), "has no rectangle"},
        {"a rectangle turned inside out", font(TEXTURE + "<c c=\"A\" r=\"5, 0, 4, 14\"/>"), "has no rectangle"},
        {"a rectangle past the limit", font(TEXTURE + "<c c=\"A\" r=\"0, 0, 99999999999, 14\"/>"), "has no rectangle"},
        {"an underhang of words", font(TEXTURE + "<c c=\"A\" r=\"0, 0, 4, 14\" u=\"wide\"/>"),
         "has an underhang or overhang that is not a whole number"},
        {"a texture the font does not name", font(TEXTURE + "<c c=\"A\" r=\"0, 0, 4, 14\" i=\"3\"/>"),
         "a character is drawn from texture 3, which the font does not name"},
        {"an element inside a character", font(TEXTURE + "<c c=\"A\" r=\"0, 0, 4, 14\"><c c=\"B\"/></c>"),
         "unexpected <c> in <c>"},
        {"an unknown entry", font(TEXTURE + SPACE + "<kerning width=\"1\"/>"), "unexpected <kerning> in <font>"},
        {"a comment with a '>'", font(TEXTURE + SPACE + "<!-- a > b -->"), "a comment holds '<' or '>'"},
    };
    for (const FontCase& c : cases) {
        const std::string problem = problemOf(c.text);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": \"" << problem << "\"";
    }
}
