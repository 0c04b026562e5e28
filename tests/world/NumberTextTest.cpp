/*
 * Checks two text rules with tables of cases: how a float is written out, and which strings count
 * as a number.
 */
#include <gtest/gtest.h>

#include <string>

#include "ui/GUI.h"
#include "ui/strIsNumber.h"

// The generation report shows the best fitness through these rules, and the
// panel reads the generation settings back through them.

TEST(NumberText, FloatsKeepAtLeastOneDecimal)
{
    // Text is rounded to six decimals and loses trailing zeros except one after the point, so
    // 0.1234567 gives "0.123457" and 0.0000001 gives "0.0".
    const struct {
        float value;
        const wchar_t* text;
    } cases[] = {
        {20.0f, L"20.0"}, {0.8f, L"0.8"},        {0.05f, L"0.05"},      {10.0f, L"10.0"},
        {1.0f, L"1.0"},   {0.0f, L"0.0"},        {-2.5f, L"-2.5"},      {0.1234567f, L"0.123457"},
        {0.0000001f, L"0.0"}, {3.0f, L"3.0"},    {7.0f, L"7.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(std::wstring(modules::GUI::numberToString(c.value).c_str()), c.text);
    }
}

TEST(NumberText, OnlyPointsSlashesAndDigitsPass)
{
    // Characters are judged, not the form: "." and "1.2.3" pass, while a sign, exponent, comma or
    // space fails, as does empty text.
    const struct {
        const wchar_t* text;
        bool isNumber;
    } cases[] = {
        {L"", false},   {L"0", true},     {L"12.5", true},  {L".", true},     {L"-1", false},
        {L"+1", false}, {L"1e3", false},  {L"1,5", false},  {L"12 ", false},  {L"1/2", true},
        {L"1.2.3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(strIsNumber(irr::core::stringw(c.text)), c.isNumber);
    }
}
