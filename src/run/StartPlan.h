#pragma once

#include <string>

#include "evolution/EvolutionParameters.h"

namespace modules {

class SavedPopulation;

// What Start will do with the panel as it stands, and how a run that began
// is described in the log.
class StartPlan {
public:
    // One line for the parameter window. `loaded` is the population Start
    // goes on from, if any, read from the file `loadedName`.
    static std::string describe(const SavedPopulation* loaded, const std::string& loadedName,
                                const EvolutionParameters& boxes);
    // Whether Start can go on from `loaded` with the boxes' values.
    static bool startable(const SavedPopulation* loaded, const EvolutionParameters& boxes);
    // The ten values as velmora-headless takes them on its command line, so
    // that a run can be repeated there.
    static std::string valueOptions(const EvolutionParameters& values);
};

} // namespace modules
