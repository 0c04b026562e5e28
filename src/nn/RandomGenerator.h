#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace modules {

// The additive feedback generator of the GNU C library's rand() and srand()
// with its default table of 31 words, owned by the program: a seed gives the
// same draws on every system, and its state saved on one goes on exactly on
// another. The state's bytes are the ones glibc keeps for that table, so
// that files saved before the program had its own generator still go on.
class RandomGenerator {
public:
    // The largest draw, whatever the C library's RAND_MAX.
    static constexpr int MAX = 2147483647;
    static constexpr const char* STATE_KIND = "glibc-type3";
    static constexpr std::size_t DEGREE = 31;
    // The table after one word of type and read position.
    static constexpr std::size_t STATE_BYTES = (DEGREE + 1) * 4;

    // As rand() before any srand().
    RandomGenerator() { seed(1); }

    // As srand(): 0 is taken as 1.
    void seed(unsigned value);
    // As rand(): 0 to MAX.
    int next();

    void capture(std::string& kind, std::vector<unsigned char>& bytes) const;
    // Whether restore would take these bytes; the reason when not.
    static bool canRestore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem);
    // Goes on from captured bytes. False, with the reason and the generator
    // untouched, for bytes that are not such a state.
    bool restore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem);

private:
    std::array<std::uint32_t, DEGREE> table{};
    // The word read behind the one written; the written one is SEPARATION ahead.
    std::size_t rear = 0;
};

// The one generator every draw of a run comes from; one seed at the start
// makes the whole run reproducible. Drawn from the calling thread only.
RandomGenerator& programRandom();

} // namespace modules
