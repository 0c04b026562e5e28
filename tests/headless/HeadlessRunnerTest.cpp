/*
 * Runs whole evolutions through HeadlessRunner, either by run with parsed options or by main with
 * raw arguments, and judges them by exit status, error text, CSV and population files. Small
 * helpers split the CSV into rows and columns and drop the timing columns, since those differ
 * between equal runs. Tests that write files put them in a TemporaryFolder, which is deleted when
 * the test ends. Several tests chain runs, so that a population file written by one run is loaded
 * by the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "media/MediaLocator.h"
#include "evolution/PopulationFile.h"
#include "headless/GenerationStatistics.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessRunner.h"

namespace fs = std::filesystem;
using modules::HeadlessOptions;
using modules::HeadlessRunner;

namespace {

// Small enough to run in a moment, busy enough that cars collect items.
const std::vector<std::string> SMALL_RUN = {"--population",      "8", "--items",       "400",
                                            "--generation-time", "3", "--generations", "3"};

std::vector<std::string> withSeed(const char* seed)
{
    std::vector<std::string> arguments = SMALL_RUN;
    arguments.insert(arguments.end(), {"--seed", seed});
    return arguments;
}

// What a finished run wrote on its errors before its closing line.
std::string beforeClosingLine(const std::string& errors)
{
    // The match begins at the newline that ends the line before, and the cut keeps that newline:
    // "seed: 11\ndone: ..." gives "seed: 11\n". A closing line with nothing before it would not be
    // found.
    const size_t closing = errors.rfind("\ndone: ");
    EXPECT_NE(closing, std::string::npos) << errors;
    return closing == std::string::npos ? errors : errors.substr(0, closing + 1);
}

// Goes through run rather than main, so no output file is involved. Failures are expectations, not
// assertions, because the function returns a value; the caller then gets whatever text was
// written.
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

// Splits at each comma and knows no quoting. A comma at the end adds no empty field, so rows from
// withoutTiming, which end in one, can be split again.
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
        // Each row needs at least two columns, since the size is unsigned and would wrap below
        // zero. Eight columns leave the first six.
        columns.resize(columns.size() - 2);
        for (const std::string& column : columns)
            result += column + ",";
        result += "\n";
    }
    return result;
}

// Adds up the sixth column, a generation's total, over all generations. Row 0 is the header, whose
// text std::stod would throw on. Tests use the sum to make sure that a comparison is about a run
// in which something happened.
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
    // The header and SMALL_RUN's three generations. This is an assertion because the rows are
    // indexed below.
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
        // The total is the mean times the 8 cars. For a whole total the mean has at most three
        // decimals, such as 99 / 8 = 12.375, so short printed numbers still multiply back exactly.
        EXPECT_DOUBLE_EQ(std::stod(columns[5]), mean * 8);
    }
}

TEST(HeadlessRunnerTest, AGenerationTimeOfZeroEndsAGenerationEveryStep)
{
    const std::vector<std::string> rows =
        lines(runToCsv({"--generation-time", "0", "--generations", "5", "--population", "3", "--seed", "1"}));
    // The header and five rows: a zero time must neither skip generations nor keep the first one
    // going forever.
    EXPECT_EQ(rows.size(), 6u);
}

// The process id in the name keeps test programs running side by side apart. Within one process
// every instance has the same path, so two must not be alive at once: the first to go would delete
// the other's files.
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
    EXPECT_EQ(beforeClosingLine(errors.str()), "seed: 11\n");
    // With --out the stream handed to main stays empty, so the CSV is written to one place.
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

    // The folder "missing" is not created, so opening the file fails whatever rights the user has.
    EXPECT_EQ(runner.main({"--seed", "1", "--out", (folder.path / "missing" / "run.csv").string()}, output), 1);
    const std::vector<std::string> reported = lines(errors.str());
    // The seed and the error, and no closing line after them.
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
    EXPECT_NE(errors.str().find("generation 3/3"), std::string::npos) << errors.str();
    // The bar is drawn in square brackets, so a bracket in the CSV would mean that progress had
    // leaked into it.
    EXPECT_EQ(csv.str().find('['), std::string::npos);
}

// A file that cannot be opened gives an empty string, which lets runMain return normally for runs
// that fail before writing a CSV.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct MainResult {
    int status;
    std::string errors;
    std::string csv;
};

// Runs the whole program with SMALL_RUN's values and the CSV in `csv`.
MainResult runMain(std::vector<std::string> arguments, const fs::path& csv)
{
    // Callers must not pass --out themselves, as an option is given once.
    arguments.insert(arguments.end(), {"--out", csv.string()});
    std::ostringstream errors;
    std::ostringstream output;
    HeadlessRunner runner(errors, false);
    const int status = runner.main(arguments, output);
    // The status is returned unchecked, so failing runs can be tested too. The runner still exists
    // while the file is read, so main must have written out the whole CSV before it returns.
    return {status, errors.str(), fileText(csv)};
}

// Relies on SMALL_RUN holding --generations with a value after it, as that value is overwritten in
// place.
std::vector<std::string> smallRun(const char* seed, const char* generations)
{
    std::vector<std::string> arguments = withSeed(seed);
    // An option is given once: the small run's own count gives way.
    const auto option = std::find(arguments.begin(), arguments.end(), "--generations");
    *(option + 1) = generations;
    return arguments;
}

// Rows from `first` on, timing aside.
std::vector<std::string> rowsFrom(const std::string& csv, int first)
{
    std::vector<std::string> rows;
    for (const std::string& row : lines(withoutTiming(csv))) {
        // The header test has to come first: std::stoi would throw on the header's text. Searching
        // backwards from position 0 matches at the start of the row alone.
        if (row.rfind("generation", 0) != 0 && std::stoi(fields(row)[0]) >= first)
            rows.push_back(row);
    }
    return rows;
}

// One run of 20 generations is the reference. A second run with the same seed stops after 10,
// leaving a save and a checkpoint, and a run resumed from either must repeat the reference's
// remaining rows.
TEST(HeadlessRunnerTest, ARunGoesOnFromItsCheckpointOrSaveExactlyAsItWouldHaveGoneOn)
{
    TemporaryFolder folder;
    const fs::path checkpoint = folder.path / "checkpoint.pop";
    const fs::path saved = folder.path / "saved.pop";
    const MainResult whole = runMain(smallRun("21", "20"), folder.path / "whole.csv");
    ASSERT_EQ(whole.status, 0) << whole.errors;
    std::vector<std::string> firstHalf = smallRun("21", "10");
    firstHalf.insert(firstHalf.end(),
                     {"--checkpoint", checkpoint.string(), "--checkpoint-every", "4", "--save", saved.string()});
    const MainResult first = runMain(firstHalf, folder.path / "first.csv");
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_GT(totalItems(whole.csv), 0);
    std::vector<std::string> wholeRows = rowsFrom(whole.csv, 1);
    ASSERT_EQ(wholeRows.size(), 20u);
    // Cut to the first ten rows, since the run that writes the files must itself match the
    // reference before resuming from them means anything.
    wholeRows.resize(10);
    EXPECT_EQ(rowsFrom(first.csv, 1), wholeRows);

    // The checkpoint holds generation 8, the last multiple of 4; the save 10.
    const struct {
        const fs::path& file;
        const char* generations;
        int firstRow;
    } resumptions[] = {{saved, "10", 11}, {checkpoint, "12", 9}};
    for (const auto& resumption : resumptions) {
        SCOPED_TRACE(resumption.file.filename().string());
        const MainResult resumed = runMain(
            {"--load", resumption.file.string(), "--generations", resumption.generations}, folder.path / "resumed.csv");
        ASSERT_EQ(resumed.status, 0) << resumed.errors;
        // No --seed is passed, so the random state comes from the file and this line stands where
        // the seed line otherwise would.
        EXPECT_EQ(beforeClosingLine(resumed.errors), "random state: continued from " + resumption.file.string() + "\n");
        EXPECT_EQ(fields(rowsFrom(resumed.csv, 1).front())[0], std::to_string(resumption.firstRow));
        // Both resumptions write to the same CSV, so the second must replace the first one's rows
        // for this to match.
        EXPECT_EQ(rowsFrom(resumed.csv, 1), rowsFrom(whole.csv, resumption.firstRow));
    }
}

// Any number of threads gives one thread's run: the same rows, timing aside,
// and the same saved population, byte for byte. The run is crowded enough
// for many items to be collected, and long enough that several of its steps
// go to the worker threads whichever way measuring decides.
TEST(HeadlessRunnerTest, EveryThreadCountGivesTheSameRunAndPopulation)
{
    TemporaryFolder folder;
    // Returns the CSV and hands the saved population back through the reference. The thread count
    // is part of both file names, so each run leaves its own files.
    auto runWith = [&](const std::string& threads, std::string& population) {
        const fs::path saved = folder.path / ("saved-" + threads + ".pop");
        const MainResult run = runMain({"--seed", "5", "--population", "60", "--items", "300", "--generation-time", "4",
                                        "--generations", "3", "--threads", threads, "--save", saved.string()},
                                       folder.path / ("run-" + threads + ".csv"));
        EXPECT_EQ(run.status, 0) << run.errors;
        // Binary mode keeps the bytes as they are on disk, with no line ending translated.
        std::ifstream in(saved, std::ios::binary);
        population.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return run.csv;
    };
    std::string expectedPopulation;
    const std::string expected = runWith("1", expectedPopulation);
    // Without items or with an empty population the comparisons below would pass and prove little.
    ASSERT_GT(totalItems(expected), 100) << expected;
    ASSERT_FALSE(expectedPopulation.empty());
    for (const char* threads : {"2", "3", "8"}) {
        SCOPED_TRACE(threads);
        std::string population;
        // This call also fills population, so it has to stand before the comparison of the
        // populations.
        EXPECT_EQ(withoutTiming(runWith(threads, population)), withoutTiming(expected));
        EXPECT_EQ(population, expectedPopulation);
    }
}

TEST(HeadlessRunnerTest, TheSavedPopulationIsTheLastGenerationWithItsFitness)
{
    TemporaryFolder folder;
    const fs::path saved = folder.path / "saved.pop";
    std::vector<std::string> arguments = smallRun("4", "3");
    arguments.insert(arguments.end(), {"--save", saved.string()});
    const MainResult run = runMain(arguments, folder.path / "run.csv");
    ASSERT_EQ(run.status, 0) << run.errors;

    modules::SavedPopulation population;
    ASSERT_EQ(modules::PopulationFile::readFile(saved.string(), population), "");
    EXPECT_EQ(population.generation, 3);
    EXPECT_EQ(population.parameters.populationSize, 8);
    EXPECT_EQ(population.parameters.itemCount, 400);
    ASSERT_EQ(population.networks.size(), 8u);
    float best = 0;
    for (const modules::NeuralNetwork& network : population.networks)
        best = std::max(best, network.fitness);
    // The cast drops the decimals that std::to_string would print for a float: 12 gives "12" as in
    // the CSV, not "12.000000".
    EXPECT_EQ(std::to_string(static_cast<int>(best)), fields(lines(run.csv).back())[1]);

    // Going on with more cars breeds them from the saved ones.
    const MainResult bigger =
        runMain({"--load", saved.string(), "--population", "12", "--generations", "1", "--seed", "9"},
                folder.path / "bigger.csv");
    ASSERT_EQ(bigger.status, 0) << bigger.errors;
    // The seed line in place of the "continued from" line shows that this run starts from the
    // given seed, not from the file's random state.
    EXPECT_EQ(beforeClosingLine(bigger.errors), "seed: 9\n");
    const std::vector<std::string> row = fields(lines(bigger.csv).back());
    // Numbering goes on from the saved generation 3.
    EXPECT_EQ(row[0], "4");
    // The mean is printed with six digits.
    EXPECT_NEAR(std::stod(row[5]), std::stod(row[2]) * 12, 1e-3);
}

TEST(HeadlessRunnerTest, AFileWithoutRandomStateGoesOnFromTheClockAndSaysSo)
{
    TemporaryFolder folder;
    const fs::path saved = folder.path / "saved.pop";
    std::vector<std::string> arguments = smallRun("4", "1");
    arguments.insert(arguments.end(), {"--save", saved.string()});
    ASSERT_EQ(runMain(arguments, folder.path / "run.csv").status, 0);
    std::string text = fileText(saved);
    const size_t random = text.find("\nrandom ");
    ASSERT_NE(random, std::string::npos);
    // Erases from the newline before the entry up to, but not including, the one that ends it, so
    // the neighbouring lines stay separated by one newline: "a\nrandom 5\nb" becomes "a\nb".
    text.erase(random, text.find('\n', random + 1) - random);
    // The unnamed stream is closed at the end of this statement, so the file is complete when the
    // next run loads it.
    std::ofstream(saved) << text;

    const MainResult resumed = runMain({"--load", saved.string(), "--generations", "1"}, folder.path / "resumed.csv");
    ASSERT_EQ(resumed.status, 0) << resumed.errors;
    // A seed taken from the clock cannot be foretold, so just the start of the line is compared.
    EXPECT_EQ(resumed.errors.rfind("seed: ", 0), 0u) << resumed.errors;
    EXPECT_NE(
        resumed.errors.find(saved.string() + " cannot go on exactly as it would have: it holds no random state)\n"),
        std::string::npos)
        << resumed.errors;
    EXPECT_EQ(fields(lines(resumed.csv).back())[0], "2");
}

TEST(HeadlessRunnerTest, ACheckpointThatCannotBeWrittenIsToldAndTheRunGoesOn)
{
    TemporaryFolder folder;
    const fs::path checkpoint = folder.path / "missing" / "checkpoint.pop";
    std::vector<std::string> arguments = smallRun("4", "3");
    // With three generations and a checkpoint every 2, one checkpoint falls due, at generation 2.
    // That gives one report after the seed line.
    arguments.insert(arguments.end(), {"--checkpoint", checkpoint.string(), "--checkpoint-every", "2"});
    const MainResult run = runMain(arguments, folder.path / "run.csv");
    // A failed checkpoint changes neither the exit status nor the CSV, which still has its header
    // and three rows.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(lines(run.csv).size(), 4u);
    const std::vector<std::string> reported = lines(beforeClosingLine(run.errors));
    ASSERT_EQ(reported.size(), 2u) << run.errors;
    EXPECT_EQ(reported[1].rfind(
                  "velmora-headless: checkpoint of generation 2 not written to " + checkpoint.string() + ": ", 0),
              0u)
        << reported[1];
    EXPECT_NE(reported[1].find("; the run goes on"), std::string::npos);
}

TEST(HeadlessRunnerTest, ASaveThatCannotBeWrittenFailsBeforeTheRunAndLeavesNoCsv)
{
    TemporaryFolder folder;
    std::vector<std::string> arguments = smallRun("4", "3");
    arguments.insert(arguments.end(), {"--save", (folder.path / "missing" / "saved.pop").string()});
    const MainResult run = runMain(arguments, folder.path / "run.csv");
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> reported = lines(run.errors);
    ASSERT_EQ(reported.size(), 2u) << run.errors;
    EXPECT_EQ(
        reported[1].rfind("velmora-headless: cannot write " + (folder.path / "missing" / "saved.pop").string(), 0), 0u);
    // Needs its own check, because runMain returns the same empty text for a CSV that does not
    // exist and for an empty one.
    EXPECT_FALSE(fs::exists(folder.path / "run.csv"));
}

// The engine works from the folder that holds the media; files named
// relative to the user's folder must still land there.
TEST(HeadlessRunnerTest, RelativeFileNamesAreTakenFromTheFolderTheRunStartsIn)
{
    TemporaryFolder folder;
    const fs::path startedIn = fs::current_path();
    // The working directory belongs to the whole process, so it is put back on both ways out:
    // before the skip, which leaves the function, and before the checks after the run.
    fs::current_path(folder.path);
    // Asked after the move, because the question is whether the media can still be found from the
    // new folder.
    if (modules::findMediaRoot(modules::mediaRootCandidates()).empty()) {
        fs::current_path(startedIn);
        GTEST_SKIP() << "the media folder is found only from the working directory here";
    }
    std::vector<std::string> arguments = smallRun("4", "2");
    // The names are relative on purpose, which is why runMain, with its full --out path, is not
    // used. No --checkpoint-every is given, yet two generations must leave a checkpoint.
    arguments.insert(arguments.end(), {"--out", "run.csv", "--save", "end.pop", "--checkpoint", "step.pop"});
    std::ostringstream errors;
    std::ostringstream output;
    const int status = HeadlessRunner(errors, false).main(arguments, output);
    fs::current_path(startedIn);
    EXPECT_EQ(status, 0) << errors.str();
    EXPECT_EQ(lines(fileText(folder.path / "run.csv")).size(), 3u);
    EXPECT_TRUE(fs::exists(folder.path / "end.pop"));
    EXPECT_TRUE(fs::exists(folder.path / "step.pop"));
    EXPECT_FALSE(fs::exists(startedIn / "run.csv"));
}

} // namespace
