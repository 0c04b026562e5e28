#pragma once

#include <functional>
#include <string>
#include <vector>

namespace modules {

// Fitting text to a width in pixels, measured by the caller's font: a text
// too long for its row is cut at the end and marked, or broken onto rows.
class TextFit {
public:
    // A text's width in pixels.
    using Measure = std::function<int(const std::wstring&)>;

    // The mark of a shortened text, in the characters the program's font
    // has (printable ASCII).
    static const wchar_t* const MARK;

    // The text whole when it fits; otherwise as much of its start as fits
    // with the mark after it, or the mark alone (or nothing) when even
    // that is too wide.
    static std::wstring shorten(const std::wstring& text, int width, const Measure& measure);
    // The text broken into rows no wider than `width`: at spaces where it
    // can, inside a word too long for a row where it must. An empty text is
    // one empty row.
    static std::vector<std::wstring> wrap(const std::wstring& text, int width, const Measure& measure);
    // At most `rows` rows of the wrapped text; when more would be needed the
    // last row kept is shortened, so that it ends in the mark.
    static std::vector<std::wstring> wrapInto(const std::wstring& text, int width, int rows, const Measure& measure);
};

} // namespace modules
