#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct XML_ParserStruct;

namespace modules {

// Reads an XML media file with expat before the engine's own reader sees it.
// The engine's reader walks the text without bounds checks: a file cut short,
// or a comment holding '<', makes it read past its buffer, and it nests one
// call per element level. So only well-formed files made of elements,
// attributes, whitespace and plain comments pass, no deeper than MAX_DEPTH and
// with at most MAX_ELEMENTS elements; a subclass judges each element.
class XmlCheck {
public:
    static constexpr std::size_t MAX_FILE_SIZE = 1u << 20;
    static constexpr int MAX_DEPTH = 16;
    static constexpr int MAX_ELEMENTS = 10000;

    XmlCheck() = default;
    XmlCheck(const XmlCheck&) = delete;
    XmlCheck& operator=(const XmlCheck&) = delete;
    virtual ~XmlCheck() = default;

    // Empty when the engine can read the file safely; otherwise what is
    // wrong, with its line when it has one.
    std::string check(const std::vector<std::uint8_t>& bytes);

protected:
    using Attributes = std::vector<std::pair<std::string, std::string>>;

    // `path` names the open elements, the document's root first and the new
    // element last. Empty to go on; otherwise what is wrong with the element.
    virtual std::string elementStarted(const std::vector<std::string>& path, const Attributes& attributes) = 0;
    // After the last element: what the document as a whole lacks, if anything.
    virtual std::string documentEnded() = 0;

    // The attribute's value, or null when the element has none of that name.
    static const std::string* find(const Attributes& attributes, const char* name);
    // Text from the file made fit for a one-line message: control characters
    // escaped, and cut short when long.
    static std::string shown(const std::string& text);
    // Whole numbers separated by commas and spaces, as the engine writes
    // rectangles; false unless there are `count` of them, each within ±limit.
    static bool readNumbers(const std::string& text, std::size_t count, long limit, std::vector<long>& numbers);

private:
    static void started(void* self, const char* name, const char** attributes);
    static void ended(void* self, const char* name);
    static void text(void* self, const char* characters, int length);
    static void comment(void* self, const char* data);
    static void processingInstruction(void* self, const char* target, const char* data);
    static void characterDataSection(void* self);
    static void documentType(void* self, const char* name, const char* system, const char* publicId, int internal);

    void refuse(const std::string& what);

    XML_ParserStruct* parser = nullptr;
    const std::vector<std::uint8_t>* document = nullptr;
    std::vector<std::string> path;
    int elementCount = 0;
    std::string problem;
};

} // namespace modules
