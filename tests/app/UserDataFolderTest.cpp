/*
 * Checks how the user data folder is derived from XDG_DATA_HOME and HOME, and the reason given
 * when neither yields one. Environment objects set both variables for one case and restore them as
 * they go out of scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/UserDataFolder.h"

using modules::UserDataFolder;

namespace {

// Sets a variable for one test and puts the old value back afterwards.
class Environment {
public:
    Environment(const char* name, const char* value) : name(name)
    {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below.
        if (const char* old = std::getenv(name))
            previous = old;
        // Null removes the variable, while "" leaves it set but empty; the two are separate cases.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name;
    std::optional<std::string> previous;
};

} // namespace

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
        // A std::string cannot be built from null, hence the replacement text for unset variables.
        SCOPED_TRACE(std::string(c.dataHome ? c.dataHome : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
        Environment dataHome("XDG_DATA_HOME", c.dataHome);
        Environment home("HOME", c.home);
        std::string problem;
        EXPECT_EQ(UserDataFolder::path(problem), c.expected);
        EXPECT_EQ(problem, "");
    }
}

TEST(UserDataFolder, SaysWhyWhenTheEnvironmentNamesNone)
{
    Environment dataHome("XDG_DATA_HOME", nullptr);
    // An empty HOME counts as naming no folder, just like an unset one.
    Environment home("HOME", "");
    std::string problem;
    EXPECT_EQ(UserDataFolder::path(problem), "");
    EXPECT_EQ(problem, "neither XDG_DATA_HOME nor HOME names a folder");
}
