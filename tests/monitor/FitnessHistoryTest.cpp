/*
 * Feeds generated summaries into a bounded history and checks the columns it merges them into. The
 * expected columns are computed afresh from the same generator function, so a generator must give
 * the same summary each time it is asked for a generation. The parameterised test varies capacity,
 * run length and values, while the last two tests cover the extremes and the restart after
 * clearing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "monitor/FitnessHistory.h"

using modules::FitnessHistory;
using modules::FitnessSummary;

namespace {

using Generation = std::function<FitnessSummary(long)>;

FitnessSummary summary(double best, double mean, double median)
{
    FitnessSummary s;
    s.best = best;
    s.mean = mean;
    s.median = median;
    s.worst = 0;
    return s;
}

// Best values that rise and fall, so that a column's best is not simply its
// first or last generation's.
FitnessSummary wavy(long generation)
{
    // Generations 1, 2 and 3 give bests of 37, 74 and 10.
    const double best = static_cast<double>((generation * 37) % 101);
    return summary(best, best / 2 + 0.25, best / 3);
}

// Checks every column against the generations it should cover: runs of one
// power-of-two length, as short as lets the whole run fit, the last run
// possibly shorter.
void expectColumnsSummarise(const FitnessHistory& history, long generations, const Generation& generation,
                            long firstNumber = 1)
{
    // For 1000 generations and 8 columns the span doubles up to 128, as 64 would need 16 columns.
    // Seven columns are then full and the last covers 104 generations. The capacity is asked of
    // the history because a requested 0 becomes 2; with 0 this loop would not end.
    long span = 1;
    while ((generations + span - 1) / span > static_cast<long>(history.capacity()))
        span *= 2;
    // These must hold before the columns are walked, or the walk would compare them with the wrong
    // generations. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(history.generationCount(), generations);
    ASSERT_EQ(history.generationsPerColumn(), span);
    ASSERT_EQ(static_cast<long>(history.columns().size()), (generations + span - 1) / span);
    EXPECT_EQ(history.lastGeneration(), firstNumber + generations - 1);
    // Counts within the run from 1, as the generator does; firstNumber only shifts the numbers the
    // history reports.
    long first = 1;
    for (const FitnessHistory::Column& column : history.columns()) {
        const long count = std::min(span, generations - first + 1);
        double best = generation(first).best;
        double meanSum = 0;
        double medianSum = 0;
        for (long g = first; g < first + count; ++g) {
            best = std::max(best, generation(g).best);
            meanSum += generation(g).mean;
            medianSum += generation(g).median;
        }
        SCOPED_TRACE(testing::Message() << "column from generation " << first);
        EXPECT_EQ(column.firstGeneration, firstNumber + first - 1);
        EXPECT_EQ(column.generationCount, count);
        // Taking a maximum rounds nothing, so the order of merging cannot change the best.
        EXPECT_DOUBLE_EQ(column.best, best);
        // Merged columns add in another order than one after another.
        EXPECT_NEAR(column.mean(), meanSum / count, std::abs(meanSum / count) * 1e-12);
        // The tolerance is relative, so an expected value of 0 has to be met exactly.
        EXPECT_NEAR(column.median(), medianSum / count, std::abs(medianSum / count) * 1e-12);
        first += count;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct GrowthCase {
    const char* name;
    std::size_t capacity;
    long generations;
    Generation generation;
};

// GoogleTest finds this through the type's namespace and prints the name instead of the raw bytes.
void PrintTo(const GrowthCase& c, std::ostream* out)
{
    *out << c.name;
}

// Near the float limit, 4096 generations in 4 columns put 1024 in each, so the sum of the means is
// far beyond FLT_MAX and needs a double.
const GrowthCase GROWTH_CASES[] = {
    {"no_generation_yet", 8, 0, wavy},
    {"one_generation", 8, 1, wavy},
    {"fills_every_column_once", 8, 8, wavy},
    {"first_merge", 8, 9, wavy},
    {"after_several_merges", 8, 1000, wavy},
    {"odd_capacity_leaves_a_half_column", 7, 8, wavy},
    {"odd_capacity_long_run", 7, 555, wavy},
    {"smallest_capacity", 2, 77, wavy},
    {"capacity_below_two_means_two", 0, 5, wavy},
    {"a_screen_wide_graph_over_a_long_run", 640, 100000, wavy},
    {"nobody_ever_scores", 8, 50, [](long) { return summary(0, 0, 0); }},
    {"fitness_near_the_float_limit", 4, 4096, [](long g) { return summary(FLT_MAX, FLT_MAX / (1 + g % 3), 1e30); }},
    {"negative_fitness", 4, 9, [](long g) { return summary(-double(g), -2.0 * g, -3.0 * g); }},
};

class HistoryGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(HistoryGrowth, EveryColumnSummarisesTheGenerationsItCovers)
{
    const GrowthCase& c = GetParam();
    FitnessHistory history(c.capacity);
    for (long g = 1; g <= c.generations; ++g)
        history.add(c.generation(g));
    expectColumnsSummarise(history, c.generations, c.generation);
    EXPECT_LE(history.columns().size(), history.capacity());
}

INSTANTIATE_TEST_SUITE_P(Runs, HistoryGrowth, testing::ValuesIn(GROWTH_CASES),
                         [](const testing::TestParamInfo<GrowthCase>& info) { return info.param.name; });

TEST(FitnessHistory, ExtremesCoverEveryLineAndAreZeroWhenEmpty)
{
    FitnessHistory history(4);
    EXPECT_EQ(history.lowest(), 0);
    EXPECT_EQ(history.highest(), 0);
    history.add(summary(5, 3, 2));
    // The lowest value comes from a mean and the highest from a best, so both lines have to be
    // searched.
    history.add(summary(9, -1, 4));
    EXPECT_DOUBLE_EQ(history.lowest(), -1);
    EXPECT_DOUBLE_EQ(history.highest(), 9);
}

TEST(FitnessHistory, ClearingStartsAFreshRunAtTheGenerationGiven)
{
    FitnessHistory history(4);
    // With 4 columns, 100 generations reach a span of 32; after clearing, three generations must
    // again get a column each.
    for (long g = 1; g <= 100; ++g)
        history.add(wavy(g));
    history.clear();
    EXPECT_EQ(history.generationCount(), 0);
    EXPECT_TRUE(history.columns().empty());

    const Generation second = [](long g) { return summary(1000 + g, 500, 250); };
    for (long g = 1; g <= 3; ++g)
        history.add(second(g));
    expectColumnsSummarise(history, 3, second);

    // A run taken up from a saved population goes on with its numbers.
    history.clear(501);
    EXPECT_EQ(history.lastGeneration(), 500);
    for (long g = 1; g <= 9; ++g)
        history.add(wavy(g));
    // Nine generations in 4 columns give spans of 4, 4 and 1, starting at 501, 505 and 509.
    expectColumnsSummarise(history, 9, wavy, 501);
}

} // namespace
