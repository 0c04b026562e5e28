#include <gtest/gtest.h>

#include <string>

#include "platform/UserDataFolder.h"
#include "support/ScopedEnvironment.h"

using modules::UserDataFolder;


TEST(UserDataFolder, FollowsTheXdgRules)
{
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
    ScopedEnvironment home("HOME", "");
    std::string problem;
    EXPECT_EQ(UserDataFolder::path(problem), "");
    EXPECT_EQ(problem, "neither XDG_DATA_HOME nor HOME names a folder");
}
