#pragma once

#include <string>

#include "files/AtomicFile.h"
#include "evolution/SavedPopulation.h"
#include "world/GenerationObserver.h"

namespace modules {

// Keeps the population of the last generation that ended in the run it
// observes, with the random generator's state at that moment, so that it
// can be saved whenever asked.
class PopulationRecorder : public GenerationObserver {
public:
    // The run's values, written into every saved file.
    explicit PopulationRecorder(const EvolutionParameters& parameters);

    void generationEnded(const World& world) override;
    // Takes `generation` as the last that ended, as a run that goes on from
    // a generation it finished before it was stopped has it.
    void takeUp(const SavedPopulation& generation) { recorded = generation; }

    bool hasGeneration() const { return recorded.generation > 0; }
    const SavedPopulation& last() const { return recorded; }
    // Writes the last generation to `path`, whole or not at all; empty on
    // success, otherwise why not.
    std::string save(const std::string& path, AtomicFile::Targets targets = AtomicFile::Targets::REGULAR_FILES) const;

private:
    SavedPopulation recorded;
};

} // namespace modules
