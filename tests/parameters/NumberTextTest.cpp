/*
 * Pins both directions between a number and its text: a float written out for a box, and typed
 * text that is admitted and then read as a bounded whole number. Each test walks a table of rows
 * and names the failing value or text. Whatever strIsNumber refuses, readWholeNumber has to refuse
 * as well, so many refused texts appear in both tables.
 */
#include <gtest/gtest.h>

#include <limits>

#include "evolution/WholeNumber.h"
#include "parameters/numberToString.h"
#include "parameters/strIsNumber.h"

using modules::numberToString;

namespace {

struct Formatting {
    float value;
    const wchar_t* text;
};

struct Checking {
    const wchar_t* text;
    bool isNumber;
};

} // namespace

TEST(NumberToString, KeepsSixDecimalsAtMostAndOneAtLeast)
{
    // Trailing zeros go but one decimal stays, so 20 gives "20.0". The seventh decimal is rounded
    // away: 0.1234567 gives "0.123457" and 0.0000001 gives "0.0". Negative zero keeps its sign.
    const Formatting cases[] = {
        {20.0f, L"20.0"}, {0.8f, L"0.8"},     {0.05f, L"0.05"},          {10.0f, L"10.0"},     {1.0f, L"1.0"},
        {0.0f, L"0.0"},   {-2.5f, L"-2.5"},   {0.1234567f, L"0.123457"}, {0.0000001f, L"0.0"}, {3.0f, L"3.0"},
        {7.0f, L"7.0"},   {100.0f, L"100.0"}, {1024.5f, L"1024.5"},      {-0.0f, L"-0.0"},
    };
    for (const Formatting& c : cases)
        EXPECT_STREQ(numberToString(c.value).c_str(), c.text) << "value " << c.value;
}

TEST(NumberToString, LeavesTextsWithoutPointAsFormatted)
{
    // These texts have no decimals to trim, so they must come out without an added ".0".
    EXPECT_STREQ(numberToString(std::numeric_limits<float>::infinity()).c_str(), L"inf");
    EXPECT_STREQ(numberToString(-std::numeric_limits<float>::infinity()).c_str(), L"-inf");
}

// The panel's boxes and every headless option go through this one check.
TEST(StrIsNumber, AdmitsDigitsWithAtMostOnePoint)
{
    // The characters '/' and ':' sit directly below '0' and above '9' in ASCII, so these rows
    // catch a digit range that is one too wide. A point needs a digit on at least one side.
    const Checking cases[] = {
        {L"", false},     {L"0", true},   {L"12.5", true}, {L"12.", true},  {L".5", true},
        {L".", false},    {L"..", false}, {L"/", false},   {L"1/2", false}, {L"1.2.3", false},
        {L"1..2", false}, {L"-5", false}, {L"+5", false},  {L"1e3", false}, {L"1,5", false},
        {L"5 ", false},   {L" 5", false}, {L"9:", false},  {L"-", false},   {L"0012", true},
    };
    for (const Checking& c : cases)
        EXPECT_EQ(strIsNumber(c.text), c.isNumber) << "text \"" << irr::core::stringc(c.text).c_str() << "\"";
}

// Every whole-number box and option of both programs reads its text so.
TEST(ReadWholeNumber, TakesTheWholePartOfWhatStrIsNumberAdmits)
{
    // The limit applies to the whole part, so "10.9" passes with a highest of 10. The last rows
    // sit at the top of 32 bits, where a larger number must be refused and not wrap round. The
    // wider value type leaves -1 free as the mark for a refusal.
    const struct {
        const char* text;
        unsigned highest;
        long long value; // -1: refused
    } cases[] = {
        {"0", 10, 0},
        {"10", 10, 10},
        {"11", 10, -1},
        {"10.9", 10, 10},
        {"2.", 10, 2},
        {".9", 10, 0},
        {"007", 10, 7},
        {"", 10, -1},
        {".", 10, -1},
        {"1.2.3", 10, -1},
        {"-1", 10, -1},
        {"+1", 10, -1},
        {"1e1", 10, -1},
        {" 1", 10, -1},
        {"1 ", 10, -1},
        {"1/2", 10, -1},
        {"1,5", 10, -1},
        {"11.x", 10, -1},
        {"4294967295", 4294967295u, 4294967295LL},
        {"4294967295.99", 4294967295u, 4294967295LL},
        {"4294967296", 4294967295u, -1},
        {"99999999999999999999999999.0", 4294967295u, -1},
    };
    for (const auto& c : cases) {
        // No row reads as 12345, so finding it afterwards shows that a refused text left the
        // caller's value alone.
        unsigned value = 12345;
        const bool read = modules::readWholeNumber(c.text, c.highest, value);
        EXPECT_EQ(read, c.value >= 0) << "text \"" << c.text << "\"";
        EXPECT_EQ(static_cast<long long>(value), c.value >= 0 ? c.value : 12345) << "text \"" << c.text << "\"";
    }
}
