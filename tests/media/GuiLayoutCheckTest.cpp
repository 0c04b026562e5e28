/*
 * Builds GUI layouts as text, hands them to GuiLayoutCheck and compares the string that comes
 * back: empty means accepted, otherwise it must contain the expected part of a message. The
 * helpers nest into one another, from a single entry through an element's attributes block up to
 * the whole document, and a case puts its wrong value in at the level it is about. The panel's own
 * layout file must pass too, and serves, cut short, as one of the refused inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "media/GuiLayoutCheck.h"
#include "support/FileBytes.h"

using modules::GuiLayoutCheck;

namespace {

const std::string LAYOUT_PATH = std::string(VELMORA_SOURCE_DIR) + "/media/gui.xml";

std::string problemOf(const std::string& text)
{
    return GuiLayoutCheck().check(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string layout(const std::string& elements)
{
    return "<?xml version=\"1.0\"?>\n<irr_gui>\n" + elements + "</irr_gui>\n";
}

// The entries go inside the attributes block and the children after it, both without escaping.
// This lets a case put a broken entry or a misplaced element exactly where it needs one.
std::string element(const std::string& type, const std::string& entries, const std::string& children = "")
{
    return "<element type=\"" + type + "\">\n<attributes>\n" + entries + "</attributes>\n" + children + "</element>\n";
}

std::string entry(const std::string& kind, const std::string& name, const std::string& value)
{
    return "<" + kind + " name=\"" + name + "\" value=\"" + value + "\" />\n";
}

// One item text is written whatever the count says. As the counts 0 and 1000 are both accepted,
// the check bounds the number but does not compare it with the texts present.
std::string comboBox(const std::string& itemCount)
{
    return element("comboBox", entry("int", "ItemCount", itemCount) + entry("string", "Item0Text", "Roulette"));
}

// The root adds a level of its own, so a depth of MAX_DEPTH - 1 gives MAX_DEPTH levels, which must
// still be accepted.
std::string nestedElements(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<element type=\"window\">";
    for (int i = 0; i < depth; ++i)
        text += "</element>";
    return layout(text);
}

struct LayoutCase {
    const char* what;
    std::string text;
    // Not a copy: the text it points to must outlive the table, as cutLine does.
    const char* expected;
};

} // namespace

TEST(GuiLayoutCheck, AcceptsThePanelLayoutAndWhatTheEngineReadsSafely)
{
    EXPECT_EQ(GuiLayoutCheck().check(filebytes::readFile(LAYOUT_PATH)), "");
    // The item counts 0 and 1000 are the two ends of the accepted range. The three bytes put
    // before one document are the UTF-8 byte order mark.
    const std::string accepted[] = {
        layout(""),
        layout(element("window", entry("rect", "Rect", "0, 0, 320, 336") + entry("bool", "Visible", "true"),
                       element("editBox", entry("int", "MaxChars", "0") + entry("color", "OverrideColor", "ff00ff00") +
                                              entry("enum", "HTextAlign", "center")))),
        layout(comboBox("0") + comboBox("1000") + element("button", entry("position", "MinSize", "-1, 1"))),
        layout("<!-- the parameters -->" + element("staticText", entry("string", "Caption", "a &lt; b"))),
        "\xEF\xBB\xBF" + layout(""),
        nestedElements(modules::XmlCheck::MAX_DEPTH - 1),
    };
    for (const std::string& text : accepted)
        EXPECT_EQ(problemOf(text), "") << text;
}

TEST(GuiLayoutCheck, RefusesWhatTheEngineWouldCrashLoopOrStallOn)
{
    const std::vector<std::uint8_t> panel = filebytes::readFile(LAYOUT_PATH);
    // Cut inside the closing tag on the last line, whatever the layout holds.
    const std::string cut(panel.begin(), panel.end() - 5);
    // With a newline at the end of the file, the number of newlines is also the number of the last
    // line: three lines hold three. The cut removes only that last newline, so the parser stops on
    // the same line.
    const std::string cutLine =
        "line " + std::to_string(std::count(panel.begin(), panel.end(), '\n')) + ": unclosed token";
    std::string manyElements;
    // Counts from 0 up to and including the limit, which makes MAX_ELEMENTS + 1 buttons, one too
    // many even without the root.
    for (int i = 0; i <= modules::XmlCheck::MAX_ELEMENTS; ++i)
        manyElements += "<element type=\"button\"/>";

    // The UTF-16 text states its length of 10 bytes, since the string would otherwise end at the
    // first zero byte and keep only 3. The count of 1001 is the nearest one above the accepted
    // 1000.
    const LayoutCase cases[] = {
        {"the layout cut short", cut, cutLine.c_str()},
        {"an empty file", "", "line 1: no element found"},
        {"UTF-16 text", std::string("\xFF\xFE<\0i\0/\0>\0", 10), "line 1:"},
        {"an item count of -5", layout(comboBox("-5")), "the int \"ItemCount\" is \"-5\", not a count from 0 to 1000"},
        {"an item count of 2147483647", layout(comboBox("2147483647")), "not a count from 0 to 1000"},
        {"an item count past the limit", layout(comboBox("1001")), "not a count from 0 to 1000"},
        {"an item count that is no number", layout(comboBox("two")), "not a count"},
        {"20,000 nested elements", nestedElements(20000), "its elements nest deeper than 16 levels"},
        {"too many elements", layout(manyElements), "it holds more than 10000 elements"},
        {"another root", "<gui/>", "line 1: the root element is <gui>, not <irr_gui>"},
        {"an element type the panel does not use", layout(element("image", "")),
         "an element of type \"image\", where the panel uses window, button, editBox, comboBox, staticText"},
        {"an element without a type", layout("<element/>"), "an element of type \"\""},
        {"a texture entry, which loads a file", layout(element("button", entry("texture", "Image", "x.png"))),
         "unexpected <texture> in <attributes>"},
        {"a string array, whose count is a loop bound",
         layout(element("button", "<stringwarray name=\"a\" count=\"2147483647\"/>")), "unexpected <stringwarray>"},
        {"skin settings", layout("<attributes>" + entry("enum", "Skin", "windowsClassic") + "</attributes>"),
         "unexpected <attributes> in <irr_gui>"},
        {"a second attributes block", layout("<element type=\"button\"><attributes/><attributes/></element>"),
         "an element with a second attributes block"},
        {"an entry outside a block", layout("<element type=\"button\">" + entry("int", "Id", "1") + "</element>"),
         "unexpected <int> in <element>"},
        {"an entry holding an element", layout(element("button", "<int name=\"Id\" value=\"1\"><element/></int>")),
         "unexpected <element> in <int>"},
        {"an entry without a value", layout(element("button", "<int name=\"Id\"/>")),
         "an entry <int> lacks a name or a value"},
        {"a huge id", layout(element("button", entry("int", "Id", "99999999999"))),
         "the int \"Id\" is \"99999999999\", not a whole number from -1000000 to 1000000"},
        {"a negative limit on characters", layout(element("editBox", entry("int", "MaxChars", "-1"))),
         "the int \"MaxChars\" is negative"},
        {"a negative number of rows", layout(element("comboBox", entry("int", "MaxSelectionRows", "-3"))),
         "is negative"},
        {"a rectangle of three numbers", layout(element("button", entry("rect", "Rect", "1, 2, 3"))),
         "not four whole numbers"},
        {"a rectangle past the limit", layout(element("button", entry("rect", "Rect", "0, 0, 2147483647, 10"))),
         "not four whole numbers"},
        {"a position of words", layout(element("button", entry("position", "MinSize", "one, two"))),
         "not two whole numbers"},
        {"a bool of another word", layout(element("button", entry("bool", "Visible", "yes"))), "not true or false"},
        {"an unknown alignment", layout(element("button", entry("enum", "LeftAlign", "middle"))), "not an alignment"},
        {"a colour that is not hexadecimal", layout(element("button", entry("color", "OverrideColor", "red"))),
         "not a colour"},
        {"a comment with a '<'", layout("<!-- <element> -->"), "a comment holds '<' or '>'"},
        {"a document type", "<!DOCTYPE irr_gui [<!ENTITY a \"b\">]>" + layout(""),
         "it holds a document type declaration"},
        {"a processing instruction", layout("<?engine skip?>"), "it holds a processing instruction"},
        {"a CDATA section", layout("<![CDATA[ ]]>"), "it holds a CDATA section"},
        {"text between elements", layout("loose words"), "it holds text outside the elements' attributes"},
        {"an end tag with a space", "<irr_gui><element type=\"button\"></element ></irr_gui>",
         "the end tag of <element> is not written as </element>"},
        {"a file larger than the limit", std::string(modules::XmlCheck::MAX_FILE_SIZE + 1, ' '), "larger than 1 MiB"},
    };
    for (const LayoutCase& c : cases) {
        const std::string problem = problemOf(c.text);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": \"" << problem << "\"";
    }
}

TEST(GuiLayoutCheck, ShowsTheFilesTextOnOneShortLine)
{
    // The line break is written as a character reference, because an XML parser turns a raw
    // newline in an attribute into a space.
    const std::string problem =
        problemOf(layout(element("button", entry("int", "Id", "&#10;1" + std::string(100, '2')))));
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    // The newline must come out as the four characters \x0a, right after the opening quote.
    EXPECT_NE(problem.find("\"\\x0a1222"), std::string::npos) << problem;
    // Shown whole, the value would take 105 characters: 4 for \x0a, 1 for the digit 1 and 100 for
    // the twos. With the 63 characters of the message around it that makes 168, so staying below
    // 150 takes a shortened value.
    EXPECT_LT(problem.size(), 150u) << problem;
}
