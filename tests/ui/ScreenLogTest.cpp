#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/Engine.h"
#include "ui/WindowPanel.h"
#include "ui/ScreenLog.h"
#include "support/NullEngine.h"

using modules::engine;

namespace {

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
        transient.assign(L"overwritten");
    }
    EXPECT_EQ(rows()[0], L"temporary");
}
