#pragma once

#include <memory>
#include <streambuf>
#include <string>

namespace modules {

// Writes through one of the program's own open descriptors when `path`
// names it: /dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a path
// to the very file standard output or standard error is (same device and
// inode). Such a file is written where the descriptor stands, appending as
// it does, never replaced or cut short. Null when the path names none.
std::unique_ptr<std::streambuf> streamToOwnDescriptor(const std::string& path);

} // namespace modules
