#include "platform/OwnDescriptor.h"

namespace modules {

// Windows has no paths for a program's own descriptors; a file named by its
// path is written as any other.
std::unique_ptr<std::streambuf> streamToOwnDescriptor(const std::string&)
{
    return nullptr;
}

} // namespace modules
