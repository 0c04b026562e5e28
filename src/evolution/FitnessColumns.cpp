/*
 * Joins column names with commas for a CSV header; no names give an empty line.
 */
#include "evolution/FitnessColumns.h"

namespace modules {

std::string FitnessColumns::header(std::initializer_list<const char*> names)
{
    std::string line;
    for (const char* name : names) {
        if (!line.empty())
            line += ',';
        line += name;
    }
    return line;
}

} // namespace modules
