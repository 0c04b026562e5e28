#include "platform/FreshSeed.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

#include "platform/ProcessId.h"

namespace modules {

namespace {

// SplitMix64's finaliser: every input bit reaches every output bit, so
// inputs that differ in a few low bits give unrelated seeds.
std::uint64_t mixed(std::uint64_t value)
{
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

} // namespace

unsigned freshSeed()
{
    std::uint64_t entropy = 0;
    try {
        std::random_device device;
        entropy = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No source of entropy at all: the clock and process id below remain.
    }
    // Some systems' random_device is a fixed sequence; the clock's finest
    // ticks and the process id still tell apart runs started together.
    const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const std::uint64_t seed = mixed(entropy ^ mixed(static_cast<std::uint64_t>(ticks) ^ mixed(currentProcessId())));
    return static_cast<unsigned>(seed >> 32);
}

} // namespace modules
