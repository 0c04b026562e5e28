/*
 * Checks best, mean, median, worst and total of a fitness list against one table of worked cases.
 * Each case runs twice, once on the plain list of floats and once on a population whose networks
 * carry the same values, so both ways in must give the same numbers. A new row in the table is
 * picked up by both tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "evolution/FitnessSummary.h"
#include "nn/NeuralNetwork.h"

using modules::FitnessSummary;

namespace {

struct SummaryCase {
    const char* name;
    std::vector<float> fitness;
    double best, mean, median, worst, items;
};

// Keeps CTest's listing readable: the case name instead of a byte dump.
void PrintTo(const SummaryCase& summaryCase, std::ostream* out)
{
    *out << summaryCase.name;
}

// The last number of a row is the expected total. Sorted, the skewed case is 0, 0, 1, 9: the mean
// is 10 / 4 = 2.5, while the median is (0 + 1) / 2 = 0.5.
const SummaryCase SUMMARY_CASES[] = {
    {"odd count, unsorted", {3, 1, 2}, 3, 2, 2, 1, 6},
    {"even count averages the middle two", {4, 1, 3, 2}, 4, 2.5, 2.5, 1, 10},
    {"even count with a skewed tail", {0, 0, 1, 9}, 9, 2.5, 0.5, 0, 10},
    {"one car", {5}, 5, 5, 5, 5, 5},
    {"nobody collected anything", {0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0},
    {"fractional fitness", {4, 0.5f, 1.5f}, 4, 2, 1.5, 0.5, 6},
    {"no cars", {}, 0, 0, 0, 0, 0},
};

class SummaryTest : public testing::TestWithParam<SummaryCase> {};

void expectSummary(const FitnessSummary& summary, const SummaryCase& c)
{
    EXPECT_DOUBLE_EQ(summary.best, c.best);
    EXPECT_DOUBLE_EQ(summary.mean, c.mean);
    EXPECT_DOUBLE_EQ(summary.median, c.median);
    EXPECT_DOUBLE_EQ(summary.worst, c.worst);
    EXPECT_DOUBLE_EQ(summary.total, c.items);
}

TEST_P(SummaryTest, SummarizesTheFitnessOfAGeneration)
{
    expectSummary(FitnessSummary::of(GetParam().fitness), GetParam());
}

TEST_P(SummaryTest, SummarizesAPopulationByItsNetworksFitness)
{
    const SummaryCase& c = GetParam();
    std::vector<modules::NeuralNetwork> population(c.fitness.size());
    for (std::size_t i = 0; i < population.size(); ++i)
        population[i].fitness = c.fitness[i];
    expectSummary(FitnessSummary::ofPopulation(population), c);
}

INSTANTIATE_TEST_SUITE_P(Lists, SummaryTest, testing::ValuesIn(SUMMARY_CASES),
                         [](const testing::TestParamInfo<SummaryCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and they must be unique; "one car" becomes "one_car".
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !isalnum(c); }, '_');
                             return name;
                         });

} // namespace
