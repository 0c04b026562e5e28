/*
 * Runs ProgramOptions::parse on argument lists and checks both its answer and the state it leaves
 * behind. An empty answer means the arguments were accepted, and any other is the one line of
 * refusal; loaded is set only when a --load succeeded. The fixture writes one valid and one
 * refused population file before each test and removes their folder afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/ProgramOptions.h"
#include "app/Version.h"

using modules::ProgramOptions;
namespace fs = std::filesystem;

namespace {

// The value count must fit the shape: 4 inputs with one value each, 1 hidden neuron with 4 weights
// and a threshold, 2 outputs with 1 weight and a threshold, so 4 + 5 + 4 = 13 values after the
// leading 2.
const char* const GOOD_FILE = "velmora-population 1\ngeneration-time 3.5\nitems 9\npopulation 1\nelite 0\n"
                              "selector tournament\ncrossover-rate 0.5\nmutation-rate 0.25\n"
                              "mutation-magnitude 2\nhidden 1\nweight-range 1\ngeneration 4\nshape 4 1 2\n"
                              "networks 1\nnetwork 2 1 2 3 4 5 6 7 8 9 10 11 12 13\nend\n";

class ProgramOptionsTest : public ::testing::Test {
protected:
    // The process id keeps test programs running at the same time out of each other's files. The
    // folder must stay declared before the two paths, whose initialisers use it.
    fs::path folder = fs::temp_directory_path() / ("velmora-options-" + std::to_string(getpid()));
    std::string good = (folder / "good.txt").string();
    std::string broken = (folder / "broken.txt").string();

    void SetUp() override
    {
        fs::create_directories(folder);
        // The unnamed stream closes at the end of the statement, so the text is on disk before a
        // test parses it.
        std::ofstream(good) << GOOD_FILE;
        std::ofstream(broken) << "velmora-population 7\n";
    }
    void TearDown() override { fs::remove_all(folder); }
};

} // namespace

TEST_F(ProgramOptionsTest, NoOptionsStartsAsBefore)
{
    ProgramOptions options;
    EXPECT_EQ(options.parse({}), "");
    EXPECT_FALSE(options.helpRequested);
    EXPECT_FALSE(options.loaded);
}

TEST_F(ProgramOptionsTest, LoadReadsThePopulationBeforeAnyWindow)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--load", good}, std::vector<std::string>{"--load=" + good}}) {
        ProgramOptions options;
        ASSERT_EQ(options.parse(arguments), "");
        ASSERT_TRUE(options.loaded);
        EXPECT_EQ(options.loaded->generation, 4);
        EXPECT_EQ(options.loaded->parameters.itemCount, 9);
        EXPECT_EQ(options.loaded->networks.size(), 1u);
    }
}

TEST_F(ProgramOptionsTest, HelpIsAnsweredWhateverElseIsGiven)
{
    for (const char* help : {"--help", "-h"}) {
        ProgramOptions options;
        // The unknown option comes first and would be refused by itself, so the empty answer shows
        // that help wins regardless of order.
        EXPECT_EQ(options.parse({"--bogus", help}), "");
        EXPECT_TRUE(options.helpRequested);
    }
    EXPECT_NE(ProgramOptions::usage().find("--load FILE"), std::string::npos);
}

TEST_F(ProgramOptionsTest, VersionIsAnsweredBeforeAnyFileIsRead)
{
    ProgramOptions options;
    // Reading the broken file would give a refusal, so the empty answer proves that --version,
    // though given last, was seen before the load.
    EXPECT_EQ(options.parse({"--load", broken, "--version"}), "");
    EXPECT_TRUE(options.versionRequested);
    EXPECT_FALSE(options.loaded);
    EXPECT_EQ(ProgramOptions::versionLine(), std::string("velmora ") + modules::VERSION + "\n");
    EXPECT_NE(ProgramOptions::usage().find("--version"), std::string::npos);

    ProgramOptions both;
    // With both given only help is flagged, so a caller never has two answers to print.
    EXPECT_EQ(both.parse({"--version", "--help"}), "");
    EXPECT_TRUE(both.helpRequested);
    EXPECT_FALSE(both.versionRequested);
}

TEST_F(ProgramOptionsTest, RefusesWithOneLineNamingTheProblem)
{
    const struct {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{"--bogus"}, "velmora: unknown option '--bogus' (see --help)"},
        {{"file.txt"}, "velmora: unknown option 'file.txt' (see --help)"},
        {{"--fullscreen\n"}, "velmora: unknown option '--fullscreen?' (see --help)"},
        {{"--load"}, "velmora: --load needs a file name (see --help)"},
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
        // Holds for the repeated --load too, where the file itself is valid: a refusal leaves no
        // population behind.
        EXPECT_FALSE(options.loaded);
    }
}
