/*
 * Feeds each generation into the last column until that column covers `span` generations, then
 * opens another. When a new column is due but the list is full, neighbours merge and `span`
 * doubles. Columns hold sums, which are divided only on reading, so merging loses no precision to
 * averaged averages.
 */
#include "monitor/FitnessHistory.h"

#include <algorithm>

namespace modules {

FitnessHistory::FitnessHistory(std::size_t capacity) : columnCapacity(std::max<std::size_t>(capacity, 2))
{
    columnList.reserve(columnCapacity);
}

void FitnessHistory::add(const FitnessSummary& generation)
{
    ++generations;
    if (columnList.empty() || columnList.back().generationCount == span) {
        if (columnList.size() == columnCapacity)
            mergePairs();
    }
    // Asked again because a merge can leave the last column half full: three full columns of 1
    // become counts 2 and 1 with a span of 2, and the new generation joins the latter.
    if (columnList.empty() || columnList.back().generationCount == span) {
        Column column;
        column.firstGeneration = lastGeneration();
        // Starts from a real value, since the default 0 would hide a negative best.
        column.best = generation.best;
        columnList.push_back(column);
    }
    Column& last = columnList.back();
    last.best = std::max(last.best, generation.best);
    last.meanSum += generation.mean;
    last.medianSum += generation.median;
    ++last.generationCount;
}

void FitnessHistory::clear(long firstGeneration)
{
    columnList.clear();
    first = firstGeneration;
    generations = 0;
    span = 1;
}

double FitnessHistory::lowest() const
{
    if (columnList.empty())
        return 0;
    double low = columnList.front().best;
    for (const Column& column : columnList)
        low = std::min({low, column.best, column.mean(), column.median()});
    return low;
}

double FitnessHistory::highest() const
{
    if (columnList.empty())
        return 0;
    double high = columnList.front().best;
    for (const Column& column : columnList)
        high = std::max({high, column.best, column.mean(), column.median()});
    return high;
}

void FitnessHistory::mergePairs()
{
    std::size_t kept = 0;
    // Merges in place: `kept` never passes `i`, so no unread column is overwritten. An odd last
    // column is carried over alone.
    for (std::size_t i = 0; i < columnList.size(); i += 2) {
        Column merged = columnList[i];
        if (i + 1 < columnList.size()) {
            const Column& next = columnList[i + 1];
            merged.best = std::max(merged.best, next.best);
            merged.meanSum += next.meanSum;
            merged.medianSum += next.medianSum;
            merged.generationCount += next.generationCount;
        }
        columnList[kept++] = merged;
    }
    columnList.resize(kept);
    span *= 2;
}

} // namespace modules
