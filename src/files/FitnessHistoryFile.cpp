/*
 * Turns the history behind the fitness graph into CSV and puts it on disk. write() produces the
 * text for a stream, save() runs it between an AtomicFile's open and commit, and
 * saveInDataFolder() chooses folder and name, then turns the outcome into lines for the user.
 */
#include "files/FitnessHistoryFile.h"

#include <cstdio>
#include <filesystem>

#include "evolution/FitnessColumns.h"
#include "files/AtomicFile.h"
#include "files/DatedName.h"
#include "monitor/FitnessHistory.h"
#include "platform/UserDataFolder.h"

namespace modules {

const std::string FitnessHistoryFile::HEADER = FitnessColumns::header(
    {FitnessColumns::GENERATION, FitnessColumns::BEST, FitnessColumns::MEAN, FitnessColumns::MEDIAN, "generations"});

void FitnessHistoryFile::write(const FitnessHistory& history, std::ostream& out)
{
    out << HEADER << '\n';
    for (const FitnessHistory::Column& column : history.columns()) {
        // The batch program's precision, so that a row of one generation
        // reads as the batch program's row of it.
        char row[160];
        // The longest row fits: two longs of up to 20 characters, three numbers of up to 13
        // (-1.23457e-308), four commas, newline and terminator make 85 of the 160.
        std::snprintf(row, sizeof row, "%ld,%.6g,%.6g,%.6g,%ld\n", column.firstGeneration, column.best, column.mean(),
                      column.median(), column.generationCount);
        out << row;
    }
}

std::string FitnessHistoryFile::save(const FitnessHistory& history, const std::string& path)
{
    AtomicFile file(path);
    const std::string problem = file.open();
    if (!problem.empty())
        return problem;
    write(history, file.stream());
    // A failed write shows up here, since commit() checks the stream; without this call the target
    // would stay unchanged.
    return file.commit();
}

std::vector<std::string> FitnessHistoryFile::saveInDataFolder(const FitnessHistory& history, std::time_t now)
{
    // Checked first, so that no folder or empty file is created for a run without a finished
    // generation.
    if (history.generationCount() == 0)
        return {"No generation has finished yet: there is no fitness history to save."};
    const std::string whatToDo = "Make the data folder writable, with room on its disk, then save again.";
    std::string problem;
    const std::string folder = UserDataFolder::create(problem);
    if (folder.empty())
        return {"Fitness history not saved: " + problem, whatToDo};
    const std::string name = DatedName::make("fitness", history.lastGeneration(), "csv", now);
    const std::string path = (std::filesystem::path(folder) / name).string();
    problem = save(history, path);
    if (!problem.empty())
        return {"Fitness history not saved in " + path + ": " + problem, whatToDo};
    // Two lines, so that the file's name is not cut off at the log's edge.
    return {"Fitness history saved in " + folder, "as " + name};
}

} // namespace modules
