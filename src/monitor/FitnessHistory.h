#pragma once

#include <cstddef>
#include <vector>

#include "evolution/FitnessSummary.h"

namespace modules {

// The best, mean and median fitness of every finished generation of a run,
// kept in at most `capacity` columns so that memory and drawing stay bounded
// however long the run goes. Until the columns are full each holds one
// generation; then neighbours merge in pairs and every column covers twice as
// many generations as before, so the whole run always stays in view.
class FitnessHistory {
public:
    // Consecutive generations summed up as one.
    struct Column {
        long firstGeneration = 0;
        long generationCount = 0;
        // The best of the generations' best values.
        double best = 0;
        double meanSum = 0;
        double medianSum = 0;

        // The mean of the generations' means.
        double mean() const { return meanSum / generationCount; }
        // The mean of the generations' medians.
        double median() const { return medianSum / generationCount; }
    };

    // At least two columns, so that a pair can always merge.
    explicit FitnessHistory(std::size_t capacity);

    // Generations are numbered in the order they are added, from the number
    // given at the last clear (1 at first).
    void add(const FitnessSummary& generation);
    // Forgets every generation, for a new run whose first one gets this number.
    void clear(long firstGeneration = 1);

    long generationCount() const { return generations; }
    long firstGeneration() const { return first; }
    // The number of the last generation added; one below the first while none is.
    long lastGeneration() const { return first + generations - 1; }
    // How many generations each full column covers; a power of two.
    long generationsPerColumn() const { return span; }
    std::size_t capacity() const { return columnCapacity; }
    const std::vector<Column>& columns() const { return columnList; }
    // Over all columns; 0 when there is none.
    double lowest() const;
    double highest() const;

private:
    void mergePairs();

    std::size_t columnCapacity;
    std::vector<Column> columnList;
    long first = 1;
    long generations = 0;
    long span = 1;
};

} // namespace modules
