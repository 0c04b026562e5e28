#pragma once

#include <string>

namespace modules {

// The seed a run's random generator starts from, as typed by the user; a
// run given none takes a fresh one (see freshSeed).
class RunSeed {
public:
    // A whole number from 0 to 4294967295, read as every whole-number
    // option is (see readWholeNumber); false leaves `seed` untouched.
    static bool read(const std::string& text, unsigned& seed);
    // Why the Seed box refuses the text, in the words of the other boxes'
    // refusals; empty when it takes it (an empty box asks for a new seed).
    static std::string refusal(const std::string& text);
};

} // namespace modules
