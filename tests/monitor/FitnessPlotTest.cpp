/*
 * Turns a fitness history into the points of three lines and checks where they fall on the screen.
 * Each test fills the fixture's history, calls update() and then reads the plot's points and axes,
 * which reflect the history as it stood at that call. Together they cover an empty run, a single
 * generation, a resumed run, flat zero fitness and a run far longer than the area is wide.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "monitor/FitnessPlot.h"

using modules::Box;
using modules::FitnessHistory;
using modules::FitnessPlot;
using modules::FitnessSummary;
using modules::Point;

namespace {

const Box AREA{100, 50, 400, 250};

FitnessSummary summary(double best, double mean, double median)
{
    FitnessSummary s;
    s.best = best;
    s.mean = mean;
    s.median = median;
    return s;
}

class FitnessPlotTest : public testing::Test {
protected:
    // As many columns as AREA is pixels wide, 400 - 100 = 300.
    FitnessHistory history{300};
    FitnessPlot plot;

    // The fitness axis is fitted to the history first, since the plot needs it to place the
    // heights.
    void update() { plot.update(history, FitnessPlot::fitnessAxisFor(history, 5), AREA, 6); }

    void expectInsideArea(const std::vector<Point>& line)
    {
        for (const Point& p : line) {
            // Stops at the first point that is not finite, before its position is compared with
            // the edges.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            EXPECT_GE(p.x, AREA.left);
            EXPECT_LE(p.x, AREA.right);
            EXPECT_GE(p.y, AREA.top);
            EXPECT_LE(p.y, AREA.bottom);
        }
    }
};

} // namespace

TEST_F(FitnessPlotTest, NoGenerationGivesNoPoints)
{
    update();
    EXPECT_TRUE(plot.best.empty());
    EXPECT_TRUE(plot.mean.empty());
    EXPECT_TRUE(plot.median.empty());
    // An empty run still gets an axis of length 1, so its range is never zero here.
    EXPECT_EQ(plot.generationAxis.low, 0);
    EXPECT_EQ(plot.generationAxis.high, 1);
}

TEST_F(FitnessPlotTest, OneGenerationSitsAtTheRightEdgeAtItsHeights)
{
    history.add(summary(4, 2, 1));
    update();
    ASSERT_EQ(plot.best.size(), 1u);
    // Points sit on pixel centres, so the last column of an area ending at 400 is at 399.5.
    EXPECT_FLOAT_EQ(plot.best[0].x, AREA.right - 0.5f);
    EXPECT_FLOAT_EQ(plot.mean[0].x, plot.best[0].x);
    // Fitness 0 to 4 over the pixel rows 249.5 up to 50.5.
    EXPECT_FLOAT_EQ(plot.best[0].y, 50.5f);
    EXPECT_FLOAT_EQ(plot.mean[0].y, 150.0f);
    // The centres span 199 pixels, so a fitness of 1 out of 4 lies at 249.5 - 199 / 4 = 199.75.
    EXPECT_FLOAT_EQ(plot.median[0].y, 199.75f);
}

TEST_F(FitnessPlotTest, AResumedRunsAxisStartsBeforeItsFirstGeneration)
{
    history.clear(501);
    history.add(summary(1, 1, 1));
    update();
    // Starting one before the first generation gives the axis a length even with a single
    // generation.
    EXPECT_EQ(plot.generationAxis.low, 500);
    EXPECT_EQ(plot.generationAxis.high, 501);
    ASSERT_EQ(plot.best.size(), 1u);
    EXPECT_FLOAT_EQ(plot.best[0].x, AREA.right - 0.5f);
}

TEST_F(FitnessPlotTest, AllZeroFitnessIsAFlatLineAlongTheBottom)
{
    for (int g = 0; g < 20; ++g)
        history.add(summary(0, 0, 0));
    update();
    ASSERT_EQ(plot.best.size(), 20u);
    for (const std::vector<Point>* line : {&plot.best, &plot.mean, &plot.median}) {
        for (const Point& p : *line)
            EXPECT_FLOAT_EQ(p.y, AREA.bottom - 0.5f);
    }
    EXPECT_EQ(plot.fitnessAxis.low, 0);
    EXPECT_EQ(plot.fitnessAxis.high, 1);
}

TEST_F(FitnessPlotTest, LinesRunLeftToRightAboveEachOther)
{
    for (int g = 1; g <= 40; ++g)
        history.add(summary(2.0 * g, 1.0 * g, 0.5 * g));
    update();
    EXPECT_EQ(plot.generationAxis.high, 40);
    for (size_t i = 0; i < plot.best.size(); ++i) {
        if (i > 0) {
            EXPECT_GT(plot.best[i].x, plot.best[i - 1].x);
        }
        // Higher fitness is higher up the screen.
        EXPECT_LE(plot.best[i].y, plot.mean[i].y);
        // Screen y grows downwards, so the lowest fitness has the largest y.
        EXPECT_LE(plot.mean[i].y, plot.median[i].y);
    }
}

TEST_F(FitnessPlotTest, PointsStayWithinTheColumnsAndTheAreaHoweverLongTheRun)
{
    // The best swings between 0 and 6/7 of FLT_MAX, which would overflow if the scaling multiplied
    // such values as floats.
    for (long g = 1; g <= 100000; ++g)
        history.add(summary(FLT_MAX * ((g % 7) / 7.0), 1e30, 0));
    update();
    EXPECT_LE(plot.best.size(), history.capacity());
    EXPECT_EQ(plot.best.size(), history.columns().size());
    EXPECT_GE(plot.generationAxis.high, 100000);
    expectInsideArea(plot.best);
    expectInsideArea(plot.mean);
    expectInsideArea(plot.median);
}
