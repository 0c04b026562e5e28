/*
 * Produces a repeatable stream of integers and saves or reloads its state. seed fills the table
 * and then runs next to mix it; next adds one word into another three places ahead and moves the
 * read position round the ring. capture writes that position and the table as 32 words, and
 * restore reads them back once canRestore has accepted them.
 */
#include "nn/RandomGenerator.h"

namespace modules {

namespace {

constexpr std::size_t SEPARATION = 3;
// glibc's first word: the table's type plus this many times the read position.
constexpr std::int32_t TABLE_TYPE = 3;
constexpr std::int32_t TYPE_COUNT = 5;
// srand discards this many rounds of the table, so that the seed's linear start does not show.
constexpr std::size_t DISCARDED_ROUNDS = 10;

void putWord(std::vector<unsigned char>& bytes, std::uint32_t word)
{
    // Shifting puts the lowest byte first whatever the machine's own byte order; wordAt reverses
    // it.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(word >> shift));
}

std::uint32_t wordAt(const std::vector<unsigned char>& bytes, std::size_t index)
{
    std::uint32_t word = 0;
    // The test comes before the decrement, so i runs 3, 2, 1, 0 and the unsigned index never goes
    // below zero.
    for (std::size_t i = 4; i-- > 0;)
        word = word << 8 | bytes[index * 4 + i];
    return word;
}

} // namespace

void RandomGenerator::seed(unsigned value)
{
    if (value == 0)
        value = 1;
    // 16807 times the previous word modulo 2^31 - 1, split (Schrage) so that
    // nothing overflows 32 signed bits; the seed is read as a signed word.
    std::int32_t word = static_cast<std::int32_t>(value);
    table[0] = static_cast<std::uint32_t>(word);
    // Seed 1 starts the table with 1, 16807, 282475249.
    for (std::size_t i = 1; i < DEGREE; ++i) {
        const std::int32_t hi = word / 127773;
        const std::int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        table[i] = static_cast<std::uint32_t>(word);
    }
    // The discarded draws start from position 0 and make ten full turns of 31, so rear is 0 again
    // afterwards.
    rear = 0;
    for (std::size_t i = 0; i < DISCARDED_ROUNDS * DEGREE; ++i)
        next();
}

int RandomGenerator::next()
{
    // The write position wraps like the read one: rear 29 gives 32, which becomes 1.
    std::size_t front = rear + SEPARATION;
    if (front >= DEGREE)
        front -= DEGREE;
    // The sum wraps modulo 2^32 and stays whole in the table; only the returned draw loses its
    // lowest bit, which keeps it within 0 to MAX.
    table[front] += table[rear];
    const int drawn = static_cast<int>(table[front] >> 1);
    if (++rear == DEGREE)
        rear = 0;
    return drawn;
}

void RandomGenerator::capture(std::string& kind, std::vector<unsigned char>& bytes) const
{
    kind = STATE_KIND;
    bytes.clear();
    bytes.reserve(STATE_BYTES);
    // Read position 7 is stored as 3 + 5 * 7 = 38; restore gets it back as 38 / 5 = 7.
    putWord(bytes, static_cast<std::uint32_t>(TABLE_TYPE + TYPE_COUNT * static_cast<std::int32_t>(rear)));
    for (const std::uint32_t word : table)
        putWord(bytes, word);
}

bool RandomGenerator::canRestore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem)
{
    if (kind != STATE_KIND) {
        problem =
            "it was saved by another kind of random generator (" + kind + ", this program has " + STATE_KIND + ")";
        return false;
    }
    if (bytes.size() != STATE_BYTES) {
        problem = "the saved random state is damaged: it has " + std::to_string(bytes.size()) + " bytes, not " +
                  std::to_string(STATE_BYTES);
        return false;
    }
    const auto head = static_cast<std::int32_t>(wordAt(bytes, 0));
    // The words accepted run from 3 to 153 in steps of 5, for positions 0 to 30. A larger position
    // would make next index past the table.
    if (head < 0 || head % TYPE_COUNT != TABLE_TYPE || static_cast<std::size_t>(head / TYPE_COUNT) >= DEGREE) {
        problem = "the saved random state is damaged: its first word (" + std::to_string(head) +
                  ") names no position in a table of " + std::to_string(DEGREE) + " words";
        return false;
    }
    return true;
}

bool RandomGenerator::restore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem)
{
    if (!canRestore(kind, bytes, problem))
        return false;
    // Nothing is written before the check has passed, so a refused state leaves the generator as
    // it was.
    rear = static_cast<std::size_t>(static_cast<std::int32_t>(wordAt(bytes, 0)) / TYPE_COUNT);
    for (std::size_t i = 0; i < DEGREE; ++i)
        table[i] = wordAt(bytes, i + 1);
    return true;
}

RandomGenerator& programRandom()
{
    // Built at the first call, so a run that never seeds it draws as if seeded with 1.
    static RandomGenerator generator;
    return generator;
}

} // namespace modules
