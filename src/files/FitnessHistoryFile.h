#pragma once

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace modules {

class FitnessHistory;

// What the window's fitness graph shows, as CSV with the batch program's
// column names: one row per column of the graph, which in a long run sums
// up several generations (see FitnessHistory), the number of them last.
class FitnessHistoryFile {
public:
    static const std::string HEADER;

    static void write(const FitnessHistory& history, std::ostream& out);
    // Writes the CSV to `path`, whole or not at all; empty on success,
    // otherwise why not.
    static std::string save(const FitnessHistory& history, const std::string& path);
    // Saves the history into the user's data folder under a dated name, at
    // the time `now`; what the user is told, one or two lines.
    static std::vector<std::string> saveInDataFolder(const FitnessHistory& history, std::time_t now);
};

} // namespace modules
