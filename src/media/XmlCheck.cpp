/*
 * Runs expat over a document held in memory and refuses XML that the engine's simpler reader would
 * take differently. The static handlers find their object through expat's user data, keep the path
 * of open elements, and ask the derived class about each start tag through elementStarted(). The
 * first refusal is stored in `problem` and stops the parser; documentEnded() is asked only when
 * nothing was refused.
 */
#include "media/XmlCheck.h"

#include <cstring>
#include <expat.h>

namespace modules {

namespace {

// The four characters XML counts as white space; std::isspace would accept others and depend on
// the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

std::string XmlCheck::check(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.size() > MAX_FILE_SIZE)
        return "it is larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB";

    // The engine reads 8-bit text; naming the encoding keeps expat from
    // reading the file as UTF-16, which the engine would read differently.
    parser = XML_ParserCreate("UTF-8");
    if (!parser)
        return "there is not enough memory to read it";
    document = &bytes;
    // State from an earlier document is cleared, so one object can check several in turn.
    path.clear();
    elementCount = 0;
    problem.clear();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, started, ended);
    XML_SetCharacterDataHandler(parser, text);
    XML_SetCommentHandler(parser, comment);
    XML_SetProcessingInstructionHandler(parser, processingInstruction);
    XML_SetStartCdataSectionHandler(parser, characterDataSection);
    XML_SetStartDoctypeDeclHandler(parser, documentType);

    // The whole document goes in as the final piece, so an element left open is an error. A
    // refusal also makes this call fail; `problem` is then already set and keeps its own words.
    const XML_Status status =
        XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), XML_TRUE);
    if (status != XML_STATUS_OK && problem.empty()) {
        problem = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
                  XML_ErrorString(XML_GetErrorCode(parser));
    }
    XML_ParserFree(parser);
    parser = nullptr;
    document = nullptr;
    // The parser is gone by now, so documentEnded() has to return its finding: refuse() needs a
    // live parser for the line number.
    if (problem.empty())
        problem = documentEnded();
    return problem;
}

// Returns null when the attribute is missing. The pointer leads into `attributes` and is good only
// as long as that list is.
const std::string* XmlCheck::find(const Attributes& attributes, const char* name)
{
    for (const auto& [key, value] : attributes) {
        if (key == name)
            return &value;
    }
    return nullptr;
}

// Makes text from a file fit for a one-line message: control characters become escapes, a newline
// for example "\x0a", and anything past 40 bytes is replaced by dots.
std::string XmlCheck::shown(const std::string& text)
{
    constexpr std::size_t MAX_SHOWN = 40;
    static const char HEX[] = "0123456789abcdef";
    std::string result;
    for (std::size_t i = 0; i < text.size() && i < MAX_SHOWN; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            result += "\\x";
            result += HEX[c >> 4];
            result += HEX[c & 0xf];
        } else {
            result += static_cast<char>(c);
        }
    }
    if (text.size() > MAX_SHOWN)
        result += "...";
    return result;
}

// Reads exactly `count` whole numbers separated by commas, with spaces allowed around each. The
// limit applies to the number without its sign: with count 2 and limit 10, "1, -2" gives 1 and -2,
// while "1, -11", "1" and "1,2," fail. After a failure `numbers` may hold the values read so far.
bool XmlCheck::readNumbers(const std::string& text, std::size_t count, long limit, std::vector<long>& numbers)
{
    // More digits than this could overflow before the limit is applied.
    constexpr std::size_t MAX_DIGITS = 9;
    numbers.clear();
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (negative)
            ++i;
        const std::size_t digitsStart = i;
        long value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (i - digitsStart == MAX_DIGITS)
                return false;
            value = value * 10 + (text[i++] - '0');
        }
        // No digits means empty text, a lone sign, or a comma with nothing after it.
        if (i == digitsStart || value > limit)
            return false;
        numbers.push_back(negative ? -value : value);
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            return numbers.size() == count;
        if (text[i] != ',' || numbers.size() == count)
            return false;
        ++i;
    }
}

// Keeps the first refusal only, since expat may still call a handler after being stopped. Works
// only while check() is parsing.
void XmlCheck::refuse(const std::string& what)
{
    if (!problem.empty())
        return;
    problem = "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " + what;
    XML_StopParser(parser, XML_FALSE);
}

void XmlCheck::started(void* self, const char* name, const char** attributes)
{
    XmlCheck& check = *static_cast<XmlCheck*>(self);
    if (++check.elementCount > MAX_ELEMENTS) {
        check.refuse("it holds more than " + std::to_string(MAX_ELEMENTS) + " elements");
        return;
    }
    check.path.push_back(name);
    // The path is left as it is after a refusal; ended() stops popping once a problem is set.
    if (check.path.size() > std::size_t(MAX_DEPTH)) {
        check.refuse("its elements nest deeper than " + std::to_string(MAX_DEPTH) + " levels");
        return;
    }
    Attributes pairs;
    // Expat passes names and values in turn, ending with a null pointer.
    for (const char** attribute = attributes; *attribute; attribute += 2)
        pairs.emplace_back(attribute[0], attribute[1]);
    const std::string wrong = check.elementStarted(check.path, pairs);
    if (!wrong.empty())
        check.refuse(wrong);
}

void XmlCheck::ended(void* self, const char* name)
{
    XmlCheck& check = *static_cast<XmlCheck*>(self);
    // Expat may still report the end of an empty element after a refusal.
    if (!check.problem.empty())
        return;
    // The engine takes everything up to '>' as the name, so "</element >"
    // would not close an element for it.
    const XML_Index start = XML_GetCurrentByteIndex(check.parser);
    const int length = XML_GetCurrentByteCount(check.parser);
    const std::string exact = std::string("</") + name + ">";
    // The length is 0 for an element written as <a/>, which has no end tag to compare. Sizes are
    // compared first, so "</c >", 5 bytes against 4, is refused without comparing the bytes.
    if (length > 0 && (std::size_t(length) != exact.size() ||
                       std::memcmp(check.document->data() + start, exact.data(), exact.size()) != 0)) {
        check.refuse("the end tag of <" + shown(name) + "> is not written as </" + shown(name) + ">");
        return;
    }
    check.path.pop_back();
}

// Expat may hand over one run of text in several calls, so each piece is judged by itself. The
// characters have no terminating zero; `length` marks the end.
void XmlCheck::text(void* self, const char* characters, int length)
{
    for (int i = 0; i < length; ++i) {
        if (!isSpace(characters[i])) {
            static_cast<XmlCheck*>(self)->refuse("it holds text outside the elements' attributes");
            return;
        }
    }
}

void XmlCheck::comment(void* self, const char* data)
{
    // The engine ends a comment where its '<' and '>' balance, not at "-->".
    if (std::strpbrk(data, "<>"))
        static_cast<XmlCheck*>(self)->refuse("a comment holds '<' or '>'");
}

// The XML declaration at the top of a file is not reported here, so it stays allowed.
void XmlCheck::processingInstruction(void* self, const char*, const char*)
{
    static_cast<XmlCheck*>(self)->refuse("it holds a processing instruction");
}

// Called at the opening of the section, so even an empty one is refused.
void XmlCheck::characterDataSection(void* self)
{
    static_cast<XmlCheck*>(self)->refuse("it holds a CDATA section");
}

// Entities are declared inside a document type, so stopping at its start also keeps a file from
// defining its own.
void XmlCheck::documentType(void* self, const char*, const char*, const char*, int)
{
    static_cast<XmlCheck*>(self)->refuse("it holds a document type declaration");
}

} // namespace modules
