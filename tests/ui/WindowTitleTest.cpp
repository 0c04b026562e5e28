/*
 * Checks the window title against a table: a run's random source follows the program's name and a
 * dash unchanged, so "seed 0" gives "Velmora - seed 0".
 */
#include <gtest/gtest.h>

#include "ui/WindowTitle.h"

using modules::WindowTitle;

TEST(WindowTitle, NamesTheRunsSeedWhileARunExists)
{
    const struct {
        const char* randomSource;
        const wchar_t* title;
    } cases[] = {
        {"", L"Velmora"},
        {"seed 0", L"Velmora - seed 0"},
        {"seed 4294967295", L"Velmora - seed 4294967295"},
        {"seed 12, continued from generation 7", L"Velmora - seed 12, continued from generation 7"},
        {"saved random state", L"Velmora - saved random state"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(WindowTitle::text(c.randomSource).c_str()), c.title) << c.randomSource;
}
