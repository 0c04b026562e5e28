#pragma once

#include <string>
#include <vector>

namespace modules {

// The state of the C library's random generator, the one every draw of a
// run comes from, taken out and put back so that a saved run can go on
// exactly. What the bytes mean is the platform's business.
class RandomState {
public:
    // False, with the reason, where the platform cannot give its state.
    static bool capture(std::string& kind, std::vector<unsigned char>& bytes, std::string& problem);
    // Whether restore would take these bytes; the reason when not.
    static bool canRestore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem);
    // Makes the generator go on from captured bytes. False, with the reason
    // and the generator untouched, for bytes this platform did not make.
    static bool restore(const std::string& kind, const std::vector<unsigned char>& bytes, std::string& problem);
};

} // namespace modules
