/*
 * Checks how the headless program reads its command line. parse turns the arguments into
 * HeadlessOptions and returns an empty text, or one line that says what is wrong;
 * HeadlessRunner::main answers with an exit status and keeps output and errors in separate
 * streams. The larger tests go through tables, parsing each row into a fresh object and comparing
 * it with the expected options or message. Others hold the parser to the same judgement as the
 * panel's boxes, take defaults from a saved population file written for the test, and place
 * relative file names in a given folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "shell/Version.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessRunner.h"
#include "evolution/EvolutionParameters.h"
#include "parameters/ParameterTexts.h"

using modules::EvolutionParameters;
using modules::HeadlessOptions;
using modules::ParameterTexts;
using Arguments = std::vector<std::string>;

namespace fs = std::filesystem;

namespace {

// Taken from EvolutionParameters, so that the cases at a limit and one past it move along when the
// limit changes.
constexpr int MAX_ITEMS = EvolutionParameters::MAX_ITEM_COUNT;
constexpr int MAX_POPULATION = EvolutionParameters::MAX_POPULATION_SIZE;

// A command line that must be taken, with the changes it makes to freshly made options. Fields
// that expectChanges does not touch must keep their defaults.
struct ValidCase {
    Arguments arguments;
    std::function<void(HeadlessOptions&)> expectChanges;
};

// Compares field by field, so that a failure names the field that differs. A new option needs a
// line here before the table of valid cases can notice a change to it.
void expectSameOptions(const HeadlessOptions& actual, const HeadlessOptions& expected)
{
    EXPECT_EQ(actual.seed, expected.seed);
    EXPECT_EQ(actual.seedGiven, expected.seedGiven);
    EXPECT_EQ(actual.generations, expected.generations);
    EXPECT_EQ(actual.outPath, expected.outPath);
    EXPECT_EQ(actual.helpRequested, expected.helpRequested);
    EXPECT_EQ(actual.versionRequested, expected.versionRequested);
    EXPECT_EQ(actual.threads, expected.threads);
    const EvolutionParameters& a = actual.parameters;
    const EvolutionParameters& e = expected.parameters;
    EXPECT_EQ(a.generationTime, e.generationTime);
    EXPECT_EQ(a.itemCount, e.itemCount);
    EXPECT_EQ(a.populationSize, e.populationSize);
    EXPECT_EQ(a.eliteCount, e.eliteCount);
    EXPECT_EQ(a.selectorType, e.selectorType);
    EXPECT_EQ(a.crossoverRate, e.crossoverRate);
    EXPECT_EQ(a.mutationRate, e.mutationRate);
    EXPECT_EQ(a.mutationMagnitude, e.mutationMagnitude);
    EXPECT_EQ(a.hiddenNeuronCount, e.hiddenNeuronCount);
    EXPECT_EQ(a.weightRange, e.weightRange);
}

TEST(HeadlessOptionsTest, DefaultsAreThePanelDefaults)
{
    HeadlessOptions options;
    ASSERT_EQ(options.parse({}), "");
    // Tells a run without --seed from one given a seed, whatever number the seed field holds.
    EXPECT_FALSE(options.seedGiven);
    EXPECT_EQ(options.generations, HeadlessOptions::DEFAULT_GENERATIONS);
    EXPECT_TRUE(options.outPath.empty());
    const EvolutionParameters& p = options.parameters;
    EXPECT_EQ(p.generationTime, 20.0f);
    EXPECT_EQ(p.itemCount, 60);
    EXPECT_EQ(p.populationSize, 20);
    EXPECT_EQ(p.eliteCount, 2);
    // 0 is the roulette selector and 1 the tournament, as the --selector cases below show.
    EXPECT_EQ(p.selectorType, 0);
    EXPECT_EQ(p.crossoverRate, 0.8f);
    EXPECT_EQ(p.mutationRate, 0.05f);
    EXPECT_EQ(p.mutationMagnitude, 10.0f);
    EXPECT_EQ(p.hiddenNeuronCount, 4);
    EXPECT_EQ(p.weightRange, 1.0f);
}

TEST(HeadlessOptionsTest, AcceptsValidValues)
{
    // The less obvious rows: 25.9 networks become 25, as whole-number options drop the fraction.
    // --elite 21 is taken although the default population is 20, and it is not cut down; the same
    // holds for --population 1 beside the default elite of 2. --elite 40 may stand before the
    // --population that makes room for it. --out=a=b.csv is split at the first equals sign. A
    // request for help or the version wins over a mistake elsewhere on the line, even where --help
    // stands in the place of a value, and help wins over the version.
    const ValidCase cases[] = {
        {{"--seed", "42"},
         [](HeadlessOptions& o) {
             o.seed = 42;
             o.seedGiven = true;
         }},
        {{"--seed", "4294967295"},
         [](HeadlessOptions& o) {
             o.seed = 4294967295u;
             o.seedGiven = true;
         }},
        {{"--seed=0"},
         [](HeadlessOptions& o) {
             o.seed = 0;
             o.seedGiven = true;
         }},
        {{"--generations", "1"}, [](HeadlessOptions& o) { o.generations = 1; }},
        {{"--generations=1000000"}, [](HeadlessOptions& o) { o.generations = 1000000; }},
        {{"--generation-time", "2.5"}, [](HeadlessOptions& o) { o.parameters.generationTime = 2.5f; }},
        {{"--generation-time", "3600"}, [](HeadlessOptions& o) { o.parameters.generationTime = 3600.0f; }},
        {{"--generation-time", "524288"}, [](HeadlessOptions& o) { o.parameters.generationTime = 524288.0f; }},
        {{"--items", "0"}, [](HeadlessOptions& o) { o.parameters.itemCount = 0; }},
        {{"--items", std::to_string(MAX_ITEMS)}, [](HeadlessOptions& o) { o.parameters.itemCount = MAX_ITEMS; }},
        {{"--population", "25.9"}, [](HeadlessOptions& o) { o.parameters.populationSize = 25; }},
        {{"--population", "1", "--elite", "0"},
         [](HeadlessOptions& o) {
             o.parameters.populationSize = 1;
             o.parameters.eliteCount = 0;
         }},
        {{"--elite", "40", "--population", std::to_string(MAX_POPULATION)},
         [](HeadlessOptions& o) {
             o.parameters.populationSize = MAX_POPULATION;
             o.parameters.eliteCount = 40;
         }},
        {{"--elite", "20"}, [](HeadlessOptions& o) { o.parameters.eliteCount = 20; }},
        {{"--elite", "21"}, [](HeadlessOptions& o) { o.parameters.eliteCount = 21; }},
        {{"--population", "1"}, [](HeadlessOptions& o) { o.parameters.populationSize = 1; }},
        {{"--selector", "tournament"}, [](HeadlessOptions& o) { o.parameters.selectorType = 1; }},
        {{"--selector", "roulette"}, [](HeadlessOptions& o) { o.parameters.selectorType = 0; }},
        {{"--crossover-rate", "1.5"}, [](HeadlessOptions& o) { o.parameters.crossoverRate = 1.5f; }},
        {{"--mutation-rate=0"}, [](HeadlessOptions& o) { o.parameters.mutationRate = 0.0f; }},
        {{"--mutation-magnitude", "1000000"}, [](HeadlessOptions& o) { o.parameters.mutationMagnitude = 1000000.0f; }},
        {{"--hidden", "1000"}, [](HeadlessOptions& o) { o.parameters.hiddenNeuronCount = 1000; }},
        {{"--hidden", "0"}, [](HeadlessOptions& o) { o.parameters.hiddenNeuronCount = 0; }},
        {{"--weight-range", ".5"}, [](HeadlessOptions& o) { o.parameters.weightRange = 0.5f; }},
        {{"--threads", "1"}, [](HeadlessOptions& o) { o.threads = 1; }},
        {{"--threads=256"}, [](HeadlessOptions& o) { o.threads = 256; }},
        {{"--out", "run.csv"}, [](HeadlessOptions& o) { o.outPath = "run.csv"; }},
        {{"--out=a=b.csv"}, [](HeadlessOptions& o) { o.outPath = "a=b.csv"; }},
        {{"--help"}, [](HeadlessOptions& o) { o.helpRequested = true; }},
        {{"-h"}, [](HeadlessOptions& o) { o.helpRequested = true; }},
        {{"--bogus", "--help"}, [](HeadlessOptions& o) { o.helpRequested = true; }},
        {{"--population", "0", "-h"}, [](HeadlessOptions& o) { o.helpRequested = true; }},
        {{"--items", "--help"}, [](HeadlessOptions& o) { o.helpRequested = true; }},
        {{"--version"}, [](HeadlessOptions& o) { o.versionRequested = true; }},
        {{"--bogus", "--version"}, [](HeadlessOptions& o) { o.versionRequested = true; }},
        {{"--version", "--help"}, [](HeadlessOptions& o) { o.helpRequested = true; }},
    };
    for (const ValidCase& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += argument + " ";
        SCOPED_TRACE(shown);
        HeadlessOptions actual;
        ASSERT_EQ(actual.parse(c.arguments), "");
        // Built from the defaults rather than from the parsed object, so that a side effect on
        // some other option shows up as a difference.
        HeadlessOptions expected;
        c.expectChanges(expected);
        expectSameOptions(actual, expected);
    }
}

struct InvalidCase {
    Arguments arguments;
    // The option the message must name.
    const char* blamed;
};

// Rows for values just outside a limit, texts that are no number, missing values and unknown
// arguments. In --items 5 --generations the last option has no value, so it is blamed and not the
// valid one before it. The selector is chosen by name, so its number 1 is refused. The value with
// a line break would make the message two lines if it were shown as it is, and the carriage return
// after --out puts a control character into the option's name.
const InvalidCase INVALID_CASES[] = {
    {{"--seed", "-1"}, "--seed"},
    {{"--seed", "4294967296"}, "--seed"},
    {{"--seed", "12abc"}, "--seed"},
    {{"--seed="}, "--seed"},
    {{"--generations", "0"}, "--generations"},
    {{"--generations", "1000001"}, "--generations"},
    {{"--generations", "0.5"}, "--generations"},
    {{"--generations", "2.5.0"}, "--generations"},
    {{"--threads", "0"}, "--threads"},
    {{"--threads", "257"}, "--threads"},
    {{"--threads", "-2"}, "--threads"},
    {{"--threads"}, "--threads"},
    {{"--generation-time", "524288.1"}, "--generation-time"},
    {{"--generation-time", "-1"}, "--generation-time"},
    {{"--generation-time", "1e3"}, "--generation-time"},
    {{"--items", std::to_string(MAX_ITEMS + 1)}, "--items"},
    {{"--items", " 5"}, "--items"},
    {{"--population", "0"}, "--population"},
    {{"--population", std::to_string(MAX_POPULATION + 1)}, "--population"},
    {{"--population", "99999999999999999999"}, "--population"},
    {{"--elite", "5001"}, "--elite"},
    {{"--selector", "wheel"}, "--selector"},
    {{"--selector", "1"}, "--selector"},
    {{"--crossover-rate", ""}, "--crossover-rate"},
    {{"--mutation-rate", "0,5"}, "--mutation-rate"},
    {{"--crossover-rate", "1/2"}, "--crossover-rate"},
    {{"--generation-time", "1.2.3"}, "--generation-time"},
    {{"--weight-range", "."}, "--weight-range"},
    {{"--items", "/"}, "--items"},
    {{"--items", "5\nvelmora-headless: done"}, "--items"},
    {{"--out\r"}, "--out"},
    {{"--mutation-magnitude", "1000001"}, "--mutation-magnitude"},
    {{"--hidden", "1001"}, "--hidden"},
    {{"--weight-range", "1000000.5"}, "--weight-range"},
    {{"--out", ""}, "--out"},
    {{"--items"}, "--items"},
    {{"--items", "5", "--generations"}, "--generations"},
    {{"--bogus"}, "--bogus"},
    {{"-x"}, "-x"},
    {{"extra"}, "extra"},
    {{"--help=yes"}, "--help"},
    {{"--version=2"}, "--version"},
};

TEST(HeadlessOptionsTest, RefusesInvalidValuesWithOneLineNamingTheOption)
{
    for (const InvalidCase& c : INVALID_CASES) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += "[" + argument + "] ";
        SCOPED_TRACE(shown);
        HeadlessOptions options;
        const std::string message = options.parse(c.arguments);
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), std::string::npos);
        EXPECT_EQ(message.rfind("velmora-headless: ", 0), 0u) << message;
        EXPECT_NE(message.find(c.blamed), std::string::npos) << message;
        // Wider than the check for a line break: a carriage return or an escape character could
        // also garble the line on a terminal.
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char ch) { return std::iscntrl(ch); })) << message;
    }
}

// One rule for every whole-number option, the one the panel's boxes follow.
TEST(HeadlessOptionsTest, ReadsEveryWholeNumberOptionAsThePanelReadsABox)
{
    const struct {
        const char* name;
        unsigned lowest;
        unsigned highest;
        // Reads the option's field as unsigned, so that one loop serves fields of different types.
        std::function<unsigned(const HeadlessOptions&)> taken;
    } options[] = {
        {"--seed", 0, 4294967295u, [](const HeadlessOptions& o) { return o.seed; }},
        {"--generations", 1, 1000000, [](const HeadlessOptions& o) { return unsigned(o.generations); }},
        {"--checkpoint-every", 1, 1000000, [](const HeadlessOptions& o) { return unsigned(o.checkpointEvery); }},
        {"--threads", 1, 256, [](const HeadlessOptions& o) { return o.threads; }},
    };
    // -1: refused.
    const struct {
        std::string text;
        // The number left after the fraction is dropped, before the option's own range is applied:
        // .5 gives 0, which --seed takes and --generations refuses.
        long long whole;
    } texts[] = {
        {"2", 2},   {"2.0", 2},    {"2.9", 2},  {"2.", 2},  {"002", 2},  {".5", 0},
        {"0.9", 0}, {"2.0.0", -1}, {"-2", -1},  {"+2", -1}, {"2e0", -1}, {"", -1},
        {" 2", -1}, {"2 ", -1},    {"1/2", -1}, {".", -1},  {"0x2", -1}, {"2,0", -1},
    };
    for (const auto& option : options) {
        std::vector<std::pair<std::string, long long>> cases;
        for (const auto& text : texts)
            cases.emplace_back(text.text, text.whole);
        // The fraction goes before the upper limit is checked: 1000000.9 is read as 1000000 and
        // taken.
        cases.emplace_back(std::to_string(option.highest) + ".9", option.highest);
        // 1ull makes the sum wider than unsigned; otherwise 4294967295 + 1 would wrap round to 0
        // and the row would test a valid seed.
        cases.emplace_back(std::to_string(option.highest + 1ull) + ".0", -1);
        for (const auto& [text, whole] : cases) {
            SCOPED_TRACE(std::string(option.name) + " '" + text + "'");
            // whole is the wider signed type, so the limits are converted to it and -1 stays below
            // a lowest of 0.
            const bool accepted = whole >= option.lowest && whole <= option.highest;
            HeadlessOptions parsed;
            // --checkpoint is there because --checkpoint-every is refused without it; the other
            // options are not affected.
            const std::string message = parsed.parse({option.name, text, "--checkpoint", "cp.pop"});
            EXPECT_EQ(message.empty(), accepted) << message;
            if (accepted)
                EXPECT_EQ(static_cast<long long>(option.taken(parsed)), whole);
            else
                EXPECT_NE(message.find(std::string("invalid value '") + text + "' for " + option.name),
                          std::string::npos)
                    << message;
        }
    }
}

TEST(HeadlessOptionsTest, ShowsControlCharactersInAValueEscaped)
{
    HeadlessOptions options;
    const std::string message = options.parse({"--items", "5\n\t\x1b"});
    // The message must hold a backslash and a letter in place of the line feed and the tab, hence
    // the doubled backslashes; the escape character appears as its hexadecimal code.
    EXPECT_NE(message.find("'5\\n\\t\\x1b'"), std::string::npos) << message;
}

// The runner must accept exactly what the panel accepts in each box.
TEST(HeadlessOptionsTest, JudgesEachParameterExactlyAsThePanelDoes)
{
    // The position in this list is the number of the box in ParameterTexts, and panelDefaults
    // follows the same order. A box added or moved there must be changed in both lists, or an
    // option would be compared with the wrong box.
    const char* const names[ParameterTexts::BOX_COUNT] = {
        "--generation-time",    "--items",  "--population",  "--elite", "--crossover-rate", "--mutation-rate",
        "--mutation-magnitude", "--hidden", "--weight-range"};
    const wchar_t* const panelDefaults[ParameterTexts::BOX_COUNT] = {L"20.0", L"60",   L"20", L"2",  L"0.8",
                                                                     L"0.05", L"10.0", L"4",  L"1.0"};
    // Each text is tried in each box, so one at the limit of one box, such as 1000 for --hidden,
    // also checks the boxes with other limits. Several come in pairs at a limit and just past it,
    // such as 524288 and 524288.1 for --generation-time.
    const char* const texts[] = {"0",        "1",         "2",
                                 "20",       "21",        "25.9",
                                 ".",        "1/2",       "1.2.3",
                                 "-1",       "1e3",       "",
                                 "3600",     "3600.01",   "524288",
                                 "524288.1", "2000",      "2001",
                                 "1000",     "1001",      "5000",
                                 "5001",     "10000",     "10001",
                                 "1000000",  "1000000.1", "99999999999999999999999999999999999999999"};
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(names[box]) + " " + text);
            irr::core::stringw panelTexts[ParameterTexts::BOX_COUNT];
            // The other boxes hold valid defaults, so that the text under test alone decides
            // whether read accepts. They must match the runner's own defaults, since the command
            // line names just one option and all nine values are compared below.
            for (int other = 0; other < ParameterTexts::BOX_COUNT; ++other)
                panelTexts[other] = panelDefaults[other];
            panelTexts[box] = irr::core::stringw(text);
            EvolutionParameters panel;
            const bool panelAccepts = ParameterTexts::read(panelTexts, 0, panel);

            HeadlessOptions options;
            const bool runnerAccepts = options.parse({names[box], text}).empty();
            ASSERT_EQ(runnerAccepts, panelAccepts);
            if (!panelAccepts)
                continue;
            EXPECT_EQ(options.parameters.generationTime, panel.generationTime);
            EXPECT_EQ(options.parameters.itemCount, panel.itemCount);
            EXPECT_EQ(options.parameters.populationSize, panel.populationSize);
            EXPECT_EQ(options.parameters.eliteCount, panel.eliteCount);
            EXPECT_EQ(options.parameters.crossoverRate, panel.crossoverRate);
            EXPECT_EQ(options.parameters.mutationRate, panel.mutationRate);
            EXPECT_EQ(options.parameters.mutationMagnitude, panel.mutationMagnitude);
            EXPECT_EQ(options.parameters.hiddenNeuronCount, panel.hiddenNeuronCount);
            EXPECT_EQ(options.parameters.weightRange, panel.weightRange);
        }
    }
}

TEST(HeadlessOptionsTest, AnInvalidCommandLineEndsWithStatusTwoAndOneLine)
{
    const Arguments cases[] = {{"--bogus"}, {"--population", "0"}, {"--seed"}, {"--selector", "best"}};
    for (const Arguments& arguments : cases) {
        SCOPED_TRACE(arguments.front());
        std::ostringstream errors;
        std::ostringstream output;
        modules::HeadlessRunner runner(errors, false);
        EXPECT_EQ(runner.main(arguments, output), 2);
        const std::string text = errors.str();
        ASSERT_FALSE(text.empty());
        // The first line feed must also be the last character, which means exactly one line,
        // properly ended.
        EXPECT_EQ(text.find('\n'), text.size() - 1) << text;
        // Errors must keep to their own stream, so that whoever reads the output does not take one
        // for data.
        EXPECT_TRUE(output.str().empty());
    }
}

TEST(HeadlessOptionsTest, CheckJudgesTheCommandLineWithoutRunning)
{
    // Named by the first row's --out and looked for at the end: a check must not create the output
    // file.
    const fs::path csv = fs::temp_directory_path() / ("velmora-check-" + std::to_string(getpid()) + ".csv");
    // An elite larger than the population passes, 5 of 4, while 1001 hidden neurons are one too
    // many. --popluation must stay misspelled, as it is the unknown option of its row, and --check
    // itself takes no value.
    const struct {
        Arguments arguments;
        int status;
    } cases[] = {
        {{"--check", "--population", "4", "--out", csv.string()}, 0},
        {{"--population", "4", "--elite", "5", "--check"}, 0},
        {{"--population", "4", "--hidden", "1001", "--check"}, 2},
        {{"--popluation", "4", "--check"}, 2},
        {{"--check=yes"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
        std::ostringstream errors;
        std::ostringstream output;
        EXPECT_EQ(modules::HeadlessRunner(errors, false).main(c.arguments, output), c.status);
        EXPECT_EQ(errors.str().empty(), c.status == 0) << errors.str();
        EXPECT_TRUE(output.str().empty());
    }
    EXPECT_FALSE(fs::exists(csv));
}

TEST(HeadlessOptionsTest, HelpListsEveryOptionOnStandardOutput)
{
    std::ostringstream errors;
    std::ostringstream output;
    modules::HeadlessRunner runner(errors, false);
    // Help that was asked for is a success: status 0, on the output stream, with nothing among the
    // errors.
    EXPECT_EQ(runner.main({"--help"}, output), 0);
    EXPECT_TRUE(errors.str().empty());
    for (const char* option : {"--seed",
                               "--generations",
                               "--generation-time",
                               "--items",
                               "--population",
                               "--elite",
                               "--selector",
                               "--crossover-rate",
                               "--mutation-rate",
                               "--mutation-magnitude",
                               "--hidden",
                               "--weight-range",
                               "--out",
                               "--load",
                               "--save",
                               "--checkpoint",
                               "--checkpoint-every",
                               "--check",
                               "--help",
                               "--version"})
        EXPECT_NE(output.str().find(option), std::string::npos) << option;
    // Why a bound lies where it does, and what a value at it does.
    for (const char* note :
         {"a time from 0 to 524288 s (the clock's limit); the clock adds 1/30 s steps to a float",
          "from 0 to 5000; the population size or more keeps every network", "whole-number options drop a fraction"})
        EXPECT_NE(output.str().find(note), std::string::npos) << note;
}

TEST(HeadlessOptionsTest, VersionPrintsTheBuildsVersionOnStandardOutput)
{
    std::ostringstream errors;
    std::ostringstream output;
    modules::HeadlessRunner runner(errors, false);
    // The whole output is compared, so a run started by the valid --seed beside it would show as
    // extra text.
    EXPECT_EQ(runner.main({"--seed", "1", "--version"}, output), 0);
    EXPECT_TRUE(errors.str().empty());
    EXPECT_EQ(output.str(), std::string("velmora-headless ") + modules::VERSION + "\n");
}

} // namespace

namespace {

// Three networks of one hidden neuron: 13 values each. The generation time
// is too small for the panel's text to show.
const char* const SAVED_RUN = "velmora-population 1\ngeneration-time 4e-07\nitems 9\npopulation 3\nelite 2\n"
                              "selector tournament\ncrossover-rate 0.5\nmutation-rate 0.25\n"
                              "mutation-magnitude 2\nhidden 1\nweight-range 3\ngeneration 4\nshape 4 1 2\n"
                              "networks 3\n"
                              "network 2 1 2 3 4 5 6 7 8 9 10 11 12 13\n"
                              "network 1 1 2 3 4 5 6 7 8 9 10 11 12 13\n"
                              "network 0 1 2 3 4 5 6 7 8 9 10 11 12 13\n"
                              "end\n";

// Puts SAVED_RUN on disk for as long as the object lives. path is initialised before the
// constructor's body runs, although it is declared below it, so the stream there can open it. The
// name depends on the process alone, so two of these objects alive at once would share one file,
// and the first to go would remove it for both.
class SavedRunFile {
public:
    SavedRunFile() { std::ofstream(path) << SAVED_RUN; }
    ~SavedRunFile() { std::filesystem::remove(path); }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("velmora-options-" + std::to_string(getpid()) + ".pop")).string();
};

TEST(HeadlessOptionsTest, AnchorsRelativeFilesToTheGivenFolder)
{
    struct Case {
        std::string given;
        std::string anchored;
        // Differs from anchored in the row for - alone: outPath keeps it as it is, while the other
        // two treat it as a plain file name.
        std::string anchoredOut;
    };
    const fs::path folder = fs::temp_directory_path() / "runs";
    const std::string elsewhere = (fs::temp_directory_path() / "run.csv").string();
    // A relative name is joined to the folder as it stands, so ../run.csv keeps its dots. An
    // absolute one stays, and an empty one stays empty, since joining it would turn an option not
    // given into the folder itself.
    const Case cases[] = {
        {"run.csv", (folder / "run.csv").string(), (folder / "run.csv").string()},
        {"sub/run.csv", (folder / "sub/run.csv").string(), (folder / "sub/run.csv").string()},
        {"../run.csv", (folder / "../run.csv").string(), (folder / "../run.csv").string()},
        {elsewhere, elsewhere, elsewhere},
        {"-", (folder / "-").string(), "-"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        HeadlessOptions options;
        options.outPath = options.savePath = options.checkpointPath = c.given;
        // Set to a relative name to show that anchorFilesIn leaves the file to load alone.
        options.loadPath = "kept.pop";
        options.anchorFilesIn(folder);
        EXPECT_EQ(options.outPath, c.anchoredOut) << c.given;
        EXPECT_EQ(options.savePath, c.anchored) << c.given;
        EXPECT_EQ(options.checkpointPath, c.anchored) << c.given;
        EXPECT_EQ(options.loadPath, "kept.pop");
    }
}

} // namespace

TEST(HeadlessOptionsTest, TakesThePopulationFilesAndCheckpointOptions)
{
    HeadlessOptions options;
    ASSERT_EQ(options.parse({"--save", "end.pop", "--checkpoint=cp.pop", "--checkpoint-every", "25"}), "");
    EXPECT_EQ(options.savePath, "end.pop");
    EXPECT_EQ(options.checkpointPath, "cp.pop");
    EXPECT_EQ(options.checkpointEvery, 25);
    // Stays empty without --load.
    EXPECT_FALSE(options.loaded);

    HeadlessOptions defaults;
    ASSERT_EQ(defaults.parse({"--checkpoint", "cp.pop"}), "");
    EXPECT_EQ(defaults.checkpointEvery, 1);
}

TEST(HeadlessOptionsTest, ALoadedRunsValuesStandInForTheDefaults)
{
    SavedRunFile file;
    HeadlessOptions options;
    ASSERT_EQ(options.parse({"--load", file.path}), "");
    ASSERT_TRUE(options.loaded);
    EXPECT_EQ(options.loaded->generation, 4);
    EXPECT_EQ(options.loaded->networks.size(), 3u);
    const EvolutionParameters& p = options.parameters;
    EXPECT_EQ(p.generationTime, 4e-07f);
    EXPECT_EQ(p.itemCount, 9);
    EXPECT_EQ(p.populationSize, 3);
    EXPECT_EQ(p.eliteCount, 2);
    // The file names the selector in words; tournament becomes 1.
    EXPECT_EQ(p.selectorType, 1);
    EXPECT_EQ(p.crossoverRate, 0.5f);
    EXPECT_EQ(p.mutationRate, 0.25f);
    EXPECT_EQ(p.mutationMagnitude, 2.0f);
    EXPECT_EQ(p.hiddenNeuronCount, 1);
    EXPECT_EQ(p.weightRange, 3.0f);

    HeadlessOptions overridden;
    // Options on the command line win over the loaded file wherever they stand: --items comes
    // before --load and --selector after it. --hidden 1 is allowed because it agrees with the
    // saved networks. What the line leaves out, such as the generation time, still comes from the
    // file.
    ASSERT_EQ(overridden.parse({"--items", "5", "--load", file.path, "--selector", "roulette", "--hidden", "1"}), "");
    EXPECT_EQ(overridden.parameters.itemCount, 5);
    EXPECT_EQ(overridden.parameters.selectorType, 0);
    EXPECT_EQ(overridden.parameters.generationTime, 4e-07f);
    EXPECT_EQ(overridden.parameters.populationSize, 3);

    // The saved elite of 2 is kept whole by a population of 1.
    HeadlessOptions fewer;
    ASSERT_EQ(fewer.parse({"--load", file.path, "--population", "1"}), "");
    EXPECT_EQ(fewer.parameters.populationSize, 1);
    EXPECT_EQ(fewer.parameters.eliteCount, 2);
}

// The rules velmora's command line follows too: velmora --seed 1 --seed 2
// is refused, and so is the same line here.
TEST(HeadlessOptionsTest, ReadsTheCommandLineByTheRulesOfBothPrograms)
{
    // The whole message is compared. --items 5 and --items=7 are two spellings of one option and
    // so count as given twice, even with different values. --check changes nothing about these
    // rules: it does not excuse the repeated --seed.
    const struct {
        Arguments arguments;
        std::string expected;
    } cases[] = {
        {{"--seed", "1", "--seed", "2", "--check"}, "velmora-headless: --seed is given twice"},
        {{"--items", "5", "--items=7"}, "velmora-headless: --items is given twice"},
        {{"--populaton", "5"}, "velmora-headless: unknown option '--populaton' (did you mean --population?)"},
        {{"--check=yes"}, "velmora-headless: --check takes no value"},
        {{"--items=7", "--selector=tournament", "--check"}, ""},
    };
    for (const auto& c : cases) {
        HeadlessOptions options;
        EXPECT_EQ(options.parse(c.arguments), c.expected) << c.arguments.front();
    }
}

TEST(HeadlessOptionsTest, RefusesPopulationOptionsThatCannotWorkWithOneLine)
{
    SavedRunFile file;
    const std::string missing = file.path + ".missing";
    // The first two rows show both sides of one rule: --checkpoint-every needs a number from 1
    // upwards and a --checkpoint to go with it. In the last row the file itself can be read, but
    // its networks have 1 hidden neuron and cannot go into a run that asks for 2.
    const struct {
        Arguments arguments;
        std::string expected;
    } cases[] = {
        {{"--checkpoint-every", "0", "--checkpoint", "cp.pop"},
         "velmora-headless: invalid value '0' for --checkpoint-every (expected a whole number from 1 to 1000000)"},
        {{"--checkpoint-every", "5"}, "velmora-headless: --checkpoint-every needs --checkpoint FILE"},
        {{"--save", ""}, "velmora-headless: invalid value '' for --save (expected a file name)"},
        {{"--load", missing}, "velmora-headless: " + missing + ": cannot open it: No such file or directory"},
        {{"--load", file.path, "--hidden", "2"},
         "velmora-headless: --hidden 2 conflicts with the networks in " + file.path + ", which have 1 hidden neurons"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // A fresh object for each row, so that nothing taken from one command line carries over to
        // the next.
        HeadlessOptions options;
        EXPECT_EQ(options.parse(c.arguments), c.expected);
    }
}
