#pragma once

#include <string>
#include <vector>

namespace modules {

// What happened in the world during its steps, kept as plain values until
// the program takes them (World::takeEvents) where it holds the world, so
// that a step calls nothing above the world, whichever thread takes it.
struct WorldEvents {
    // The steps taken.
    long steps = 0;
    // The cars of a generation went (a generation or the run ended): what
    // outside the world pointed at one must let go of it.
    bool carsGone = false;
    // The lines the run reports as it goes (a generation's end), oldest first.
    std::vector<std::wstring> lines;
};

} // namespace modules
