/*
 * Checks how a table of option specs turns a program's words into given options, a refusal, or an
 * answer to help and version. Small helpers flatten a result to one string, so a case is just a
 * row of arguments beside the text expected from it. The lower-level tests call read and the two
 * asksFor functions directly, while the program-line test goes through readProgramLine, which also
 * decides what comes first and whether the program ends there. The tests that need options share
 * one constant table.
 */
#include "parameters/CommandLine.h"

#include <gtest/gtest.h>

using modules::CommandLine;
using modules::OptionSpec;

namespace {

// The entries cover the three forms an option can have: a required value, no value (the empty
// second field), and a value that may be left out (the true at the end). The line break in the
// last help text is there for the listing test.
const std::vector<OptionSpec> OPTIONS = {
    {"--seed", "N", "the seed"},
    {"--population", "N", "cars"},
    {"--check", "", "only check"},
    {"--windowed", "WIDTHxHEIGHT", "a window\nof that size", true},
};

// The options given, as "name=value" words.
std::string words(const std::vector<CommandLine::Given>& given)
{
    // The blank goes in before an option only when something precedes it, so an empty list gives
    // "", the text expected for an empty line.
    std::string words;
    for (const CommandLine::Given& option : given)
        words += (words.empty() ? "" : " ") + option.option->name + "=" + option.value;
    return words;
}

// The options read, as words, or the refusal.
std::string readLine(const std::vector<std::string>& arguments)
{
    std::vector<CommandLine::Given> given;
    // An empty problem means the line was accepted; the options are looked at only in that case.
    const std::string problem = CommandLine::read(OPTIONS, arguments, given);
    if (!problem.empty())
        return "refused: " + problem;
    return words(given);
}

// What a program's line asks for: "help", "version", both run together if
// both were set, the refusal, or the options of a run.
std::string requested(const CommandLine::Request& request)
{
    // Help and version are looked at before the refusal, and both would run together as
    // "helpversion", so a request that sets both fails a row expecting "help" alone.
    if (request.help || request.version)
        return std::string(request.help ? "help" : "") + (request.version ? "version" : "");
    if (!request.problem.empty())
        return "refused: " + request.problem;
    return "run: " + words(request.given);
}

} // namespace

TEST(CommandLine, ReadsEveryOptionByTheSameRules)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // A required value takes the next word even if it starts with a dash: "--seed -5" gives -5. An
    // optional one leaves a following option alone, so "--windowed --seed 3" gives an empty size
    // and seed 3. "--seed=" counts as a value, an empty one, while a bare "--seed" is refused.
    // Both spellings count towards "given twice".
    const Case cases[] = {
        {{}, ""},
        {{"--seed", "5", "--population", "20"}, "--seed=5 --population=20"},
        {{"--seed=5"}, "--seed=5"},
        {{"--seed="}, "--seed="},
        {{"--seed", "-5"}, "--seed=-5"},
        {{"--check"}, "--check="},
        {{"--check=1"}, "refused: --check takes no value"},
        {{"--seed", "1", "--seed", "2"}, "refused: --seed is given twice"},
        {{"--seed=1", "--seed", "1"}, "refused: --seed is given twice"},
        {{"--seed"}, "refused: --seed needs a value (see --help)"},
        {{"--windowed"}, "--windowed="},
        {{"--windowed", "--seed", "3"}, "--windowed= --seed=3"},
        {{"--windowed", "800x600"}, "--windowed=800x600"},
        {{"--windowed=800x600"}, "--windowed=800x600"},
        {{"--populaton", "5"}, "refused: unknown option '--populaton' (did you mean --population?)"},
        {{"--pop", "5"}, "refused: unknown option '--pop' (did you mean --population?)"},
        {{"--sed"}, "refused: unknown option '--sed' (did you mean --seed?)"},
        {{"--frobnicate"}, "refused: unknown option '--frobnicate' (see --help)"},
        {{"seed"}, "refused: unknown option 'seed' (see --help)"},
        {{"--x\n"}, "refused: unknown option '--x\\n' (see --help)"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        EXPECT_EQ(readLine(c.arguments), c.expected) << shown;
    }
}

TEST(CommandLine, AnswersHelpBeforeVersionWhateverElseTheLineHolds)
{
    // An unknown option elsewhere on the line does not hide the question, and the short "-h"
    // counts as well.
    EXPECT_TRUE(CommandLine::asksForHelp({"--bogus", "-h"}));
    EXPECT_TRUE(CommandLine::asksForHelp({"--seed", "x", "--help"}));
    EXPECT_FALSE(CommandLine::asksForHelp({"--version"}));
    EXPECT_TRUE(CommandLine::asksForVersion({"--bogus", "--version"}));
    // The word must match exactly; with a value attached it is no longer the question.
    EXPECT_FALSE(CommandLine::asksForVersion({"--version=1"}));
}

TEST(CommandLine, ReadsAProgramsLineAnsweringHelpThenVersionThenRefusingWithTheProgramsName)
{
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    };
    // In the third row "--version" stands where the seed's value would be, and still gets its
    // answer. A refusal carries the program's name in front, and an empty line is a run with no
    // options.
    const Case cases[] = {
        {{"--bogus", "-h"}, "help"},
        {{"--version", "--help"}, "help"},
        {{"--seed", "--version"}, "version"},
        {{"--frobnicate"}, "refused: demo: unknown option '--frobnicate' (see --help)"},
        {{"--seed"}, "refused: demo: --seed needs a value (see --help)"},
        {{"--seed", "5", "--check"}, "run: --seed=5 --check="},
        {{}, "run: "},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        const CommandLine::Request request = CommandLine::readProgramLine("demo", OPTIONS, c.arguments);
        EXPECT_EQ(requested(request), c.expected) << shown;
        // Only a run goes on, so endsHere must be false exactly for the rows whose expected text
        // starts with the four characters "run:".
        EXPECT_EQ(request.endsHere(), c.expected.compare(0, 4, "run:") != 0) << shown;
    }
}

TEST(CommandLine, ListsEachOptionWithItsValueAndItsHelpBelow)
{
    // Names are indented by two blanks and help by six, also after a line break inside the help
    // text. Brackets mark the value that may be left out.
    EXPECT_EQ(CommandLine::optionList(OPTIONS), "  --seed N\n"
                                                "      the seed\n"
                                                "  --population N\n"
                                                "      cars\n"
                                                "  --check\n"
                                                "      only check\n"
                                                "  --windowed [WIDTHxHEIGHT]\n"
                                                "      a window\n"
                                                "      of that size\n");
}
