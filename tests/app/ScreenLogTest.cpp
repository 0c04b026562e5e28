/*
 * Checks the on-screen log through the global engine, which a NullEngine sets up for the length of
 * each test. The log is a fixed set of five text rows with the newest on top; each write moves the
 * texts down one row and drops the last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Engine.h"
#include "app/ScreenLog.h"
#include "support/NullEngine.h"

using modules::engine;

namespace {

// Copies the texts out from the top row down, so index 0 is the newest line. Needs a started
// engine.
std::vector<std::wstring> rows()
{
    std::vector<std::wstring> texts;
    for (irr::gui::IGUIStaticText* line : engine.screenLog->lines)
        texts.emplace_back(line->getText());
    return texts;
}

} // namespace

TEST(ScreenLog, StartsWithFiveEmptyRowsAtTheBottomLeft)
{
    NullEngine env(false, 1280, 720);
    ASSERT_TRUE(env.started);
    EXPECT_EQ(rows(), std::vector<std::wstring>(5, L""));
    for (int i = 0; i < 5; ++i) {
        const irr::core::rect<irr::s32> r = engine.screenLog->lines[i]->getRelativePosition();
        // Rows are 16 pixels high: at height 720 the first spans 630 to 646 and the last 694 to
        // 710, which leaves 10 pixels below.
        EXPECT_EQ(r, irr::core::rect<irr::s32>(10, 720 - 90 + 16 * i, 510, 720 - 74 + 16 * i)) << i;
        EXPECT_EQ(engine.screenLog->lines[i]->getOverrideColor().color, 0xFF101010u);
        EXPECT_FALSE(engine.screenLog->lines[i]->isWordWrapEnabled());
    }
}

TEST(ScreenLog, NewestLineOnTopAndTheSixthPushesTheFirstOut)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    for (const wchar_t* text : {L"one", L"two", L"three", L"four", L"five", L"six"})
        engine.screenLog->writeLine(text);
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"six", L"five", L"four", L"three", L"two"}));
}

TEST(ScreenLog, ClearEmptiesEveryRowAndTheEmptyTextMovesLikeAnyOther)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    engine.screenLog->writeLine(L"a");
    engine.screenLog->writeLine(L"b");
    engine.screenLog->clear();
    EXPECT_EQ(rows(), std::vector<std::wstring>(5, L""));

    engine.screenLog->writeLine(L"after");
    // An empty text takes a row of its own and pushes "after" down to the second.
    engine.screenLog->writeLine(L"");
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"", L"after", L"", L"", L""}));
}

TEST(ScreenLog, CopiesTheCallersText)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    {
        std::wstring transient = L"temporary";
        engine.screenLog->writeLine(transient.c_str());
        // The string is changed and then destroyed before the check, so a row that kept only the
        // pointer could not pass.
        transient.assign(L"overwritten");
    }
    EXPECT_EQ(rows()[0], L"temporary");
}
