/*
 * Checks that GenerationStatistics writes a header and comma-separated rows and keeps the row
 * count and best fitness of the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "headless/GenerationStatistics.h"

using modules::FitnessSummary;
using modules::GenerationStatistics;

namespace {

TEST(GenerationStatisticsTest, WritesTheHeaderAndOneRowPerGenerationWithMatchingColumns)
{
    std::ostringstream out;
    GenerationStatistics statistics(out);
    statistics.writeHeader();
    // Of 2, 0, 1 and 5 the best is 5, the mean 8 / 4 = 2, the median (1 + 2) / 2 = 1.5, the lowest
    // 0 and the sum 8; the last column is 600 / 0.5 = 1200.0.
    statistics.writeRow(3, FitnessSummary::of({2, 0, 1, 5}), 600, 0.5);
    statistics.writeRow(4, FitnessSummary::of({1, 1}), 30, 0.25);

    EXPECT_EQ(out.str(), std::string(GenerationStatistics::HEADER) + "\n"
                                                                     "3,5,2,1.5,0,8,0.500000,1200.0\n"
                                                                     "4,1,1,1,1,2,0.250000,120.0\n");
    EXPECT_EQ(statistics.generationsRecorded(), 2);
    // The best of the run, not of its last generation.
    EXPECT_EQ(statistics.bestFitness(), 5);
    const std::string header = GenerationStatistics::HEADER;
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), 7);
}

} // namespace
