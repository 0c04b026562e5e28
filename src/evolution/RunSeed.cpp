/*
 * Reads a typed seed and words its refusal through the same parse, so the two agree on what is
 * valid.
 */
#include "evolution/RunSeed.h"

#include <climits>

#include "evolution/WholeNumber.h"

namespace modules {

bool RunSeed::read(const std::string& text, unsigned& seed)
{
    return readWholeNumber(text, UINT_MAX, seed);
}

std::string RunSeed::refusal(const std::string& text)
{
    unsigned ignored = 0;
    // read() fails on empty text, hence the separate test.
    if (text.empty() || read(text, ignored))
        return {};
    return "Seed: '" + text + "' is not a whole number from 0 to 4294967295";
}

} // namespace modules
