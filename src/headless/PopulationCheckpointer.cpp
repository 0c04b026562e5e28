/*
 * Adds a periodic save to the recorder's handling of an ended generation. The base class has to
 * run first, because the generation number tested here is read from what it recorded.
 */
#include "headless/PopulationCheckpointer.h"

namespace modules {

PopulationCheckpointer::PopulationCheckpointer(const EvolutionParameters& parameters, std::string path, int every,
                                               std::ostream& errors)
    : PopulationRecorder(parameters), path(std::move(path)), every(every), errors(errors)
{}

void PopulationCheckpointer::generationEnded(const World& world)
{
    PopulationRecorder::generationEnded(world);
    const int generation = last().generation;
    // With `every` at 5, generations 5 and 10 are saved and 7 is not. `every` must not be 0, which
    // has no remainder.
    if (generation % every != 0)
        return;
    const std::string problem = save(path, AtomicFile::Targets::ANY);
    if (!problem.empty())
        errors << "velmora-headless: checkpoint of generation " << generation << " not written to " << path << ": "
               << problem << "; the run goes on" << std::endl;
}

} // namespace modules
