#include <gtest/gtest.h>

#include <string>

#include "shell/PauseControl.h"

using modules::PauseControl;

// Each letter is one action: p toggles the pause, s asks for a step, t takes
// a step if one may be taken ('1' expected) or not ('0'), r resets.
TEST(PauseControl, AdvancesOnlyWhenRunningOrByOneAskedForStep)
{
    const struct {
        const char* actions;
        const char* taken;
    } cases[] = {
        {"ttt", "111"},      {"pttt", "000"}, {"pstt", "10"},
        {"psstttt", "1100"}, {"st", "1"}, // a step asked for while running is no single step
        {"pspt", "1"},                    // resuming runs on
        {"psptpt", "10"},                 // the step asked for before resuming is forgotten
        {"psrtt", "11"},                  // a reset run is not paused
    };
    for (const auto& c : cases) {
        PauseControl pause;
        std::string taken;
        for (const char* a = c.actions; *a; ++a) {
            if (*a == 'p')
                pause.toggle();
            else if (*a == 's')
                pause.requestStep();
            else if (*a == 'r')
                pause.reset();
            else
                taken += pause.takeStep() ? '1' : '0';
        }
        EXPECT_EQ(taken, c.taken) << c.actions;
    }
}
