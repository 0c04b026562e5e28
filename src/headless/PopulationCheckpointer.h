#pragma once

#include <ostream>
#include <string>

#include "files/PopulationRecorder.h"

namespace modules {

// Saves the run's population to one file, over the previous checkpoint,
// after each generation whose number is a multiple of `every`. A save that
// fails is told in one line and the run goes on.
class PopulationCheckpointer : public PopulationRecorder {
public:
    PopulationCheckpointer(const EvolutionParameters& parameters, std::string path, int every, std::ostream& errors);

    void generationEnded(const World& world) override;

private:
    std::string path;
    int every;
    std::ostream& errors;
};

} // namespace modules
