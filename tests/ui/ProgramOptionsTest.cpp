/*
 * Checks how command-line arguments turn into settings or into a one-line refusal. The tests hand
 * a list of arguments to parse, which returns an empty string when it accepts them and the refusal
 * message otherwise, and then look at fields such as loaded, seed and windowed. Requests for help
 * or the version also return an empty string and are told apart by their flags. The fixture writes
 * one readable and one refused population file before a test and removes them after it. The larger
 * tests are tables compared with exact messages, and the last one ties the help text to the option
 * and key tables.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ui/KeyBindings.h"
#include "monitor/TextSize.h"
#include "ui/ProgramOptions.h"
#include "shell/Version.h"

using modules::ProgramOptions;
namespace fs = std::filesystem;

namespace {

// LoadReadsThePopulationBeforeAnyWindow expects generation 4, 9 items and one network from this
// text, so a change here has to be made there too. The adjacent literals join into one string in
// which each \n ends a line of the file.
const char* const GOOD_FILE = "velmora-population 1\ngeneration-time 3.5\nitems 9\npopulation 1\nelite 0\n"
                              "selector tournament\ncrossover-rate 0.5\nmutation-rate 0.25\n"
                              "mutation-magnitude 2\nhidden 1\nweight-range 1\ngeneration 4\nshape 4 1 2\n"
                              "networks 1\nnetwork 2 1 2 3 4 5 6 7 8 9 10 11 12 13\nend\n";

class ProgramOptionsTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests within one process share the path, which is why the folder is removed after each of
    // them.
    fs::path folder = fs::temp_directory_path() / ("velmora-options-" + std::to_string(getpid()));
    // Members are initialised in the order they are declared, so folder has to stay above the two
    // paths built from it.
    std::string good = (folder / "good.txt").string();
    std::string broken = (folder / "broken.txt").string();

    void SetUp() override
    {
        fs::create_directories(folder);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(good) << GOOD_FILE;
        // The refusal comes from the first line, which is why the expected message for this file
        // carries ':1:' after the path.
        std::ofstream(broken) << "velmora-population 7\n";
    }
    void TearDown() override { fs::remove_all(folder); }
};

} // namespace

TEST_F(ProgramOptionsTest, NoOptionsStartsAsBefore)
{
    // An empty argument list is accepted and leaves both the help flag and loaded unset.
    ProgramOptions options;
    EXPECT_EQ(options.parse({}), "");
    EXPECT_FALSE(options.helpRequested);
    EXPECT_FALSE(options.loaded);
}

TEST_F(ProgramOptionsTest, LoadReadsThePopulationBeforeAnyWindow)
{
    // The value may follow as its own argument or after an equals sign, and both spellings must
    // give the same population. Each round takes a new object, so nothing from the first spelling
    // can satisfy the checks for the second.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--load", good}, std::vector<std::string>{"--load=" + good}}) {
        ProgramOptions options;
        ASSERT_EQ(options.parse(arguments), "");
        // ASSERT leaves the test here when nothing was loaded, because the lines below dereference
        // loaded.
        ASSERT_TRUE(options.loaded);
        EXPECT_EQ(options.loaded->generation, 4);
        EXPECT_EQ(options.loaded->parameters.itemCount, 9);
        EXPECT_EQ(options.loaded->networks.size(), 1u);
    }
}

TEST_F(ProgramOptionsTest, HelpIsAnsweredWhateverElseIsGiven)
{
    // On its own '--bogus' is refused. It stands before the help option here, so parse may not
    // give up at the first unknown argument without looking at the rest.
    for (const char* help : {"--help", "-h"}) {
        ProgramOptions options;
        EXPECT_EQ(options.parse({"--bogus", help}), "");
        EXPECT_TRUE(options.helpRequested);
    }
    EXPECT_NE(ProgramOptions::usage().find("--load FILE"), std::string::npos);
}

TEST_F(ProgramOptionsTest, VersionIsAnsweredBeforeAnyFileIsRead)
{
    ProgramOptions options;
    // Reading the broken file would produce its format message. An empty result together with an
    // unset loaded shows that the version request was answered without it.
    EXPECT_EQ(options.parse({"--load", broken, "--version"}), "");
    EXPECT_TRUE(options.versionRequested);
    EXPECT_FALSE(options.loaded);
    EXPECT_EQ(ProgramOptions::versionLine(), std::string("velmora ") + modules::VERSION + "\n");
    EXPECT_NE(ProgramOptions::usage().find("--version"), std::string::npos);

    ProgramOptions both;
    // Help wins over the version even when it comes second, and only one of the two flags is set.
    EXPECT_EQ(both.parse({"--version", "--help"}), "");
    EXPECT_TRUE(both.helpRequested);
    EXPECT_FALSE(both.versionRequested);
}

TEST_F(ProgramOptionsTest, RefusesWithOneLineNamingTheProblem)
{
    // A close misspelling such as '--sead' gets a suggestion, while '--bogus' only gets the
    // pointer to --help. The real line break in '--fullscreen\n' must come back as a backslash and
    // an n, otherwise the message would spread over two lines. The table is built inside the test
    // because several expected messages contain the fixture's paths.
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{"--bogus"}, "velmora: unknown option '--bogus' (see --help)"},
        {{"file.txt"}, "velmora: unknown option 'file.txt' (see --help)"},
        {{"--fullscreen\n"}, "velmora: unknown option '--fullscreen\\n' (see --help)"},
        {{"--sead", "5"}, "velmora: unknown option '--sead' (did you mean --seed?)"},
        {{"--load"}, "velmora: --load needs a value (see --help)"},
        {{"--load="}, "velmora: --load needs a file name (see --help)"},
        {{"--load", good, "--load", good}, "velmora: --load is given twice"},
        {{"--load", (folder / "missing.txt").string()},
         "velmora: " + (folder / "missing.txt").string() + ": cannot open it: No such file or directory"},
        {{"--load", folder.string()}, "velmora: " + folder.string() + ": it is a folder, not a population file"},
        {{"--load", broken},
         "velmora: " + broken + ":1: format version '7' is not supported; this program reads version 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        ProgramOptions options;
        EXPECT_EQ(options.parse(c.arguments), c.expected);
        // This holds even for the row that names the good file twice: a refused command line
        // leaves no population behind.
        EXPECT_FALSE(options.loaded);
    }
}

TEST_F(ProgramOptionsTest, SeedAndWindowedAreReadOrRefusedWithOneLine)
{
    // An empty problem marks a row that must be accepted. 1280 by 720 is the size when none is
    // given, and a seed of -1 means no seed was set. The seed is a long long so that it can hold
    // both -1 and 4294967295.
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
        bool windowed;
        unsigned width;
        unsigned height;
        long long seed;
    } cases[] = {
        {{"--seed", "17"}, "", false, 1280, 720, 17},
        {{"--seed=4294967295"}, "", false, 1280, 720, 4294967295LL},
        {{"--windowed"}, "", true, 1280, 720, -1},
        {{"--windowed", "1024x768", "--seed", "0"}, "", true, 1024, 768, 0},
        {{"--windowed=800x600"}, "", true, 800, 600, -1},
        // Whole numbers drop a fraction, as the panel's boxes and velmora-headless's options do.
        {{"--seed", "17.9"}, "", false, 1280, 720, 17},
        {{"--seed=.5"}, "", false, 1280, 720, 0},
        {{"--windowed", "1024.5x768.0"}, "", true, 1024, 768, -1},
        {{"--seed", "1.2.3"},
         "velmora: invalid value '1.2.3' for --seed (expected a whole number from 0 to 4294967295)",
         false,
         1280,
         720,
         -1},
        {{"--seed", "1e3"},
         "velmora: invalid value '1e3' for --seed (expected a whole number from 0 to 4294967295)",
         false,
         1280,
         720,
         -1},
        {{"--seed", "4294967296.0"},
         "velmora: invalid value '4294967296.0' for --seed (expected a whole number from 0 to 4294967295)",
         false,
         1280,
         720,
         -1},
        // The largest picture the renderer draws, and beyond.
        {{"--windowed", "16384x16384"}, "", true, 16384, 16384, -1},
        {{"--windowed", "16385x600"},
         "velmora: the window size 16385x600 is too large (at most 16384x16384, the largest picture the renderer "
         "draws)",
         true,
         16385,
         600,
         -1},
        {{"--windowed", "800x32767"},
         "velmora: the window size 800x32767 is too large (at most 16384x16384, the largest picture the renderer "
         "draws)",
         true,
         800,
         32767,
         -1},
        {{"--windowed", "65536x65536"},
         "velmora: the window size 65536x65536 is too large (at most 16384x16384, the largest picture the renderer "
         "draws)",
         true,
         65536,
         65536,
         -1},
        {{"--windowed", "99999999999x600"},
         "velmora: invalid window size '99999999999x600' (expected WIDTHxHEIGHT from 800x600 to 16384x16384, such as "
         "1280x720)",
         true,
         1280,
         720,
         -1},
        {{"--seed", "4294967296"},
         "velmora: invalid value '4294967296' for --seed (expected a whole number from 0 to 4294967295)",
         false,
         1280,
         720,
         -1},
        {{"--seed", "-3"},
         "velmora: invalid value '-3' for --seed (expected a whole number from 0 to 4294967295)",
         false,
         1280,
         720,
         -1},
        {{"--seed"}, "velmora: --seed needs a value (see --help)", false, 1280, 720, -1},
        {{"--seed", "1", "--seed", "2"}, "velmora: --seed is given twice", false, 1280, 720, -1},
        {{"--windowed", "799x600"},
         "velmora: the window size 799x600 is too small (at least 800x600)",
         true,
         799,
         600,
         -1},
        {{"--windowed", "1024"},
         "velmora: invalid window size '1024' (expected WIDTHxHEIGHT from 800x600 to 16384x16384, such as 1280x720)",
         true,
         1280,
         720,
         -1},
        {{"--windowed", "1024x7.6.8"},
         "velmora: invalid window size '1024x7.6.8' (expected WIDTHxHEIGHT from 800x600 to 16384x16384, such as "
         "1280x720)",
         true,
         1280,
         720,
         -1},
        {{"--windowed", "--windowed"}, "velmora: --windowed is given twice", true, 1280, 720, -1},
    };
    // The rows sit on both sides of each bound: 4294967295 passes and 4294967296 does not, 800x600
    // passes and 799x600 does not, 16384x16384 passes and 16385x600 does not. A size that can be
    // read but lies out of range gets a message naming the bound, while 99999999999x600 is
    // reported as invalid. In '--windowed --windowed' the second word counts as a repeated option
    // and not as a size.
    for (const auto& c : cases) {
        ProgramOptions options;
        const std::string problem = options.parse(c.arguments);
        // The trace shows at most the first two arguments, for example '--windowed 1024x768' for
        // the row that also sets a seed. Taking front() relies on every row having at least one
        // argument.
        SCOPED_TRACE(c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : ""));
        EXPECT_EQ(problem, c.problem);
        // After a refusal the fields are not compared, so the window and seed values in refused
        // rows only fill the struct.
        if (!problem.empty())
            continue;
        EXPECT_EQ(options.windowed, c.windowed);
        EXPECT_EQ(options.windowWidth, c.width);
        EXPECT_EQ(options.windowHeight, c.height);
        // An unset seed becomes -1, which no accepted seed can equal because they start at 0. That
        // keeps '--seed 0' distinct from no seed at all.
        EXPECT_EQ(options.seed ? static_cast<long long>(*options.seed) : -1LL, c.seed);
    }
}

TEST_F(ProgramOptionsTest, TextSizeIsOneOfTheNamedSizesOrLeftToTheScreen)
{
    // Here -1 means that no size was chosen. Names are matched with their case, so 'huge' is
    // accepted and 'Huge' is not. An empty value is reported as an invalid value, unlike
    // '--load=', which has its own message.
    const struct {
        std::vector<std::string> arguments;
        std::string problem;
        int size;
    } cases[] = {
        {{}, "", -1},
        {{"--text-size", "small"}, "", modules::TextSize::SMALLEST},
        {{"--text-size=huge"}, "", modules::TextSize::LARGEST},
        {{"--text-size", "large", "--windowed", "800x600"}, "", 2},
        {{"--text-size", "Huge"},
         "velmora: invalid value 'Huge' for --text-size (expected small, medium, large or huge)",
         -1},
        {{"--text-size", "24"},
         "velmora: invalid value '24' for --text-size (expected small, medium, large or huge)",
         -1},
        {{"--text-size="}, "velmora: invalid value '' for --text-size (expected small, medium, large or huge)", -1},
    };
    for (const auto& c : cases) {
        ProgramOptions options;
        // The first row has no arguments, and front() on an empty vector is undefined, so that row
        // is traced as 'none'.
        SCOPED_TRACE(c.arguments.empty() ? std::string("none") : c.arguments.front());
        EXPECT_EQ(options.parse(c.arguments), c.problem);
        if (c.problem.empty()) {
            EXPECT_EQ(options.textSize.value_or(-1), c.size);
        }
    }
}

TEST_F(ProgramOptionsTest, HelpListsEveryKeyAndOption)
{
    const std::string usage = ProgramOptions::usage();
    for (const char* item : {"--load FILE", "--seed N", "--windowed [WIDTHxHEIGHT]", "--help"})
        EXPECT_NE(usage.find(item), std::string::npos) << item;
    // The line break and two spaces before the name require the option to start its own line, so a
    // mention inside another option's text does not count.
    for (const modules::OptionSpec& option : ProgramOptions::options())
        EXPECT_NE(usage.find("\n  " + option.name), std::string::npos) << option.name;
    // Every key of the window's table, each on its own line with what it does.
    for (const modules::KeyBinding* key = modules::KeyBindings::begin(); key != modules::KeyBindings::end(); ++key) {
        // Each wide character is narrowed to a char on its own, which keeps the text intact only
        // for plain ASCII names and descriptions.
        const std::string name(key->keyName, key->keyName + std::wcslen(key->keyName));
        const std::string description(key->description, key->description + std::wcslen(key->description));
        // The space after the name keeps a short key name from matching the start of a longer one.
        const size_t line = usage.find("\n  " + name + " ");
        // The next line computes a position from this one, which would be meaningless if the name
        // was not found.
        ASSERT_NE(line, std::string::npos) << name;
        // The 3 skips the line break and the two spaces. If the line break is at 100 and the name
        // has three letters, the search starts at 106, passes the padding and compares from the
        // first letter of the description.
        EXPECT_EQ(usage.substr(usage.find_first_not_of(' ', line + 3 + name.size()), description.size()), description)
            << name;
    }
    // What the options and the panel take, and why a bound lies where it does.
    for (const char* item : {"from 800x600 to 16384x16384", "16384 is the largest side", "a fraction is dropped",
                             "Generation time: a time from 0 to 524288 s (the clock's limit); the clock adds "
                             "1/30 s steps to a float, which from 2^19 s on can no longer add one step",
                             "Elite count: a whole number from 0 to 5000; the population size or more keeps every "
                             "network",
                             "Hidden neurons: a whole number from 0"})
        EXPECT_NE(usage.find(item), std::string::npos) << item;
}
