#include "monitor/TextFit.h"

namespace modules {

const wchar_t* const TextFit::MARK = L"...";

std::wstring TextFit::shorten(const std::wstring& text, int width, const Measure& measure)
{
    if (measure(text) <= width)
        return text;
    const std::wstring mark(MARK);
    // The longest start that fits with the mark: widths grow with length,
    // so a binary search finds it.
    std::size_t fits = 0;
    std::size_t tooLong = text.size();
    while (tooLong - fits > 1) {
        const std::size_t middle = (fits + tooLong) / 2;
        if (measure(text.substr(0, middle) + mark) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    // A shortened text that ended in a space would read as if the mark
    // were a word of its own.
    while (fits > 0 && text[fits - 1] == L' ')
        --fits;
    const std::wstring shortened = text.substr(0, fits) + mark;
    return measure(shortened) <= width ? shortened : std::wstring();
}

std::vector<std::wstring> TextFit::wrap(const std::wstring& text, int width, const Measure& measure)
{
    std::vector<std::wstring> rows;
    std::size_t start = 0;
    while (true) {
        // Leading spaces of a continued row would only indent it.
        if (!rows.empty()) {
            while (start < text.size() && text[start] == L' ')
                ++start;
        }
        const std::wstring rest = text.substr(start);
        if (measure(rest) <= width) {
            if (!rest.empty() || rows.empty())
                rows.push_back(rest);
            return rows;
        }
        // The longest start of the rest that fits, at least one letter so
        // that every row moves on.
        std::size_t fits = 1;
        std::size_t tooLong = rest.size();
        while (tooLong - fits > 1) {
            const std::size_t middle = (fits + tooLong) / 2;
            if (measure(rest.substr(0, middle)) <= width)
                fits = middle;
            else
                tooLong = middle;
        }
        // Back to the last space that the row may end at, unless the row
        // would then be empty.
        std::size_t end = fits;
        if (rest[fits] != L' ') {
            const std::size_t space = rest.rfind(L' ', fits - 1);
            if (space != std::wstring::npos && space > 0)
                end = space;
        }
        std::wstring row = rest.substr(0, end);
        while (!row.empty() && row.back() == L' ')
            row.pop_back();
        rows.push_back(row);
        start += end;
    }
}

std::vector<std::wstring> TextFit::wrapInto(const std::wstring& text, int width, int rows, const Measure& measure)
{
    std::vector<std::wstring> wrapped = wrap(text, width, measure);
    if (rows <= 0)
        return {};
    if (static_cast<int>(wrapped.size()) <= rows)
        return wrapped;
    // The kept rows were filled greedily, so the last one with the next
    // row after it is too wide: shortening that ends it in the mark.
    std::wstring last = wrapped[static_cast<std::size_t>(rows) - 1] + L" " + wrapped[static_cast<std::size_t>(rows)];
    wrapped.resize(static_cast<std::size_t>(rows));
    wrapped.back() = shorten(last, width, measure);
    return wrapped;
}

} // namespace modules
