/*
 * Checks the text HeadlessProgress::format builds and how show and clear put it on a stream. The
 * formatted helper gives the tests one line as a string, so expected text and drawn output come
 * from the same function. No real time passes here: the elapsed seconds are passed in, which keeps
 * the time left exact.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "headless/HeadlessProgress.h"

using modules::HeadlessProgress;

namespace {

std::string formatted(double done, int total, double seconds, bool hasBest, double best)
{
    // One more than MAX_LINE leaves room for the terminating zero.
    char line[HeadlessProgress::MAX_LINE + 1];
    HeadlessProgress::format(line, done, total, seconds, hasBest, best);
    return line;
}

TEST(HeadlessProgressTest, TellsTheGenerationTheBestFitnessAndTheTimeLeft)
{
    // The time left follows from the rate so far: 2.5 of 10 in 5 seconds leaves 7.5 at 0.5 a
    // second, so 15s. At 10 of 10 the number stays 10, not 11.
    const struct {
        double done;
        int total;
        double seconds;
        bool hasBest;
        double best;
        const char* expected;
    } cases[] = {
        {0, 10, 0, false, 0, "[................]   0.0%  generation 1/10"},
        // Under a second the rate is too uncertain to tell the time left.
        {0.5, 10, 0.5, false, 0, "[................]   5.0%  generation 1/10"},
        {2.5, 10, 5, true, 12, "[####............]  25.0%  generation 3/10  best 12  15s left"},
        {1, 100, 30, true, 3.5, "[................]   1.0%  generation 2/100  best 3.5  49m30s left"},
        {1, 1000, 60, true, 3, "[................]   0.1%  generation 2/1000  best 3  16h39m left"},
        {10, 10, 100, true, 40, "[################] 100.0%  generation 10/10  best 40  done"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatted(c.done, c.total, c.seconds, c.hasBest, c.best), c.expected);
}

TEST(HeadlessProgressTest, TheLongestLineFitsAnEightyColumnTerminal)
{
    // At this rate the time left would be about 1e15 seconds, so the text stops at 99h59m.
    const std::string line = formatted(1, 1000000, 1e9, true, 123456789);
    EXPECT_LE(line.size(), static_cast<size_t>(HeadlessProgress::MAX_LINE)) << line;
    EXPECT_NE(line.find("generation 2/1000000  best 1.235e+08  99h59m left"), std::string::npos) << line;
}

TEST(HeadlessProgressTest, ClearingBlanksTheWholeLineAndTheNextShowRedrawsIt)
{
    std::ostringstream out;
    HeadlessProgress progress(out, 4, true);
    progress.show(1, 2, true, 7);
    const std::string drawn = out.str();
    ASSERT_EQ(drawn, "\r" + formatted(1, 4, 2, true, 7));
    out.str("");
    progress.clear();
    // The drawn text starts with a carriage return, which takes no column, hence one blank less
    // than its size.
    EXPECT_EQ(out.str(), "\r" + std::string(drawn.size() - 1, ' ') + "\r");
    out.str("");
    progress.show(1, 2, true, 7);
    EXPECT_EQ(out.str(), drawn);
}

} // namespace
