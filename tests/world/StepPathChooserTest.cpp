#include <gtest/gtest.h>

#include <string>

#include "world/StepPathChooser.h"

using modules::StepPathChooser;

namespace {

// Runs a period in which every step alone takes `alone` seconds and every
// step together `together`; returns the ways taken, 'a' or 't', in order.
std::string period(StepPathChooser& chooser, double alone, double together)
{
    std::string ways;
    for (int step = 0; step < StepPathChooser::PERIOD; ++step) {
        const bool shared = chooser.together();
        ways += shared ? 't' : 'a';
        chooser.record(shared ? together : alone);
    }
    return ways;
}

} // namespace

// Each period opens with trials in turn and then keeps to the way whose
// fastest trial was faster; a change of speed is taken up in the next period.
TEST(StepPathChooser, TriesBothWaysThenKeepsToTheFasterOne)
{
    const std::string trials = "atatatat";
    struct Case {
        double alone, together;
        char kept;
    };
    const Case cases[] = {{2.0, 1.0, 't'}, {1.0, 2.0, 'a'}, {1.0, 1.0, 'a'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        StepPathChooser chooser;
        const std::string ways = period(chooser, c.alone, c.together);
        EXPECT_EQ(ways.substr(0, trials.size()), trials);
        EXPECT_EQ(ways.substr(trials.size()), std::string(StepPathChooser::PERIOD - trials.size(), c.kept));
    }
    StepPathChooser chooser;
    period(chooser, 2.0, 1.0);
    EXPECT_EQ(period(chooser, 1.0, 2.0).back(), 'a');
}

// A trial slowed by another program does not decide: the fastest trial of
// each way does.
TEST(StepPathChooser, OneSlowTrialDoesNotDecide)
{
    StepPathChooser chooser;
    const double times[] = {2.0, 1.0, 2.0, 50.0, 2.0, 1.0, 2.0, 1.0};
    for (double seconds : times) {
        chooser.together();
        chooser.record(seconds);
    }
    EXPECT_TRUE(chooser.together());
}
