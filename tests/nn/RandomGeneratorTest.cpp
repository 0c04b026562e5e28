/*
 * Holds the generator to glibc's rand, in its draws and in the bytes of its state, and checks that
 * a captured state can be restored. One test compares with stored bytes and runs on any system;
 * where glibc is present, further tests run its own generator side by side. The last tests restore
 * captured states and offer damaged ones, which must be refused without moving the generator.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nn/RandomGenerator.h"

using modules::RandomGenerator;

namespace {

std::vector<int> draws(RandomGenerator& generator, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(generator.next());
    return values;
}

// The two parts of a saved state: a name for its format and the raw table, which restore takes
// together.
struct Captured {
    std::string kind;
    std::vector<unsigned char> bytes;
};

Captured capture(const RandomGenerator& generator)
{
    Captured state;
    generator.capture(state.kind, state.bytes);
    return state;
}

// Writes the high half of each byte first, so a failed comparison of states can be read as text.
std::string hex(const std::vector<unsigned char>& bytes)
{
    static const char* const DIGITS = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

// Covers 0, small seeds and both sides of 2147483647, the largest signed int, up to the largest
// unsigned value, where a slip in signedness would show.
const unsigned SEEDS[] = {0, 1, 2, 3, 42, 12345, 2147483647u, 2147483648u, 4294967294u, 4294967295u};

} // namespace

// The first word encodes the type and read position as glibc's does (3 + 5 x 5
// after five draws); files saved by builds that read glibc's table hold these
// bytes, and systems without glibc must read them the same.
TEST(RandomGeneratorTest, TheStateOfSeedOneAfterFiveDrawsIsGlibcsTable)
{
    RandomGenerator generator;
    generator.seed(1);
    draws(generator, 5);
    // One 32-bit word to a row, low byte first: 1c000000 is 28, which is 3 + 5 x 5. The 31 words
    // of the table follow.
    EXPECT_EQ(hex(capture(generator).bytes), "1c000000"
                                             "b1391599"
                                             "e3bca516"
                                             "cda47467"
                                             "cf8a16d7"
                                             "8d47f664"
                                             "d23079c8"
                                             "e69066cc"
                                             "a2b861e9"
                                             "2c89196a"
                                             "af976a89"
                                             "36f948db"
                                             "54848914"
                                             "06d1ff37"
                                             "9cff8bb5"
                                             "0471e159"
                                             "498a91cf"
                                             "838c3709"
                                             "71a4c752"
                                             "a93e298d"
                                             "01c34f1f"
                                             "be71dbc3"
                                             "1c4eb439"
                                             "f94ea4f8"
                                             "b1808b4c"
                                             "28c3ed19"
                                             "dd4bbf87"
                                             "e540b2c9"
                                             "1b4beee9"
                                             "e7ae8243"
                                             "416b5b53"
                                             "dac5bef3");
}

#ifdef __GLIBC__

// Only the C library's public interface: its own generator on a table of our own.
class GlibcTable {
public:
    // initstate makes words the table that random() draws from throughout the process and returns
    // the one used before, which the destructor puts back.
    explicit GlibcTable(unsigned seed) { previous = initstate(seed, words, sizeof words); }
    ~GlibcTable() { setstate(previous); }
    // While the object lives, glibc points into its words, so a copy would not be the table in
    // use.
    GlibcTable(const GlibcTable&) = delete;
    GlibcTable& operator=(const GlibcTable&) = delete;

    // setstate writes the position into the first word of the table it leaves.
    std::vector<unsigned char> bytes()
    {
        // Switching to a spare table makes glibc write the position into words. The bytes are read
        // after that, and words becomes current again before the spare goes out of scope.
        char other[RandomGenerator::STATE_BYTES];
        char* const ours = initstate(1, other, sizeof other);
        const auto* begin = reinterpret_cast<const unsigned char*>(words);
        std::vector<unsigned char> taken(begin, begin + sizeof words);
        setstate(ours);
        return taken;
    }
    void take(const std::vector<unsigned char>& bytes)
    {
        // Leaves words before overwriting it: glibc stores the position in a table as it leaves
        // it, which would spoil the first word just copied in. The bytes given must be at least
        // STATE_BYTES long.
        char other[RandomGenerator::STATE_BYTES];
        initstate(1, other, sizeof other);
        std::memcpy(words, bytes.data(), sizeof words);
        setstate(words);
    }

private:
    // glibc works on the buffer as 32-bit words, hence the alignment.
    alignas(std::int32_t) char words[RandomGenerator::STATE_BYTES];
    char* previous = nullptr;
};

TEST(RandomGeneratorTest, DrawsWhatTheCLibrarysRandDrawsForEverySeed)
{
    RandomGenerator generator;
    for (const unsigned seed : SEEDS) {
        std::srand(seed);
        generator.seed(seed);
        int draw = 0;
        // Stops at the first difference, so draw ends as the index of the draw that failed, and a
        // mismatch gives one message instead of a million.
        while (draw < 1000000 && generator.next() == std::rand())
            ++draw;
        EXPECT_EQ(draw, 1000000) << "seed " << seed << ": the draws part at this one";
    }
}

TEST(RandomGeneratorTest, ItsStateIsTheCLibrarysTableAndGoesOnInIt)
{
    for (const unsigned seed : SEEDS) {
        // The table is a ring of 31 words. glibc's leading position, three words ahead, wraps
        // after 28 draws and the read position after 31, so the counts lie on and around these
        // points.
        for (const int count : {0, 1, 2, 27, 28, 30, 31, 100, 12345}) {
            RandomGenerator generator;
            generator.seed(seed);
            draws(generator, count);
            GlibcTable glibc(seed);
            // random() draws from the table that the object above has just made current.
            for (int i = 0; i < count; ++i)
                random();
            const Captured state = capture(generator);
            EXPECT_EQ(state.kind, "glibc-type3");
            ASSERT_EQ(hex(state.bytes), hex(glibc.bytes())) << "seed " << seed << " after " << count << " draws";

            // Each goes on from the other's state.
            draws(generator, 5);
            // The generator has moved on by five draws, so a restore that did nothing would show
            // in the comparison below.
            glibc.take(state.bytes);
            std::string problem;
            ASSERT_TRUE(generator.restore(state.kind, glibc.bytes(), problem)) << problem;
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ(generator.next(), static_cast<int>(random())) << "seed " << seed << " after " << count;
        }
    }
}

#endif

TEST(RandomGeneratorTest, RestoringGoesOnWithTheDrawsThatFollowedTheCapture)
{
    RandomGenerator generator;
    generator.seed(42);
    draws(generator, 7);
    const Captured state = capture(generator);
    const std::vector<int> following = draws(generator, 50);
    // Moves the generator further on, so that it has to come back; the second generator has never
    // been seeded by the test.
    draws(generator, 13);
    RandomGenerator other;
    std::string problem;
    ASSERT_TRUE(generator.restore(state.kind, state.bytes, problem)) << problem;
    ASSERT_TRUE(other.restore(state.kind, state.bytes, problem)) << problem;
    EXPECT_EQ(draws(generator, 50), following);
    EXPECT_EQ(draws(other, 50), following);
    // Seeding after a restore must leave no trace of the restored state, so the bytes equal those
    // of a fresh generator.
    generator.seed(42);
    EXPECT_EQ(capture(generator).bytes, [] {
        RandomGenerator fresh;
        fresh.seed(42);
        return capture(fresh).bytes;
    }());
}

// A file may hold anything; the generator must never read past its table.
TEST(RandomGeneratorTest, RefusesStatesItDidNotMakeAndLeavesTheGeneratorAlone)
{
    RandomGenerator generator;
    generator.seed(3);
    const Captured good = capture(generator);
    const std::vector<int> expected = draws(generator, 20);

    Captured wrongKind = good;
    wrongKind.kind = "other";
    Captured short_ = good;
    short_.bytes.pop_back();
    Captured long_ = good;
    long_.bytes.push_back(0);
    Captured pastTheTable = good;
    // Type 3 with a read position of 31, one past the last word.
    pastTheTable.bytes[0] = 31 * 5 + 3;
    // Clears the upper bytes so that the word is exactly 31 x 5 + 3 = 158.
    pastTheTable.bytes[1] = pastTheTable.bytes[2] = pastTheTable.bytes[3] = 0;
    Captured otherType = good;
    // 4 is 4 + 5 x 0: a valid position, but a type other than 3.
    otherType.bytes[0] = 4;
    otherType.bytes[1] = otherType.bytes[2] = otherType.bytes[3] = 0;
    Captured negative = good;
    // Sets the sign bit of the first word, which a remainder or an index taken from it must not
    // let through.
    negative.bytes[3] = 0x80;

    for (const Captured* bad : {&wrongKind, &short_, &long_, &pastTheTable, &otherType, &negative}) {
        std::string problem;
        EXPECT_FALSE(RandomGenerator::canRestore(bad->kind, bad->bytes, problem));
        EXPECT_FALSE(problem.empty());
        // Starts again from a known state, so the draws after the refusal can be compared with the
        // expected ones.
        generator.seed(3);
        // Emptied so that the message left by canRestore cannot pass for one from restore.
        problem.clear();
        EXPECT_FALSE(generator.restore(bad->kind, bad->bytes, problem));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(draws(generator, 20), expected);
    }
}
