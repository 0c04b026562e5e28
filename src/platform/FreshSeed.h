#pragma once

namespace modules {

// A seed for a run the user gave none: from the system's source of entropy,
// so that runs started at the same moment still differ.
unsigned freshSeed();

} // namespace modules
