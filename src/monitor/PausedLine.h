#pragma once

#include <string>

namespace modules {

// Where a paused run stands in its generation: "Paused at 12.4 of 20.0 s
// (step 372)".
class PausedLine {
public:
    // `elapsed` is the generation's clock, `steps` the world steps the
    // generation has taken.
    static std::string text(double elapsed, double generationTime, long steps);
};

} // namespace modules
