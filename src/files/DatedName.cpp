/*
 * Joins prefix, local date and generation into a file name; a time that localtime cannot convert
 * gives "undated" in the date's place.
 */
#include "files/DatedName.h"

namespace modules {

std::string DatedName::make(const std::string& prefix, long generation, const std::string& extension, std::time_t when)
{
    char date[32] = "undated";
    if (const std::tm* local = std::localtime(&when))
        std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", local);
    return prefix + "-" + date + "-generation-" + std::to_string(generation) + "." + extension;
}

} // namespace modules
