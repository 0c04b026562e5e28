/*
 * Checks the on-screen log through the texts and positions of its five rows, with the window panel
 * brought up by a NullEngine. Tests write with writeLine or clear the log, then read the rows from
 * top to bottom. The engine object has to exist and have started before the panel is used, so each
 * test begins with that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "ui/ScreenLog.h"
#include "support/NullEngine.h"

using modules::engine;

namespace {

// Copies the texts, so a result stays as it was when later writes change the rows.
std::vector<std::wstring> rows()
{
    std::vector<std::wstring> texts;
    for (irr::gui::IGUIStaticText* line : modules::windowPanel()->screenLog->lines)
        texts.emplace_back(line->getText());
    return texts;
}

} // namespace

TEST(ScreenLog, StartsWithFiveEmptyRowsAtTheBottomLeft)
{
    NullEngine env(true, 1280, 720);
    ASSERT_TRUE(env.started);
    EXPECT_EQ(rows(), std::vector<std::wstring>(5, L""));
    for (int i = 0; i < 5; ++i) {
        const irr::core::rect<irr::s32> r = modules::windowPanel()->screenLog->lines[i]->getRelativePosition();
        // Rows are 500 wide and 16 high without gaps. In a window 720 high, row 0 spans 630 to 646
        // and row 4 spans 694 to 710, which leaves 10 pixels below.
        EXPECT_EQ(r, irr::core::rect<irr::s32>(10, 720 - 90 + 16 * i, 510, 720 - 74 + 16 * i)) << i;
        EXPECT_EQ(modules::windowPanel()->screenLog->lines[i]->getOverrideColor().color, 0xFF101010u);
        EXPECT_FALSE(modules::windowPanel()->screenLog->lines[i]->isWordWrapEnabled());
    }
}

TEST(ScreenLog, NewestLineOnTopAndTheSixthPushesTheFirstOut)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    for (const wchar_t* text : {L"one", L"two", L"three", L"four", L"five", L"six"})
        modules::windowPanel()->screenLog->writeLine(text);
    // The outer parentheses keep the macro from taking the commas in the braces as separate
    // arguments.
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"six", L"five", L"four", L"three", L"two"}));
}

TEST(ScreenLog, ClearEmptiesEveryRowAndTheEmptyTextMovesLikeAnyOther)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    modules::windowPanel()->screenLog->writeLine(L"a");
    modules::windowPanel()->screenLog->writeLine(L"b");
    modules::windowPanel()->screenLog->clear();
    EXPECT_EQ(rows(), std::vector<std::wstring>(5, L""));

    modules::windowPanel()->screenLog->writeLine(L"after");
    // An empty text takes a row of its own and pushes 'after' down to the second.
    modules::windowPanel()->screenLog->writeLine(L"");
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"", L"after", L"", L"", L""}));
}

TEST(ScreenLog, CopiesTheCallersText)
{
    NullEngine env(true);
    ASSERT_TRUE(env.started);
    {
        std::wstring transient = L"temporary";
        modules::windowPanel()->screenLog->writeLine(transient.c_str());
        // Had the log kept the pointer, it would now refer to changed text, and to freed memory
        // once the block ends.
        transient.assign(L"overwritten");
    }
    EXPECT_EQ(rows()[0], L"temporary");
}

TEST(ScreenLog, ALineTooLongForARowGoesOnInTheRowsBelowAndTheNewestLeadsTheRows)
{
    NullEngine env(true, 1024, 768);
    ASSERT_TRUE(env.started);
    const std::wstring start = L"Evolution started with seed 4294967295: --generation-time 20.0 --items 600 "
                               L"--population 200 --elite 2 --selector roulette --crossover-rate 0.8 "
                               L"--mutation-rate 0.05 --mutation-magnitude 10.0 --hidden 4 --weight-range 1.0";
    modules::windowPanel()->screenLog->writeLine(L"older");
    modules::windowPanel()->screenLog->writeLine(start.c_str());
    const std::vector<std::wstring> shown = rows();
    std::wstring joined;
    std::size_t row = 0;
    // Joins the rows above 'older' with single spaces, which stand for the breaks, so the result
    // must equal the original text. Afterwards row is the number of rows the long line took.
    for (; row < shown.size() && shown[row] != L"older"; ++row) {
        joined += (row == 0 ? L"" : L" ") + shown[row];
        EXPECT_LE(modules::windowPanel()->screenLog->lines[row]->getRelativePosition().getWidth(), 500) << row;
    }
    EXPECT_GT(row, 1u);
    EXPECT_EQ(joined, start);
    // The older line must still be visible, so the long one took fewer than five rows.
    ASSERT_LT(row, shown.size());

    // More than the five rows hold: the last one shown ends in the mark.
    std::wstring endless;
    // Sixty times eleven characters gives 660.
    for (int i = 0; i < 60; ++i)
        endless += L"generation ";
    modules::windowPanel()->screenLog->writeLine(endless.c_str());
    const std::wstring last = rows().back();
    EXPECT_EQ(last.substr(last.size() - 3), L"...");
}
