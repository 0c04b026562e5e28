#include "platform/RandomState.h"

namespace modules {

// The Microsoft C library keeps rand()'s state per thread, out of reach of
// the program, so a saved run goes on with a fresh seed here.

bool RandomState::capture(std::string&, std::vector<unsigned char>&, std::string& problem)
{
    problem = "this system's random generator cannot be saved";
    return false;
}

bool RandomState::canRestore(const std::string&, const std::vector<unsigned char>&, std::string& problem)
{
    problem = "this system's random generator cannot be restored";
    return false;
}

bool RandomState::restore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem)
{
    return canRestore(kind, bytes, problem);
}

} // namespace modules
