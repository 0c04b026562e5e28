/*
 * Checks where user data goes on a POSIX system, and what is said when that folder cannot be named
 * or made. The first tests set XDG_DATA_HOME and HOME and look only at the path or the problem
 * text. The last one works on real files under a temporary root, which it builds anew for each
 * case, and lets create either make the folder or explain the obstacle.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/UserDataFolder.h"
#include "support/ScopedEnvironment.h"

using modules::UserDataFolder;

TEST(UserDataFolder, FollowsTheXdgRules)
{
    // A null stands for an unset variable. An unset, empty or relative data home falls back to
    // .local/share under HOME, while an absolute one works without HOME.
    const struct {
        const char* dataHome;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data", "/home/u", "/data/velmora"},
        {nullptr, "/home/u", "/home/u/.local/share/velmora"},
        {"", "/home/u", "/home/u/.local/share/velmora"},
        // Relative paths are to be ignored.
        {"data", "/home/u", "/home/u/.local/share/velmora"},
        {"/data", nullptr, "/data/velmora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home("HOME", c.home);
        std::string problem;
        EXPECT_EQ(UserDataFolder::path(problem), c.expected);
        EXPECT_EQ(problem, "");
    }
}

TEST(UserDataFolder, SaysWhyWhenTheEnvironmentNamesNone)
{
    ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
    // An empty HOME counts as naming no folder, just like an unset one.
    ScopedEnvironment home("HOME", "");
    std::string problem;
    EXPECT_EQ(UserDataFolder::path(problem), "");
    EXPECT_EQ(problem, "neither XDG_DATA_HOME nor HOME names a folder");
}

// The system says only "File exists" where a link on the way leads nowhere.
TEST(UserDataFolder, MakesTheFolderOrSaysWhatStandsInTheWay)
{
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("velmora-data-folder-" + std::to_string(getpid()));
    const fs::path dataHome = root / "data";
    const fs::path folder = dataHome / "velmora";
    const fs::path nowhere = root / "gone";
    // An empty link means that none is made, and an empty reason that create must succeed.
    const struct {
        const char* what;
        // Made before: the data home as a file, or a link to nowhere at `link`.
        bool dataHomeIsAFile;
        fs::path link;
        std::string reason;
    } cases[] = {
        {"nothing made yet", false, fs::path(), ""},
        {"a file as the data home", true, fs::path(), "Not a directory"},
        {"the folder a link to nowhere", false, folder,
         folder.string() + " is a symbolic link to " + nowhere.string() +
             ", which does not exist; create that folder or remove the link"},
        {"the data home a link to nowhere", false, dataHome,
         dataHome.string() + " is a symbolic link to " + nowhere.string() +
             ", which does not exist; create that folder or remove the link"},
    };
    ScopedEnvironment xdgDataHome("XDG_DATA_HOME", dataHome.c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves its file, link or folder behind, which would change the outcome
        // of this one.
        fs::remove_all(root);
        fs::create_directories(root);
        if (c.dataHomeIsAFile)
            std::ofstream(dataHome) << "a file";
        if (!c.link.empty()) {
            // A link at the final folder needs the data home above it first. The link can be made
            // although its target is missing, and "gone" is never created, so it stays dangling.
            fs::create_directories(c.link.parent_path());
            fs::create_symlink(nowhere, c.link);
        }
        std::string problem;
        const std::string made = UserDataFolder::create(problem);
        if (c.reason.empty()) {
            EXPECT_EQ(made, folder.string());
            EXPECT_EQ(problem, "");
            EXPECT_TRUE(fs::is_directory(folder));
        } else {
            EXPECT_EQ(made, "");
            // The message starts with the folder that was wanted, even where the obstacle is the
            // data home above it; the reason then names the link itself.
            EXPECT_EQ(problem, "cannot create the folder " + folder.string() + ": " + c.reason);
        }
    }
    fs::remove_all(root);
}
