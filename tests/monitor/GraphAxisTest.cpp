/*
 * Fits axes with round tick steps to ranges of data and checks their ends, steps and ticks, then
 * the mapping from values to pixels. The table holds plain ranges as well as constant, reversed
 * and non-finite ones, which must still give a usable axis.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "monitor/GraphAxis.h"

using modules::GraphAxis;

namespace {

struct AxisCase {
    const char* name;
    // The first four numbers go into the fit; low, high and step are what must come out.
    double dataLow, dataHigh;
    int maxIntervals;
    double minimumStep;
    double low, high, step;
};

void PrintTo(const AxisCase& c, std::ostream* out)
{
    *out << c.name;
}

const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
const double INFINITE = std::numeric_limits<double>::infinity();

// Steps are 1, 2 or 5 times a power of ten, and the ends are rounded outwards to whole steps. For
// -3 to 7 a step of 2 would run from -4 to 8 in six intervals, one too many, so 5 is taken and the
// axis runs from -5 to 10.
const AxisCase AXIS_CASES[] = {
    {"round_data", 0, 10, 5, 0, 0, 10, 2},
    {"rounds_up_to_the_next_tick", 0, 9.3, 5, 0, 0, 10, 2},
    {"two_is_too_fine_for_four_intervals", 0, 9.3, 4, 0, 0, 10, 5},
    {"fractions", 0, 1, 4, 0, 0, 1, 0.5},
    {"all_zero_gives_one_unit", 0, 0, 5, 0, 0, 1, 0.2},
    {"constant_value_grows_by_itself", 5, 5, 5, 0, 5, 10, 1},
    {"large_counts", 0, 123456, 4, 0, 0, 150000, 50000},
    {"near_the_float_limit", 0, FLT_MAX, 5, 0, 0, 4e38, 1e38},
    {"across_zero", -3, 7, 5, 0, -5, 10, 5},
    {"reversed_range", 10, 0, 5, 0, 0, 10, 2},
    {"one_generation", 0, 1, 6, 1, 0, 1, 1},
    {"few_generations_tick_each", 0, 3, 10, 1, 0, 3, 1},
    {"many_generations", 0, 37, 6, 1, 0, 40, 10},
    {"not_a_number", NOT_A_NUMBER, 4, 5, 0, 0, 1, 0.2},
    {"infinite", 0, INFINITE, 5, 0, 0, 1, 0.2},
    {"no_room_still_gives_two_intervals", -1, 1, 0, 0, -1, 1, 1},
};

class AxisFit : public testing::TestWithParam<AxisCase> {};

TEST_P(AxisFit, ChoosesTheFinestRoundStepThatFits)
{
    const AxisCase& c = GetParam();
    const GraphAxis axis = GraphAxis::fit(c.dataLow, c.dataHigh, c.maxIntervals, c.minimumStep);
    EXPECT_DOUBLE_EQ(axis.low, c.low);
    EXPECT_DOUBLE_EQ(axis.high, c.high);
    EXPECT_DOUBLE_EQ(axis.step, c.step);
    const int ticks = axis.tickCount();
    // Ticks are one more than intervals, and a limit below 2 counts as 2.
    EXPECT_LE(ticks - 1, std::max(c.maxIntervals, 2));
    EXPECT_DOUBLE_EQ(axis.tick(0), c.low);
    EXPECT_NEAR(axis.tick(ticks - 1), c.high, std::abs(c.high) * 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AxisFit, testing::ValuesIn(AXIS_CASES),
                         [](const testing::TestParamInfo<AxisCase>& info) { return info.param.name; });

TEST(GraphAxis, MapsValuesLinearlyOntoPixels)
{
    const GraphAxis axis = GraphAxis::fit(0, 10, 5);
    // Upwards on the screen, as a value axis runs.
    EXPECT_FLOAT_EQ(axis.toPixel(0, 100, 0), 100);
    EXPECT_FLOAT_EQ(axis.toPixel(2.5, 100, 0), 75);
    EXPECT_FLOAT_EQ(axis.toPixel(10, 100, 0), 0);
    // The pixel ends may run either way: 5 is halfway from 20 to 220, at 120.
    EXPECT_FLOAT_EQ(axis.toPixel(5, 20, 220), 120);
}

} // namespace
