#include "evolution/RunSeed.h"

#include <climits>

namespace modules {

bool RunSeed::read(const std::string& text, unsigned& seed)
{
    if (text.empty())
        return false;
    unsigned long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT_MAX)
            return false;
    }
    seed = static_cast<unsigned>(value);
    return true;
}

std::string RunSeed::refusal(const std::string& text)
{
    unsigned ignored = 0;
    if (text.empty() || read(text, ignored))
        return {};
    return "Seed: '" + text + "' is not a whole number from 0 to 4294967295";
}

} // namespace modules
