/*
 * Checks that the state of the C library's random generator can be captured as a kind and some
 * bytes, put back later, and refused when the bytes are not a valid state. The state itself is
 * compared through the draws that follow it: equal draws stand for equal states. std::rand is
 * shared by the whole process, so each test seeds it first and the order of draws, captures and
 * restores matters. The last test holds the program's own generator against the library's, byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/RandomState.h"

using modules::RandomState;

namespace {

// Also called just to move the shared generator on, with the result dropped.
std::vector<int> draws(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(std::rand());
    return values;
}

struct Captured {
    std::string kind;
    std::vector<unsigned char> bytes;
};

Captured capture()
{
    Captured state;
    std::string problem;
    // An EXPECT and not an ASSERT, because gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(RandomState::capture(state.kind, state.bytes, problem)) << problem;
    return state;
}

// Where the C library keeps its generator out of reach, there is nothing to
// save or restore; the program then says so and seeds afresh.
class RandomStateTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests below can take a successful
    // capture for granted.
    void SetUp() override
    {
        Captured probe;
        std::string problem;
        if (!RandomState::capture(probe.kind, probe.bytes, problem))
            GTEST_SKIP() << problem;
    }
};

} // namespace

TEST_F(RandomStateTest, RestoringGoesOnWithTheDrawsThatFollowedTheCapture)
{
    std::srand(42);
    // Moves away from the freshly seeded state, so that a restore that merely seeded again would
    // fail.
    draws(7);
    const Captured state = capture();
    const std::vector<int> following = draws(50);
    // Moves the generator past the expected draws; a restore that did nothing would then give
    // different ones.
    draws(13);
    std::string problem;
    ASSERT_TRUE(RandomState::restore(state.kind, state.bytes, problem)) << problem;
    EXPECT_EQ(draws(50), following);
    // Restoring again, while the restored state is the one in use.
    ASSERT_TRUE(RandomState::restore(state.kind, state.bytes, problem)) << problem;
    EXPECT_EQ(draws(50), following);
}

TEST_F(RandomStateTest, CapturingChangesNoDrawAndSeedingStillWorksAfterARestore)
{
    std::srand(9);
    const std::vector<int> seeded = draws(40);
    std::srand(9);
    draws(10);
    capture();
    // Ten draws were made before the capture, so the next thirty must be numbers 10 to 39 of the
    // reference sequence.
    EXPECT_EQ(draws(30), std::vector<int>(seeded.begin() + 10, seeded.end()));

    const Captured state = capture();
    std::string problem;
    ASSERT_TRUE(RandomState::restore(state.kind, state.bytes, problem)) << problem;
    // Seeding must act on the state now in use after the restore, and give the full sequence from
    // its start.
    std::srand(9);
    EXPECT_EQ(draws(40), seeded);
}

// A file may hold anything; the generator must never read past its table.
TEST_F(RandomStateTest, RefusesStatesItDidNotMakeAndLeavesTheGeneratorAlone)
{
    std::srand(3);
    const Captured good = capture();
    // Taken right after seeding with 3, since a capture changes no draw; the loop below seeds the
    // same way to compare.
    const std::vector<int> expected = draws(20);

    Captured wrongKind = good;
    wrongKind.kind = "other";
    Captured short_ = good;
    short_.bytes.pop_back();
    Captured pastTheTable = good;
    // Type 3 with a read position of 31, one past the last word.
    pastTheTable.bytes[0] = 31 * 5 + 3;
    // The state starts with a 32-bit word, lowest byte first, holding five times the read position
    // plus the type. Here that is 31 * 5 + 3 = 158, which fits the first byte, so the other three
    // are cleared.
    pastTheTable.bytes[1] = pastTheTable.bytes[2] = pastTheTable.bytes[3] = 0;
    Captured otherType = good;
    otherType.bytes[0] = 4;
    otherType.bytes[1] = otherType.bytes[2] = otherType.bytes[3] = 0;
    Captured negative = good;
    // Sets the top bit of the first word, which makes it negative as a signed number.
    negative.bytes[3] = 0x80;

    for (const Captured* bad : {&wrongKind, &short_, &pastTheTable, &otherType, &negative}) {
        std::string problem;
        EXPECT_FALSE(RandomState::canRestore(bad->kind, bad->bytes, problem));
        EXPECT_FALSE(problem.empty());
        // Seeds between the check and the restore, so the draws afterwards show whether the
        // refused restore touched the generator.
        std::srand(3);
        EXPECT_FALSE(RandomState::restore(bad->kind, bad->bytes, problem));
        EXPECT_EQ(draws(20), expected);
    }
}

#include "nn/RandomGenerator.h"

TEST_F(RandomStateTest, TheProgramsGeneratorSavesTheBytesOfTheCLibrarysTable)
{
    for (const unsigned seed : {0u, 1u, 7u, 4294967295u}) {
        // The table has 31 words, so 30 and 31 draws fall on either side of one full turn, and
        // 1000 go round it many times.
        for (const int count : {0, 1, 30, 31, 1000}) {
            std::srand(seed);
            // Both generators must take the same number of steps from the same seed before their
            // states are compared.
            draws(count);
            modules::RandomGenerator generator;
            generator.seed(seed);
            for (int i = 0; i < count; ++i)
                generator.next();
            Captured owned;
            generator.capture(owned.kind, owned.bytes);
            const Captured old = capture();
            EXPECT_EQ(owned.kind, old.kind);
            EXPECT_EQ(owned.bytes, old.bytes) << "seed " << seed << " after " << count;
        }
    }
}
