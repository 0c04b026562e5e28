#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace modules {

// The population files in a folder, for the user to choose one from.
class PopulationList {
public:
    struct Entry {
        std::string path;
        std::string name;
        // As the file's header says; its networks are read only on loading.
        long generation;
        std::time_t modified;
    };

    // Files that begin as population files do, newest first (by name where
    // two were written at the same moment). An unreadable folder gives none.
    static std::vector<Entry> scan(const std::string& folder);
    // One line of the list: the name, the generation and the date.
    static std::string describe(const Entry& entry);
};

} // namespace modules
