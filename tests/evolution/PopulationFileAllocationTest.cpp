#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

#include "evolution/PopulationFile.h"

// Every allocation of this test program goes through here, so that reading
// a file can be watched for its largest request. Both ends use malloc and
// free, which keeps the pairs matched for the address sanitizer too.
namespace {
bool watching = false;
std::size_t largestRequest = 0;

void* allocate(std::size_t size)
{
    if (watching && size > largestRequest)
        largestRequest = size;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace {

const std::string HEADER = "velmora-population 1\ngeneration-time 20\nitems 60\npopulation 1000\nelite 2\n"
                           "selector roulette\ncrossover-rate 0.8\nmutation-rate 0.05\nmutation-magnitude 10\n";

// What a file claims costs at most what the limits allow, and a line is
// held only up to the longest it may be.
TEST(PopulationFileAllocation, StaysWithinTheLimitsWhateverTheFileClaims)
{
    const struct {
        const char* what;
        std::string text;
        std::size_t largestAllowed;
    } cases[] = {
        {"a first line of 5 MB", std::string(5000000, 'x'), 8192},
        {"a random state of 5 MB",
         HEADER + "hidden 4\nweight-range 1\ngeneration 3\nshape 4 4 2\nrandom k " + std::string(5000000, '0') + "\n",
         8192},
        {"a network line of 5 MB",
         HEADER +
             "hidden 4\nweight-range 1\ngeneration 3\nshape 4 4 2\nnetworks 1000\n"
             "network 1 " +
             std::string(5000000, '1') + "\n",
         64 * 1024},
        {"a billion networks", HEADER + "hidden 4\nweight-range 1\ngeneration 3\nshape 4 4 2\nnetworks 1000000000\n",
         64 * 1024},
        {"the largest networks, cut off",
         HEADER + "hidden 1000\nweight-range 1\ngeneration 3\nshape 4 1000 2\n"
                  "networks 1000\nnetwork 0 1\n",
         512 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream in(c.text);
        modules::SavedPopulation population;
        largestRequest = 0;
        watching = true;
        const std::string message = modules::PopulationFile::read(in, "big.txt", population);
        watching = false;
        EXPECT_FALSE(message.empty());
        EXPECT_LE(largestRequest, c.largestAllowed) << message;
    }
}

} // namespace
