/*
 * Checks cutting a text to one row, wrapping it over as many rows as it needs, and wrapping it
 * into a limited number of rows. The tests pass in their own measuring function, so no font is
 * needed and widths can be counted by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/TextFit.h"

using modules::TextFit;

namespace {

// Every letter one pixel wide, so that widths read as lengths.
int letters(const std::wstring& text)
{
    return static_cast<int>(text.size());
}

using Rows = std::vector<std::wstring>;

} // namespace

TEST(TextFit, ShortenKeepsAFittingTextAndEndsAnyOtherInTheMark)
{
    struct Case {
        std::wstring text;
        int width;
        std::wstring shortened;
    };
    // At width 14 the mark takes three pixels and leaves 11 letters, "seed 429496". At width 2
    // even the mark is too wide, so nothing is left.
    const Case cases[] = {
        {L"seed 4294967295", 15, L"seed 4294967295"},
        {L"seed 4294967295", 14, L"seed 429496..."},
        {L"", 0, L""},
        // No row ends in a space before the mark.
        {L"seed 4294967295", 8, L"seed..."},
        {L"seed 4294967295", 3, L"..."},
        {L"seed 4294967295", 2, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        const std::wstring shortened = TextFit::shorten(c.text, c.width, letters);
        EXPECT_EQ(shortened, c.shortened);
        EXPECT_LE(letters(shortened), c.width);
    }
}

TEST(TextFit, WrapBreaksAtSpacesAndInsideWordsTooLongForARow)
{
    struct Case {
        std::wstring text;
        int width;
        Rows rows;
    };
    // "Evolution started" has 17 letters, one too many for 16, so the row ends after the first
    // word. An empty text still gives one empty row, and the tail of a cut word shares its row
    // with the next word, as in "e 20.0".
    const Case cases[] = {
        {L"", 10, {L""}},
        {L"fits whole", 10, {L"fits whole"}},
        {L"Evolution started with seed 42", 16, {L"Evolution", L"started with", L"seed 42"}},
        // The spaces at a break go with it.
        {L"one   two", 5, {L"one", L"two"}},
        {L"--generation-time 20.0", 8, {L"--genera", L"tion-tim", L"e 20.0"}},
        {L"abc", 1, {L"a", L"b", L"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width);
        const Rows rows = TextFit::wrap(c.text, c.width, letters);
        EXPECT_EQ(rows, c.rows);
        for (const std::wstring& row : rows)
            EXPECT_LE(letters(row), c.width);
    }
}

TEST(TextFit, WrapIntoTooFewRowsEndsTheLastKeptRowInTheMark)
{
    struct Case {
        std::wstring text;
        int width;
        int rowCount;
        Rows rows;
    };
    // With two rows, "the file ends early" must fit 12 letters: nine remain beside the mark, and
    // the space at their end is dropped. With no rows allowed the result is an empty list, not a
    // list with an empty row.
    const Case cases[] = {
        {L"Not loaded: the file ends early", 12, 3, {L"Not loaded:", L"the file", L"ends early"}},
        {L"Not loaded: the file ends early", 12, 2, {L"Not loaded:", L"the file..."}},
        {L"Not loaded: the file ends early", 12, 1, {L"Not loade..."}},
        {L"Not loaded: the file ends early", 12, 0, {}},
        {L"abcdefghij", 4, 2, {L"abcd", L"e..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowCount << " rows");
        EXPECT_EQ(TextFit::wrapInto(c.text, c.width, c.rowCount, letters), c.rows);
    }
}
