/*
 * Checks how the media folder is looked up: the search runs on a throwaway folder tree, and the
 * program's real candidate list is checked for its order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "media/MediaLocator.h"

namespace fs = std::filesystem;

TEST(MediaLocator, TakesTheFirstFolderThatHoldsMedia)
{
    const fs::path base = fs::temp_directory_path() / ("velmora-locator-" + std::to_string(getpid()));
    // Clears what an aborted run with the same process id may have left.
    fs::remove_all(base);
    fs::create_directories(base / "empty");
    fs::create_directories(base / "first" / "media");
    fs::create_directories(base / "second" / "media");
    const std::string empty = (base / "empty").string();
    const std::string first = (base / "first").string();
    const std::string second = (base / "second").string();

    EXPECT_EQ(modules::findMediaRoot({empty, first, second}), first);
    // Swapping the order changes the answer, so position decides. The result is the folder that
    // contains media, not media itself.
    EXPECT_EQ(modules::findMediaRoot({second, first}), second);
    EXPECT_EQ(modules::findMediaRoot({empty, (base / "absent").string()}), "");
    EXPECT_EQ(modules::findMediaRoot({}), "");
    fs::remove_all(base);
}

TEST(MediaLocator, PrefersTheWorkingDirectory)
{
    const std::vector<std::string> candidates = modules::mediaRootCandidates();
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates.front(), ".");
}

// The program's own folders must not depend on where it was started from.
TEST(MediaLocator, LooksBeyondTheWorkingDirectoryOnlyInFixedFolders)
{
    const std::vector<std::string> candidates = modules::mediaRootCandidates();
    // Entry 0 is the relative ".", so the loop starts at 1 and would check nothing in a shorter
    // list.
    ASSERT_GE(candidates.size(), 2u);
    for (std::size_t i = 1; i < candidates.size(); ++i)
        EXPECT_TRUE(fs::path(candidates[i]).is_absolute()) << candidates[i];
}
