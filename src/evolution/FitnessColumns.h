#pragma once

#include <initializer_list>
#include <string>

namespace modules {

// The names of the CSV columns in which a run's fitness is written, shared
// by every file that holds it, so that what reads one program's file reads
// the other's.
class FitnessColumns {
public:
    static constexpr const char* GENERATION = "generation";
    static constexpr const char* BEST = "best";
    static constexpr const char* MEAN = "mean";
    static constexpr const char* MEDIAN = "median";
    static constexpr const char* WORST = "worst";
    static constexpr const char* ITEMS_COLLECTED = "items_collected";

    // The names joined by commas, as a CSV header line without its end.
    static std::string header(std::initializer_list<const char*> names);
};

} // namespace modules
