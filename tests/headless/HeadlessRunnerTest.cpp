#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "headless/GenerationStatistics.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessRunner.h"

namespace fs = std::filesystem;
using modules::HeadlessOptions;
using modules::HeadlessRunner;

namespace {

// Small enough to run in a moment, busy enough that cars collect items.
const std::vector<std::string> SMALL_RUN = {"--population", "8", "--items", "400", "--generation-time", "3",
                                            "--generations", "3"};

std::vector<std::string> withSeed(const char* seed)
{
    std::vector<std::string> arguments = SMALL_RUN;
    arguments.insert(arguments.end(), {"--seed", seed});
    return arguments;
}

std::string runToCsv(const std::vector<std::string>& arguments)
{
    HeadlessOptions options;
    EXPECT_EQ(options.parse(arguments), "");
    std::ostringstream errors;
    std::ostringstream csv;
    HeadlessRunner runner(errors, false);
    EXPECT_TRUE(runner.run(options, csv)) << errors.str();
    return csv.str();
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');)
        result.push_back(field);
    return result;
}

// Seconds and steps per second are the last two columns.
std::string withoutTiming(const std::string& csv)
{
    std::string result;
    for (const std::string& line : lines(csv)) {
        std::vector<std::string> columns = fields(line);
        columns.resize(columns.size() - 2);
        for (const std::string& column : columns)
            result += column + ",";
        result += "\n";
    }
    return result;
}

double totalItems(const std::string& csv)
{
    double total = 0;
    const std::vector<std::string> rows = lines(csv);
    for (size_t i = 1; i < rows.size(); ++i)
        total += std::stod(fields(rows[i])[5]);
    return total;
}

TEST(HeadlessRunnerTest, TheSameSeedGivesTheSameCsvApartFromTiming)
{
    const std::string first = runToCsv(withSeed("7"));
    const std::string second = runToCsv(withSeed("7"));
    ASSERT_GT(totalItems(first), 0) << "a run without items would compare nothing\n" << first;
    EXPECT_EQ(withoutTiming(first), withoutTiming(second));
}

TEST(HeadlessRunnerTest, ADifferentSeedGivesADifferentRun)
{
    EXPECT_NE(withoutTiming(runToCsv(withSeed("7"))), withoutTiming(runToCsv(withSeed("8"))));
}

TEST(HeadlessRunnerTest, WritesTheHeaderAndOneNumberedRowPerGeneration)
{
    const std::vector<std::string> rows = lines(runToCsv(withSeed("3")));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], modules::GenerationStatistics::HEADER);
    for (size_t generation = 1; generation < rows.size(); ++generation) {
        const std::vector<std::string> columns = fields(rows[generation]);
        ASSERT_EQ(columns.size(), 8u) << rows[generation];
        EXPECT_EQ(columns[0], std::to_string(generation));
        const double best = std::stod(columns[1]);
        const double mean = std::stod(columns[2]);
        const double median = std::stod(columns[3]);
        const double worst = std::stod(columns[4]);
        EXPECT_LE(worst, median);
        EXPECT_LE(worst, mean);
        EXPECT_LE(median, best);
        EXPECT_LE(mean, best);
        EXPECT_DOUBLE_EQ(std::stod(columns[5]), mean * 8);
    }
}

TEST(HeadlessRunnerTest, AGenerationTimeOfZeroEndsAGenerationEveryStep)
{
    const std::vector<std::string> rows =
        lines(runToCsv({"--generation-time", "0", "--generations", "5", "--population", "3", "--seed", "1"}));
    EXPECT_EQ(rows.size(), 6u);
}

class TemporaryFolder {
public:
    TemporaryFolder() : path(fs::temp_directory_path() / ("velmora-headless-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
    }
    ~TemporaryFolder() { fs::remove_all(path); }
    fs::path path;
};

TEST(HeadlessRunnerTest, MainWritesTheCsvToTheOutFileAndTheSeedToStandardError)
{
    TemporaryFolder folder;
    const fs::path file = folder.path / "run.csv";
    std::vector<std::string> arguments = withSeed("11");
    arguments.insert(arguments.end(), {"--out", file.string()});
    std::ostringstream errors;
    std::ostringstream output;
    HeadlessRunner runner(errors, false);

    ASSERT_EQ(runner.main(arguments, output), 0) << errors.str();
    EXPECT_EQ(errors.str(), "seed: 11\n");
    EXPECT_TRUE(output.str().empty());
    std::ifstream in(file);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(lines(written.str()).size(), 4u);
}

TEST(HeadlessRunnerTest, AnOutFileThatCannotBeWrittenFailsWithOneLine)
{
    TemporaryFolder folder;
    std::ostringstream errors;
    std::ostringstream output;
    HeadlessRunner runner(errors, false);

    EXPECT_EQ(runner.main({"--seed", "1", "--out", (folder.path / "missing" / "run.csv").string()}, output), 1);
    const std::vector<std::string> reported = lines(errors.str());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[0], "seed: 1");
    EXPECT_NE(reported[1].find("cannot write"), std::string::npos) << reported[1];
}

TEST(HeadlessRunnerTest, TheProgressBarGoesToStandardErrorOnlyWhenAsked)
{
    HeadlessOptions options;
    ASSERT_EQ(options.parse(withSeed("5")), "");
    std::ostringstream errors;
    std::ostringstream csv;
    HeadlessRunner runner(errors, true);
    ASSERT_TRUE(runner.run(options, csv));
    EXPECT_NE(errors.str().find("generation 3 of 3"), std::string::npos) << errors.str();
    EXPECT_EQ(csv.str().find('['), std::string::npos);
}

} // namespace
