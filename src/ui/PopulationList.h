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
    // One line of the list: the name as shown, the generation and the date.
    static std::string describe(const Entry& entry);
    // A file name in the characters the list's font has, printable ASCII, on
    // one line: a control character as its escape (\n, \t, \r, \xNN), any
    // other character as one '?' (a UTF-8 character, or a byte that is none).
    static std::string shownName(const std::string& name);
};

} // namespace modules
