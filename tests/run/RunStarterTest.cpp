#include <gtest/gtest.h>

#include "run/RunStarter.h"

using modules::RunOrigin;
using modules::RunStarter;

TEST(RunStarter, NamesTheRunsSeedAndWhereContinueTookItUp)
{
    const struct {
        std::optional<unsigned> runSeed;
        std::optional<int> continuedFrom;
        const char* named;
    } cases[] = {
        {42u, std::nullopt, "seed 42"},
        {0u, std::nullopt, "seed 0"},
        {4294967295u, 9999999, "seed 4294967295, continued from generation 9999999"},
        // Stopped before a generation ended: Continue begins it again.
        {7u, 0, "seed 7, continued from generation 0"},
        // A file's random state, which no seed repeats.
        {std::nullopt, std::nullopt, "saved random state"},
        {std::nullopt, 12, "saved random state, continued from generation 12"},
    };
    for (const auto& c : cases) {
        RunOrigin begun;
        begun.runSeed = c.runSeed;
        begun.continuedFrom = c.continuedFrom;
        // The seed a continued run's generator took up is not the run's.
        begun.seed = 99u;
        EXPECT_EQ(RunStarter::randomSource(begun), c.named);
    }
}
