#pragma once

#include <string>

namespace modules {

// Where the program keeps what the user asks it to save.
class UserDataFolder {
public:
    // The folder, which may not exist yet; empty, with the reason in
    // `problem`, when the environment names none.
    static std::string path(std::string& problem);
    // The folder, made with any folders missing on the way; empty, with the
    // reason in `problem`, when the environment names none or it cannot be
    // made.
    static std::string create(std::string& problem);
};

} // namespace modules
