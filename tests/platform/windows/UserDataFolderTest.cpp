/*
 * Checks which environment variable decides the user data folder on Windows, and the explanation
 * given when neither is set. The tests set or unset LOCALAPPDATA and APPDATA and compare the path
 * and the problem text, without creating a folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/UserDataFolder.h"
#include "support/ScopedEnvironment.h"

using modules::UserDataFolder;

TEST(UserDataFolder, TakesTheLocalThenTheRoamingApplicationData)
{
    // With both set the local folder wins; the roaming one serves when the local variable is
    // unset, marked by null.
    const struct {
        const char* localAppData;
        const char* appData;
        const char* expected;
    } cases[] = {
        {"C:\\Users\\u\\AppData\\Local", "C:\\Users\\u\\AppData\\Roaming", "C:\\Users\\u\\AppData\\Local\\velmora"},
        {nullptr, "C:\\Users\\u\\AppData\\Roaming", "C:\\Users\\u\\AppData\\Roaming\\velmora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.localAppData ? c.localAppData : "(unset)") + ", " + c.appData);
        ScopedEnvironment localAppData("LOCALAPPDATA", c.localAppData);
        ScopedEnvironment appData("APPDATA", c.appData);
        std::string problem;
        EXPECT_EQ(UserDataFolder::path(problem), c.expected);
        EXPECT_EQ(problem, "");
    }
}

TEST(UserDataFolder, SaysWhyWhenTheEnvironmentNamesNone)
{
    ScopedEnvironment localAppData("LOCALAPPDATA", nullptr);
    ScopedEnvironment appData("APPDATA", nullptr);
    std::string problem;
    // An empty path signals the failure, and the reason is in the problem text.
    EXPECT_EQ(UserDataFolder::path(problem), "");
    EXPECT_EQ(problem, "neither LOCALAPPDATA nor APPDATA names a folder");
}
