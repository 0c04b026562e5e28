#pragma once

#include <string>

namespace modules {

// The seed a run's random generator starts from: typed by the user, or new
// for each run that was given none.
class RunSeed {
public:
    // Digits only, 0 to 4294967295, as the command lines take it; false
    // leaves `seed` untouched.
    static bool read(const std::string& text, unsigned& seed);
    // A seed for a run that was given none.
    static unsigned fresh();
};

} // namespace modules
