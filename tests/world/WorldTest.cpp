/*
 * Drives the world as the program does: set the counts and times, begin a run with an Evolver,
 * then call update step by step. Tests follow a generation from the scattering of cars and items,
 * through the clock and the hand-over of fitness, to the report line and the next set of cars.
 * What steps did is collected inside the world until takeEvents fetches it, and the camera learns
 * of it only through takeWorldEvents. The highlight cycle runs apart from the steps, once a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "nn/RandomGenerator.h"
#include "shell/CameraController.h"
#include "evolution/EvolutionParameters.h"
#include "evolution/Evolver.h"
#include "support/NullEngine.h"
#include "world/GenerationObserver.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::core::vector3df;
using modules::engine;
using modules::Evolver;
using modules::NeuralNetwork;
using modules::TIME_STEP;
using modules::Vehicle;
using modules::World;

namespace {

// Lets a test pass a lambda as an observer. The world is given the object by reference, so a test
// removes it again before it goes out of scope.
class CallbackObserver : public modules::GenerationObserver {
public:
    explicit CallbackObserver(std::function<void(const World&)> callback) : callback(std::move(callback)) {}
    void generationEnded(const World& world) override { callback(world); }

private:
    std::function<void(const World&)> callback;
};

} // namespace

namespace {

bool hasRed(const Vehicle* vehicle)
{
    return vehicle->node->getMaterial(0).AmbientColor == irr::video::SColor(0xFFFF0000);
}

// The world belongs to the engine, and each test gets a new engine. Cars are reached through
// world->vehicles, whose pointers go stale as soon as a generation ends.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        world = engine.world;
        // Takes away whatever starting the engine left waiting, so that a test sees only the
        // events it causes.
        world->takeEvents(events);
        modules::programRandom().seed(5);
    }

    // The newest line among those the world hands over, or the one before
    // when it has none since.
    std::wstring newestLogLine()
    {
        // Each call replaces what events held before. Because a line is handed over only once,
        // newest keeps it for later calls that bring nothing.
        world->takeEvents(events);
        if (!events.lines.empty())
            newest = events.lines.back();
        return newest;
    }

    // What the start button does: settings first, then the Evolver, then the cars.
    void startRun(int populationSize, int itemCount, float generationTime)
    {
        world->itemCount = itemCount;
        world->vehicleCount = populationSize;
        world->generationTime = generationTime;
        // The world takes over the Evolver, so tests do not delete it. beginRun creates the cars
        // and items, so the counts have to be set by now.
        world->beginRun(new Evolver(populationSize, 2, 0, 0.8f, 0.05f, 10.0f, randomNetwork()));
    }

    NullEngine env;
    World* world = nullptr;
    modules::WorldEvents events;
    std::wstring newest;
};

} // namespace

TEST_F(WorldTest, StartsIdleWithTheArena)
{
    EXPECT_EQ(world->evolver, nullptr);
    EXPECT_TRUE(world->vehicles.empty());
    EXPECT_EQ(world->itemManager, nullptr);
    EXPECT_EQ(world->arenaSize, irr::core::dimension2d<irr::f32>(9, 9));
    EXPECT_NE(world->wallSelector, nullptr);
    EXPECT_GT(world->wallSelector->getTriangleCount(), 0);
}

// The clock is set to a value a working update would change, so standing still shows that the step
// did nothing.
TEST_F(WorldTest, UpdateDoesNothingWhileIdle)
{
    world->generationTime = 1;
    world->elapsedTime = 0.5f;
    world->update(TIME_STEP);
    EXPECT_EQ(world->elapsedTime, 0.5f);
    EXPECT_EQ(newestLogLine(), L"");
}

TEST_F(WorldTest, CreateVehiclesScattersCarsAndItemsAndResetsTheClocks)
{
    // Leftovers of an earlier run, which beginning a new one has to set back to 0.
    world->elapsedTime = 4;
    world->highlightCountdown = 2;
    startRun(20, 60, 20);
    ASSERT_EQ(world->vehicles.size(), 20u);
    ASSERT_NE(world->itemManager, nullptr);
    EXPECT_EQ(world->itemManager->items.size(), 60u);
    EXPECT_EQ(world->elapsedTime, 0.0f);
    EXPECT_EQ(world->highlightCountdown, 0.0f);
    for (size_t i = 0; i < world->vehicles.size(); ++i) {
        const Vehicle* vehicle = world->vehicles[i];
        const vector3df& position = vehicle->node->getPosition();
        // Half of the arena's 9 units is 4.5, so cars start just inside its edge.
        EXPECT_LE(std::abs(position.X), 4.4996f);
        EXPECT_LE(std::abs(position.Z), 4.4996f);
        EXPECT_EQ(position.Y, 0.0f);
        EXPECT_EQ(vehicle->node->getRotation(), vector3df(0, 0, 0));
        EXPECT_EQ(vehicle->itemManager, world->itemManager);
        EXPECT_EQ(vehicle->wallSelector, world->wallSelector);
        // Car i is built from network i of the population. The hand-over of fitness at the end of
        // a generation relies on the two lists staying in this order.
        EXPECT_EQ(vehicle->network.getData(), world->evolver->population[i].getData());
    }
}

// Five cars are asked for but only three networks exist; a fourth car would have no network to be
// built from.
TEST_F(WorldTest, ShortPopulationGivesOneCarPerNetwork)
{
    world->vehicleCount = 5;
    world->beginRun(new Evolver(3, 2, 0, 0.8f, 0.05f, 10.0f, randomNetwork()));
    EXPECT_EQ(world->vehicles.size(), 3u);
}

// Twenty seconds are 600 steps of a thirtieth. The clock is a float to which steps are added, so
// the test makes sure that rounding ends the generation neither a step early nor late: after 599
// steps it stands near 19.967 and the cars are still the same objects.
TEST_F(WorldTest, GenerationOfTwentySecondsEndsInTheSixHundredthStep)
{
    startRun(4, 0, 20);
    const std::vector<Vehicle*> firstCars = world->vehicles;
    for (int step = 1; step < 600; ++step)
        world->update(TIME_STEP);
    EXPECT_EQ(world->evolver->generation, 0);
    EXPECT_EQ(world->vehicles, firstCars);
    EXPECT_NEAR(world->elapsedTime, 19.967f, 1e-3);
    EXPECT_EQ(newestLogLine(), L"");

    world->update(TIME_STEP);
    EXPECT_EQ(world->evolver->generation, 1);
    EXPECT_EQ(world->elapsedTime, 0.0f);
    EXPECT_EQ(world->vehicles.size(), 4u);
    EXPECT_EQ(world->itemManager->items.size(), 0u);
    EXPECT_EQ(newestLogLine(), L"Generation 1. Best vehicle fitness in last generation was 0.0");
}

// The longest generation the panel takes still ends, its clock moving by
// about a step at each step; beyond it the clock's float can no longer add
// a step as a step.
TEST_F(WorldTest, TheClockKeepsStepTimeUpToTheLongestGeneration)
{
    const float longest = modules::EvolutionParameters::MAX_GENERATION_TIME;
    startRun(2, 0, longest);
    // Nine steps short of the value just below the limit, so the tenth step should end the
    // generation; rounding may shift that by one.
    world->elapsedTime = std::nextafter(longest, 0.0f) - 9 * TIME_STEP;
    int steps = 0;
    // The limit of 20 stops the loop should the clock no longer advance.
    while (world->evolver->generation == 0 && steps < 20) {
        const float before = world->elapsedTime;
        world->update(TIME_STEP);
        ++steps;
        // The step that ends the generation puts the clock back to 0, so its difference says
        // nothing about the step.
        if (world->evolver->generation == 0) {
            EXPECT_NEAR(world->elapsedTime - before, TIME_STEP, TIME_STEP / 10) << "step " << steps;
        }
    }
    EXPECT_EQ(world->evolver->generation, 1);
    EXPECT_NEAR(steps, 10, 1);

    // Raised so that neither starting value below ends the generation and resets the clock. Floats
    // grow coarser with size: at 2 to the 20th neighbours are 0.125 apart, and adding a thirtieth
    // changes nothing.
    world->generationTime = 4 * longest;
    for (const float from : {longest, 2 * longest}) {
        world->elapsedTime = from;
        world->update(TIME_STEP);
        EXPECT_GT(std::fabs(world->elapsedTime - from - TIME_STEP), TIME_STEP / 2) << "from " << from;
    }
}

TEST_F(WorldTest, ZeroGenerationTimeEndsAGenerationEveryStep)
{
    startRun(3, 5, 0);
    for (int step = 1; step <= 4; ++step) {
        world->update(TIME_STEP);
        EXPECT_EQ(world->evolver->generation, step);
        EXPECT_EQ(world->vehicles.size(), 3u);
        EXPECT_EQ(world->itemManager->items.size(), 5u);
    }
}

// The fitness values 1, 11, 21, 31 and 41 all differ, so a mix-up of cars and networks would show.
// The genomes are copied first because the cars are gone after the step. The observer has to be
// called after fitness reaches the population but before breeding replaces it, or the comparison
// inside would fail.
TEST_F(WorldTest, FitnessGoesToTheNetworkTheCarWasBuiltFrom)
{
    startRun(5, 0, TIME_STEP);
    std::vector<std::vector<float>> genomes;
    for (size_t k = 0; k < world->vehicles.size(); ++k) {
        world->vehicles[k]->fitness = static_cast<float>(10 * k + 1);
        genomes.push_back(world->vehicles[k]->network.getData());
    }
    int calls = 0;
    CallbackObserver observer([&](const World& ended) {
        ++calls;
        ASSERT_EQ(ended.evolver->population.size(), genomes.size());
        for (size_t k = 0; k < genomes.size(); ++k) {
            EXPECT_EQ(ended.evolver->population[k].fitness, static_cast<float>(10 * k + 1));
            EXPECT_EQ(ended.evolver->population[k].getData(), genomes[k]);
        }
    });
    world->addGenerationObserver(observer);
    world->update(TIME_STEP);
    world->removeGenerationObserver(observer);
    // Without this count a callback that never ran would let the checks inside it pass unnoticed.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(newestLogLine(), L"Generation 1. Best vehicle fitness in last generation was 41.0");
}

TEST_F(WorldTest, EveryObserverHearsTheEndOfAGenerationInTheOrderAdded)
{
    startRun(3, 0, TIME_STEP);
    std::vector<char> heard;
    CallbackObserver first([&](const World&) { heard.push_back('a'); });
    CallbackObserver second([&](const World&) { heard.push_back('b'); });
    CallbackObserver removed([&](const World&) { heard.push_back('x'); });
    world->addGenerationObserver(first);
    world->addGenerationObserver(removed);
    world->addGenerationObserver(second);
    // Taking out the middle one must not disturb the order of the others. The third step below
    // runs with no observers left and so adds nothing to the list.
    world->removeGenerationObserver(removed);
    world->update(TIME_STEP);
    world->update(TIME_STEP);
    world->removeGenerationObserver(first);
    world->removeGenerationObserver(second);
    world->update(TIME_STEP);
    EXPECT_EQ(heard, (std::vector<char>{'a', 'b', 'a', 'b'}));
}

// The report gives the number after counting up, so 11 is shown as 12 and -3 as -2, together with
// the highest fitness wherever it stands in the list.
TEST_F(WorldTest, ReportLine)
{
    struct Case {
        int generationBefore;
        std::vector<float> fitness;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {11, {2, 7, 7}, L"Generation 12. Best vehicle fitness in last generation was 7.0"},
        {0, {3, 0, 1}, L"Generation 1. Best vehicle fitness in last generation was 3.0"},
        {0, {0, 0, 0}, L"Generation 1. Best vehicle fitness in last generation was 0.0"},
        {-3, {0, 1, 0}, L"Generation -2. Best vehicle fitness in last generation was 1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generationBefore);
        startRun(3, 0, TIME_STEP);
        world->evolver->generation = c.generationBefore;
        for (size_t k = 0; k < c.fitness.size(); ++k)
            world->vehicles[k]->fitness = c.fitness[k];
        world->update(TIME_STEP);
        EXPECT_EQ(newestLogLine(), c.expected);
        // Each case begins a run of its own, so the one before has to be ended first.
        world->endRun();
    }
}

TEST_F(WorldTest, CollectedItemsBecomeFitnessAndItemsStayCounted)
{
    startRun(1, 3, 100);
    Vehicle* car = world->vehicles[0];
    // Outputs of 0.5 keep the car still, so the items laid on it stay in reach.
    car->network = networkWithOutputs(0.5f, 0.5f);
    for (irr::u32 i = 0; i < world->itemManager->count(); ++i)
        world->itemManager->moveItem(i, car->node->getPosition() + vector3df(0, 0.05f, 0));
    for (int step = 0; step < 3; ++step)
        world->update(TIME_STEP);
    // One item is collected per step, which makes 3. It can be more, because a replacement lands
    // at random and may come down within reach again.
    EXPECT_GE(car->fitness, 3.0f);
    EXPECT_EQ(world->itemManager->items.size(), 3u);
}

// The camera lets go of the car when the engine hands the world's events over.
TEST_F(WorldTest, EndingARunOnAnIdleWorldOnlyClearsThePointers)
{
    // Declared before the car that refers to it, so it is destroyed after that car.
    modules::ItemManager noItems(world, 0);
    Vehicle stray(engine.sceneManager, randomNetwork(), world->wallSelector, &noItems, vector3df(0, 0, 0));
    world->bestVehicle = &stray;
    world->highlightedVehicle = &stray;
    engine.cameraController->followedVehicle = &stray;
    world->highlightCountdown = 1.5f;

    world->endRun();
    // endRun clears the world's own pointers at once, but the camera's only when the events are
    // taken.
    engine.takeWorldEvents();
    EXPECT_EQ(world->bestVehicle, nullptr);
    EXPECT_EQ(world->highlightedVehicle, nullptr);
    EXPECT_EQ(engine.cameraController->followedVehicle, nullptr);
    EXPECT_EQ(world->itemManager, nullptr);
    EXPECT_TRUE(world->vehicles.empty());
    // With no run to end, the countdown is left as it was.
    EXPECT_EQ(world->highlightCountdown, 1.5f);
    EXPECT_NE(stray.node->getParent(), nullptr) << "a car outside the list is not the World's";
}

// The generation would end in the second step, but there is nothing to breed from, so the run ends
// instead. The remaining steps then meet an idle world, and none of this may print anything.
TEST_F(WorldTest, EmptyPopulationEndsTheRunCleanly)
{
    startRun(0, 10, TIME_STEP * 2);
    EXPECT_TRUE(world->vehicles.empty());
    testing::internal::CaptureStdout();
    for (int step = 0; step < 5; ++step)
        world->update(TIME_STEP);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(world->evolver, nullptr);
    EXPECT_TRUE(world->vehicles.empty());
    EXPECT_EQ(world->itemManager, nullptr);
    EXPECT_NE(newestLogLine(), L"") << "the user learns why the run ended";
}

TEST_F(WorldTest, HighlightCycleFollowsTheFittestCar)
{
    startRun(4, 0, 1000);
    std::vector<Vehicle*>& cars = world->vehicles;

    // None has scored: the first car is shown, but kept no longer than a frame.
    engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, cars[0]);
    EXPECT_EQ(world->bestVehicle, cars[0]);
    EXPECT_EQ(engine.cameraController->followedVehicle, cars[0]);
    EXPECT_TRUE(hasRed(cars[0]));
    EXPECT_LE(world->highlightCountdown, 0.0f);

    // The first of equals that scored is taken at the next frame, and kept.
    cars[2]->fitness = 2;
    cars[3]->fitness = 2;
    engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, cars[2]);
    EXPECT_EQ(engine.cameraController->followedVehicle, cars[2]);
    EXPECT_TRUE(hasRed(cars[2]));
    EXPECT_FALSE(hasRed(cars[0]));
    EXPECT_FALSE(hasRed(cars[3]));
    // The frame that chooses a car also takes its own step off the three seconds.
    EXPECT_FLOAT_EQ(world->highlightCountdown, 3.0f - TIME_STEP);

    // Car 3 now leads, but car 2 is still being held. Ninety more frames after the choosing one
    // use up the three seconds, and the frame after them looks for the fittest again.
    cars[3]->fitness = 3;
    for (int frame = 1; frame <= 90; ++frame)
        engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, cars[2]) << "no new check before the countdown runs out";
    engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, cars[3]);
}

TEST_F(WorldTest, HighlightCycleChecksEveryFrameWhileTheLeaderStays)
{
    startRun(3, 0, 1000);
    std::vector<Vehicle*>& cars = world->vehicles;
    for (int frame = 0; frame < 91; ++frame)
        engine.runHighlightCycle(engine.held());
    ASSERT_LE(world->highlightCountdown, 0.0f);
    // One more frame with the same leader must not begin a new hold, or car 1 would have to wait
    // before it is shown.
    engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, cars[0]);
    cars[1]->fitness = 1;
    engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, cars[1]);
}

// A step calls nothing outside the world: what it did waits as plain values
// until it is taken, once.
TEST_F(WorldTest, HandsOverWhatItsStepsDidOnce)
{
    // Generations last two steps and the cases build on each other. The first step stays within
    // the generation; of the next two, one ends it and the other already belongs to the new one.
    startRun(3, 0, TIME_STEP * 2);
    struct Case {
        const char* what;
        int steps;
        bool endRun;
        long stepsTaken;
        bool carsGone;
        size_t lines;
    };
    const Case cases[] = {
        {"a step within the generation", 1, false, 1, false, 0},
        {"the step that ends it, and one more", 2, false, 2, true, 1},
        {"nothing since", 0, false, 0, false, 0},
        {"the run's end", 0, true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int step = 0; step < c.steps; ++step)
            world->update(TIME_STEP);
        if (c.endRun)
            world->endRun();
        // The counts start again with each call: the second case reports 2 steps, not 3.
        world->takeEvents(events);
        EXPECT_EQ(events.steps, c.stepsTaken);
        EXPECT_EQ(events.carsGone, c.carsGone);
        EXPECT_EQ(events.lines.size(), c.lines);
    }
}

// The fourth car is highlighted when its generation ends. Its pointers in the world and the camera
// must be cleared before the next frame uses them, and the countdown set to 0 so that this frame
// chooses at once. None of the new cars has scored, so it takes the first.
TEST_F(WorldTest, NewGenerationHighlightsItsFirstCarAtTheNextFrame)
{
    startRun(4, 0, TIME_STEP * 3);
    world->vehicles[0]->fitness = 1;
    world->vehicles[3]->fitness = 4;
    engine.runHighlightCycle(engine.held());
    engine.runHighlightCycle(engine.held());
    ASSERT_EQ(world->highlightedVehicle, world->vehicles[3]);

    for (int step = 0; step < 3; ++step)
        world->update(TIME_STEP);
    engine.takeWorldEvents();
    ASSERT_EQ(world->evolver->generation, 1);
    EXPECT_EQ(world->bestVehicle, nullptr);
    EXPECT_EQ(world->highlightedVehicle, nullptr);
    EXPECT_EQ(engine.cameraController->followedVehicle, nullptr);
    EXPECT_EQ(world->highlightCountdown, 0.0f);

    engine.runHighlightCycle(engine.held());
    EXPECT_EQ(world->highlightedVehicle, world->vehicles[0]);
    EXPECT_EQ(engine.cameraController->followedVehicle, world->vehicles[0]);
    EXPECT_TRUE(hasRed(world->vehicles[0]));
}

// Ten steps of a generation of 600 leave it in full swing, so shutting down has cars, items and an
// Evolver to clear up. The fixture's own world pointer is stale afterwards, which is why the check
// goes through the engine.
TEST_F(WorldTest, ShutdownWithARunningGenerationFreesEverything)
{
    startRun(6, 10, 20);
    for (int step = 0; step < 10; ++step)
        world->update(TIME_STEP);
    engine.shutDown();
    EXPECT_EQ(engine.world, nullptr);
}
