#pragma once

#include <string_view>

namespace modules {

// A whole number as the panel's boxes and both programs' options read it:
// digits with at most one point and at least one digit (no sign, exponent or
// space), whose fraction is dropped, so 20.7 reads 20 and .5 reads 0. False,
// leaving `value` untouched, for any other text or a whole part above
// `highest`.
bool readWholeNumber(std::string_view text, unsigned highest, unsigned& value);

} // namespace modules
