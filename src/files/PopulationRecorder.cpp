#include "files/PopulationRecorder.h"

#include "files/AtomicFile.h"
#include "evolution/Evolver.h"
#include "evolution/PopulationFile.h"
#include "nn/RandomGenerator.h"
#include "world/World.h"

namespace modules {

PopulationRecorder::PopulationRecorder(const EvolutionParameters& parameters)
{
    recorded.parameters = parameters;
}

void PopulationRecorder::generationEnded(const World& world)
{
    // Assigning over the last copy reuses its storage.
    recorded.networks = world.evolver->population;
    // The counter still holds the generations completed before this one.
    recorded.generation = world.evolver->generation + 1;
    programRandom().capture(recorded.randomStateKind, recorded.randomState);
}

std::string PopulationRecorder::save(const std::string& path, AtomicFile::Targets targets) const
{
    AtomicFile file(path, targets);
    const std::string problem = file.open();
    if (!problem.empty())
        return problem;
    PopulationFile::write(recorded, file.stream());
    return file.commit();
}

} // namespace modules
