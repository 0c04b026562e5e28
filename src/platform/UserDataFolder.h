#pragma once

#include <string>

namespace modules {

// Where the program keeps what the user asks it to save.
class UserDataFolder {
public:
    // The folder, which may not exist yet; empty, with the reason in
    // `problem`, when the environment names none.
    static std::string path(std::string& problem);
};

} // namespace modules
