/*
 * Feeds the meter made-up clock readings in milliseconds with running counts of steps and
 * generations, and checks the rates it derives from their differences.
 */
#include <gtest/gtest.h>

#include "monitor/ThroughputMeter.h"

using modules::ThroughputMeter;

TEST(ThroughputMeter, MeasuresOverWindowsOfASecondOrMore)
{
    ThroughputMeter meter;
    meter.restart(5000, 100, 2.0);
    meter.sample(5999, 9000, 7.0);
    EXPECT_FALSE(meter.hasRates());

    // The window closes at exactly 1000 ms: 10100 - 100 steps and 7.5 - 2.0 generations in one
    // second.
    meter.sample(6000, 10100, 7.5);
    ASSERT_TRUE(meter.hasRates());
    EXPECT_DOUBLE_EQ(meter.stepsPerSecond(), 10000);
    EXPECT_DOUBLE_EQ(meter.generationsPerSecond(), 5.5);

    // The rates hold until the next window closes, however long it takes.
    meter.sample(6500, 20000, 9.0);
    EXPECT_DOUBLE_EQ(meter.stepsPerSecond(), 10000);
    // The window still starts at 6000, as the sample at 6500 did not close it: 3000 steps in 1.5
    // s.
    meter.sample(7500, 13100, 8.0);
    EXPECT_DOUBLE_EQ(meter.stepsPerSecond(), 2000);
    EXPECT_DOUBLE_EQ(meter.generationsPerSecond(), 0.5 / 1.5);
}

TEST(ThroughputMeter, RestartForgetsTheRates)
{
    ThroughputMeter meter;
    meter.restart(0, 0, 0);
    meter.sample(1000, 500, 1);
    ASSERT_TRUE(meter.hasRates());
    meter.restart(1200, 500, 1);
    EXPECT_FALSE(meter.hasRates());
    EXPECT_EQ(meter.stepsPerSecond(), 0);
    meter.sample(2200, 600, 1);
    EXPECT_DOUBLE_EQ(meter.stepsPerSecond(), 100);
}

TEST(ThroughputMeter, SurvivesTheClockWrappingAndCountsGoingBack)
{
    ThroughputMeter meter;
    meter.restart(0xFFFFFE00u, 0, 0);
    // Unsigned subtraction carries over the wrap: 0x200 - 0xFFFFFE00 is 0x400, or 1024 ms.
    meter.sample(0x00000200u, 1024, 1);
    ASSERT_TRUE(meter.hasRates());
    EXPECT_DOUBLE_EQ(meter.stepsPerSecond(), 1000);

    // A new run counts from zero again: a fresh window, no negative rate.
    meter.sample(0x00000400u, 10, 0);
    EXPECT_FALSE(meter.hasRates());
    meter.sample(0x00000800u, 1034, 1);
    EXPECT_DOUBLE_EQ(meter.stepsPerSecond(), 1000);
}
