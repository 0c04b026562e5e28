/*
 * Checks the table of a run's fitness and how it reaches the disk. write turns a FitnessHistory
 * into comma-separated rows, save puts that text into a named file and returns an empty text or
 * the reason it failed, and saveInDataFolder picks a name in the data folder and returns the lines
 * to show the user. The fixture points the data folder into a temporary one through environment
 * variables, which must be set before a test saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "files/FitnessHistoryFile.h"
#include "monitor/FitnessHistory.h"
#include "support/ScopedEnvironment.h"

namespace fs = std::filesystem;
using modules::FitnessHistory;
using modules::FitnessHistoryFile;
using modules::FitnessSummary;

namespace {

FitnessSummary summary(double best, double mean, double median)
{
    FitnessSummary generation;
    generation.best = best;
    generation.mean = mean;
    generation.median = median;
    return generation;
}

std::string csv(const FitnessHistory& history)
{
    std::ostringstream out;
    FitnessHistoryFile::write(history, out);
    return out.str();
}

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FitnessHistoryFile, WritesWhatTheGraphShowsUnderTheBatchProgramsColumnNames)
{
    EXPECT_EQ(FitnessHistoryFile::HEADER, "generation,best,mean,median,generations");
    // Room for two rows, so the third generation added below forces a merge.
    FitnessHistory history(2);
    // Generations count on from 5, which is why the first row starts with 5.
    history.clear(5);
    EXPECT_EQ(csv(history), FitnessHistoryFile::HEADER + "\n");
    history.add(summary(3, 1.5, 1));
    history.add(summary(2.25, 1.25, 0));
    // The batch program's precision: six significant digits.
    EXPECT_EQ(csv(history), FitnessHistoryFile::HEADER + "\n"
                                                         "5,3,1.5,1,1\n"
                                                         "6,2.25,1.25,0,1\n");
    // A full graph merges neighbours: a row then sums up two generations.
    history.add(summary(7.1234567, 4, 2));
    // The first two generations share a row: best is the larger, 3; mean is (1.5 + 1.25) / 2 =
    // 1.375; median is (1 + 0) / 2 = 0.5; the last column counts 2. The next row starts at 5 + 2 =
    // 7, and 7.1234567 is rounded to 7.12346.
    EXPECT_EQ(csv(history), FitnessHistoryFile::HEADER + "\n"
                                                         "5,3,1.375,0.5,2\n"
                                                         "7,7.12346,4,2,1\n");
}

class FitnessHistoryFileTest : public ::testing::Test {
protected:
    fs::path dataHome = fs::temp_directory_path() / ("velmora-fitness-" + std::to_string(getpid()));
    fs::path dataFolder = dataHome / "velmora";
    // Both variables are set, so that whichever one the system's data folder comes from leads into
    // dataHome. They use dataHome and so must be declared after it.
    ScopedEnvironment xdgDataHome{"XDG_DATA_HOME", dataHome.string().c_str()};
    ScopedEnvironment localAppData{"LOCALAPPDATA", dataHome.string().c_str()};
    FitnessHistory history{8};

    // Two generations, which come back as generation-2 in the saved file's name. The data folder
    // is not made here, so a save has to make it.
    void SetUp() override
    {
        history.add(summary(4, 2, 1));
        history.add(summary(6, 3, 2));
    }
    void TearDown() override { fs::remove_all(dataHome); }

    std::vector<fs::path> files() const
    {
        std::vector<fs::path> found;
        // A directory_iterator throws on a missing folder, and here a missing folder simply means
        // no files.
        if (fs::exists(dataFolder)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(dataFolder))
                found.push_back(entry.path());
        }
        return found;
    }
};

TEST_F(FitnessHistoryFileTest, SavesIntoTheDataFolderAndSaysWhere)
{
    const std::vector<std::string> said = FitnessHistoryFile::saveInDataFolder(history, 0);
    const std::vector<fs::path> saved = files();
    ASSERT_EQ(saved.size(), 1u);
    const std::string name = saved.front().filename().string();
    EXPECT_EQ(name.rfind("fitness-", 0), 0u) << name;
    EXPECT_NE(name.find("-generation-2.csv"), std::string::npos) << name;
    EXPECT_EQ(said, (std::vector<std::string>{"Fitness history saved in " + dataFolder.string(), "as " + name}));
    EXPECT_EQ(contents(saved.front()), csv(history));
}

TEST_F(FitnessHistoryFileTest, SavesNothingBeforeAGenerationHasFinished)
{
    history.clear();
    EXPECT_EQ(FitnessHistoryFile::saveInDataFolder(history, 0),
              std::vector<std::string>{"No generation has finished yet: there is no fitness history to save."});
    EXPECT_TRUE(files().empty());
}

// Written whole or not at all: a target that cannot be replaced keeps what
// it was, leaves nothing beside it, and the user is told why and what to do.
TEST_F(FitnessHistoryFileTest, AFailedSaveLeavesNoFileAndSaysWhatToDo)
{
    fs::create_directories(dataFolder);
    const fs::path target = dataFolder / "history.csv";
    fs::create_directory(target);
    EXPECT_EQ(FitnessHistoryFile::save(history, target.string()), "it is a folder");
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(files(), std::vector<fs::path>{target});

    fs::remove(target);
    // Longer than the new text, so that a write that did not shorten the file would leave dashes
    // at its end.
    std::ofstream(target) << "an older history, longer than the new one " << std::string(4096, '-');
    ASSERT_EQ(FitnessHistoryFile::save(history, target.string()), "");
    EXPECT_EQ(contents(target), csv(history));
    EXPECT_EQ(files(), std::vector<fs::path>{target});

    // A data folder that is a file cannot be made.
    fs::remove_all(dataFolder);
    std::ofstream(dataFolder.string()) << "in the way";
    const std::vector<std::string> said = FitnessHistoryFile::saveInDataFolder(history, 0);
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0].rfind("Fitness history not saved", 0), 0u) << said[0];
    EXPECT_EQ(said[1], "Make the data folder writable, with room on its disk, then save again.");
    fs::remove(dataFolder);
}

} // namespace
