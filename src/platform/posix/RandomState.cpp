#include "platform/RandomState.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace modules {

#ifdef __GLIBC__

namespace {

// glibc keeps rand()'s additive generator in a table whose first word
// records its type and read position; setstate writes that word for the
// table it leaves and reads it from the table it enters. The default table
// is of type 3: 31 words after the first.
const char* const KIND = "glibc-type3";
constexpr int TABLE_TYPE = 3;
constexpr int TYPE_COUNT = 5;
constexpr int TABLE_DEGREE = 31;
constexpr std::size_t TABLE_BYTES = (TABLE_DEGREE + 1) * sizeof(std::int32_t);

// A table to switch to for a moment, so that the live one records its
// position; initialised before its first use, as setstate requires.
alignas(std::int32_t) char switchTable[TABLE_BYTES];
// Restored states live here from then on.
alignas(std::int32_t) char restoredTable[TABLE_BYTES];

char* enterSwitchTable()
{
    static const bool prepared = [] {
        setstate(initstate(1, switchTable, TABLE_BYTES));
        return true;
    }();
    (void)prepared;
    return setstate(switchTable);
}

} // namespace

bool RandomState::capture(std::string& kind, std::vector<unsigned char>& bytes, std::string& problem)
{
    char* live = enterSwitchTable();
    std::int32_t head = 0;
    std::memcpy(&head, live, sizeof head);
    if (head % TYPE_COUNT != TABLE_TYPE) {
        setstate(live);
        problem = "the C library's random generator is not of the expected kind";
        return false;
    }
    bytes.assign(live, live + TABLE_BYTES);
    setstate(live);
    kind = KIND;
    return true;
}

bool RandomState::canRestore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem)
{
    if (kind != KIND) {
        problem = "it was saved by another kind of random generator (" + kind + ", this system has " + KIND + ")";
        return false;
    }
    std::int32_t head = -1;
    if (bytes.size() == TABLE_BYTES)
        std::memcpy(&head, bytes.data(), sizeof head);
    // setstate trusts the position it reads; one past the table would be read out of bounds.
    if (head < 0 || head % TYPE_COUNT != TABLE_TYPE || head / TYPE_COUNT >= TABLE_DEGREE) {
        problem = "the saved random state is damaged";
        return false;
    }
    return true;
}

bool RandomState::restore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem)
{
    if (!canRestore(kind, bytes, problem))
        return false;
    // Leave the restored table first, should the generator be reading it:
    // setstate would write the old position over the new one.
    enterSwitchTable();
    std::memcpy(restoredTable, bytes.data(), TABLE_BYTES);
    setstate(restoredTable);
    return true;
}

#else

bool RandomState::capture(std::string&, std::vector<unsigned char>&, std::string& problem)
{
    problem = "this C library's random generator cannot be saved";
    return false;
}

bool RandomState::canRestore(const std::string&, const std::vector<unsigned char>&, std::string& problem)
{
    problem = "this C library's random generator cannot be restored";
    return false;
}

bool RandomState::restore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem)
{
    return canRestore(kind, bytes, problem);
}

#endif

} // namespace modules
