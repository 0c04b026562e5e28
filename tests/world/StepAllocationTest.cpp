#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "evolution/Evolver.h"
#include "nn/RandomGenerator.h"
#include "support/NullEngine.h"
#include "world/Vehicle.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

// Every allocation of this test program goes through here, so that a world
// step can be watched for them. Both ends use malloc and free, which keeps the
// pairs matched for the address sanitizer too.
namespace {
std::atomic<bool> countingAllocations{false};
std::atomic<size_t> allocationCount{0};

void* allocate(size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(size_t size)
{
    return allocate(size);
}
void* operator new[](size_t size)
{
    return allocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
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
void operator delete(void* memory, size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, size_t) noexcept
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

using modules::engine;
using modules::TIME_STEP;
using modules::Vehicle;
using modules::World;

void stepWithoutAllocating();

// Steps run back to back in fast mode, so a step that collects nothing and
// ends no generation must not touch the heap: not for the sensor readings, not
// for the network's inputs and outputs, not for handing the cars to the
// worker threads.
TEST(WorldStep, AllocatesNothingUnlessAnItemIsCollected)
{
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        NullEngine env;
        ASSERT_TRUE(env.started);
        engine.world->setThreadCount(threads, false);
        stepWithoutAllocating();
    }
}

void stepWithoutAllocating()
{
    World* world = engine.world;
    modules::programRandom().seed(99);
    world->itemCount = 60;
    world->vehicleCount = 20;
    world->generationTime = 1000;
    world->beginRun(new modules::Evolver(20, 2, 0, 0.8f, 0.05f, 10.0f, randomNetwork()));

    irr::u32 timeMs = 0;
    int quietSteps = 0;
    for (int step = 0; step < 300; ++step) {
        float fitnessBefore = 0;
        for (const Vehicle* vehicle : world->vehicles)
            fitnessBefore += vehicle->fitness;
        timeMs += 33;
        allocationCount = 0;
        countingAllocations = true;
        world->update(TIME_STEP);
        // The first pass sizes the collision managers' scratch space.
        if (step == 0)
            countingAllocations = false;
        world->animateCars(timeMs);
        countingAllocations = false;
        float fitnessAfter = 0;
        for (const Vehicle* vehicle : world->vehicles)
            fitnessAfter += vehicle->fitness;
        if (fitnessAfter == fitnessBefore) {
            ++quietSteps;
            ASSERT_EQ(allocationCount, 0u) << "step " << step;
        }
    }
    EXPECT_GT(quietSteps, 100);
}
