#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

// Each period opens with runs of trials in turn and then keeps to the way
// whose trials were faster; a change of speed is taken up in the next
// period.
TEST(StepPathChooser, TriesBothWaysThenKeepsToTheFasterOne)
{
    std::string trials;
    for (int run = 0; run < StepPathChooser::TRIALS / StepPathChooser::RUN; ++run)
        trials += std::string(StepPathChooser::RUN, run % 2 ? 't' : 'a');
    struct Case {
        double alone, together;
        char kept;
    };
    const Case cases[] = {{1.2, 1.0, 't'}, {1.0, 1.2, 'a'}, {1.0, 1.0, 'a'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        StepPathChooser chooser;
        const std::string ways = period(chooser, c.alone, c.together);
        EXPECT_EQ(ways.substr(0, trials.size()), trials);
        EXPECT_EQ(ways.substr(trials.size()), std::string(StepPathChooser::PERIOD - trials.size(), c.kept));
    }
    StepPathChooser chooser;
    period(chooser, 1.2, 1.0);
    EXPECT_EQ(period(chooser, 1.0, 1.2).back(), 'a');
}

// While one way wins clearly, the trials are skipped for 1, 2, 4 and then at
// most 16 periods; a close call, or a change of speed seen at the next
// trials, brings them back in every period.
TEST(StepPathChooser, SkipsTrialsWhileOneWayWinsClearly)
{
    StepPathChooser chooser;
    auto tried = [&](double alone, double together) {
        return period(chooser, alone, together).substr(0, StepPathChooser::TRIALS) !=
               std::string(StepPathChooser::TRIALS, 'a');
    };
    std::string seen;
    for (int k = 0; k < 53; ++k)
        seen += tried(1.0, 2.0) ? 'T' : '-';
    EXPECT_EQ(seen, "T-T--T----T--------T----------------T----------------");
    EXPECT_TRUE(tried(1.0, 1.2)) << "the next trials come after 16 periods";
    EXPECT_TRUE(tried(1.0, 1.2)) << "a close call tries again in the next period";
    EXPECT_TRUE(tried(2.0, 1.0));
    EXPECT_EQ(period(chooser, 2.0, 1.0).back(), 't') << "together, after trials that found it clearly faster";
}

// Neither a few trials slowed by another program or sped by a lull, nor the
// first step of each run, which pays for the change of way, decides.
TEST(StepPathChooser, AFewOddTrialsDoNotDecide)
{
    struct Case {
        const char* name;
        double alone, together;
        // Trial steps, counted from 0, and the time they take instead.
        std::vector<std::pair<int, double>> odd;
        bool keptTogether;
    };
    const Case cases[] = {
        {"together faster, two of its steps slowed", 2, 1, {{5, 50}, {14, 50}}, true},
        {"alone faster, two of its steps sped", 2, 3, {{1, 0.1}, {9, 0.1}}, false},
        {"together faster but for the first of its runs", 2, 1, {{4, 9}, {12, 9}, {20, 9}}, true},
        {"alone faster but for the first of each run", 1, 2, {{0, 9}, {4, 0.1}, {8, 9}, {12, 0.1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepPathChooser chooser;
        for (int step = 0; step < StepPathChooser::TRIALS; ++step) {
            const bool shared = chooser.together();
            double seconds = shared ? c.together : c.alone;
            for (const auto& odd : c.odd) {
                if (odd.first == step)
                    seconds = odd.second;
            }
            chooser.record(seconds);
        }
        EXPECT_EQ(chooser.together(), c.keptTogether);
    }
}
