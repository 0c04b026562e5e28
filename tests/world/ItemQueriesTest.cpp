#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "evolution/Evolver.h"
#include "nn/Random.h"
#include "nn/RandomGenerator.h"
#include "support/NullEngine.h"
#include "world/AnimatedPose.h"
#include "world/Distance.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemGrid.h"
#include "world/ItemManager.h"
#include "world/ItemMoves.h"
#include "world/ItemReach.h"
#include "world/ItemSnapshot.h"
#include "world/Vehicle.h"
#include "world/VehicleSensor.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::u32;
using irr::core::line3df;
using irr::core::vector3df;
using modules::distanceBetween;
using modules::engine;
using modules::ItemGrid;
using modules::ItemManager;
using modules::ItemMoves;
using modules::ItemReach;
using modules::ItemSnapshot;
using modules::TIME_STEP;
using modules::Vehicle;
using modules::VehicleSensor;
using modules::World;

namespace {

// The reference path: the sensors' and the cars' rules as plain scans over
// every item in list order, the way the program read them before the grid.
float referenceItemReading(const VehicleSensor& sensor, const ItemManager& items)
{
    const vector3df* nearest = nullptr;
    float nearestDistanceSQ = 0.0f;
    for (u32 i = 0; i < items.count(); ++i) {
        const vector3df& position = items.positionOf(i);
        if (distanceBetween(sensor.absoluteLine.getClosestPoint(position), position) >= 0.1)
            continue;
        const float distanceSQ = position.getDistanceFromSQ(sensor.absoluteLine.start);
        if (!nearest || distanceSQ < nearestDistanceSQ) {
            nearest = &position;
            nearestDistanceSQ = distanceSQ;
        }
    }
    if (!nearest)
        return 0.0f;
    return nearest->getDistanceFrom(sensor.absoluteLine.end) / sensor.relativeLine.getLength();
}

u32 referencePickUp(const vector3df& position, const ItemManager& items)
{
    for (u32 i = 0; i < items.count(); ++i) {
        if (distanceBetween(items.positionOf(i), position) < 0.2)
            return i;
    }
    return ItemGrid::NONE;
}

float referenceWallReading(const VehicleSensor& sensor, irr::scene::ITriangleSelector* walls)
{
    vector3df hit;
    irr::core::triangle3df triangle;
    irr::scene::ISceneNode* node = nullptr;
    if (!engine.sceneManager->getSceneCollisionManager()->getCollisionPoint(sensor.absoluteLine, walls, hit, triangle,
                                                                            node))
        return 0.0f;
    return hit.getDistanceFrom(sensor.absoluteLine.end) / sensor.relativeLine.getLength();
}

// Readings compare bit for bit, NaN included.
::testing::AssertionResult sameReading(float actual, float expected)
{
    if (std::memcmp(&actual, &expected, sizeof actual) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " read, the reference reads " << expected;
}

// Which items moved between two snapshots of the positions.
std::vector<u32> movedItems(const std::vector<vector3df>& before, const ItemManager& items)
{
    std::vector<u32> moved;
    for (u32 i = 0; i < items.count(); ++i) {
        if (!(items.positionOf(i) == before[i]))
            moved.push_back(i);
    }
    return moved;
}

std::vector<vector3df> positionsOf(const ItemManager& items)
{
    std::vector<vector3df> positions;
    for (u32 i = 0; i < items.count(); ++i)
        positions.push_back(items.positionOf(i));
    return positions;
}

const irr::core::rectf ARENA(-4.5f, -4.5f, 4.5f, 4.5f);

// The items as a step spread over threads files them when it begins, with
// no moves yet: searched there, they must answer as the manager's grid does.
struct StartOfStep {
    explicit StartOfStep(const ItemManager& items)
    {
        start.prepare(ARENA, 0.25f, items.count());
        start.take(items);
        moves.prepare(ARENA, 0.125f, 0, items.count());
        moves.clear();
        moves.seal();
    }
    float reading(const VehicleSensor& sensor, ItemManager& items) const
    {
        return sensor.readItemsAfter(start, &items, moves, 0);
    }
    u32 pickUp(const vector3df& position) const
    {
        ItemReach::Ahead ahead;
        ItemReach::searchAhead(start, position, ahead);
        return ahead.leaders.first();
    }

    ItemSnapshot start;
    ItemMoves moves;
};

class ItemQueriesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        body = engine.sceneManager->addEmptySceneNode();
    }

    // A sensor like a car's, on a body placed and turned at will.
    void placeSensor(VehicleSensor& sensor, const vector3df& position, float heading)
    {
        body->setPosition(position);
        body->setRotation(vector3df(0, heading, 0));
        body->updateAbsolutePosition();
        sensor.updateAbsoluteLine(body->getAbsoluteTransformation());
    }

    NullEngine env;
    irr::scene::ISceneNode* body = nullptr;
    std::mt19937 random{4242};
};

float uniform(std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

} // namespace

// Sparse, crowded and packed arenas; sensors anywhere in the arena and
// beyond it, turned every way; read from the manager's grid and from the
// items as a step spread over threads files them.
TEST_F(ItemQueriesTest, SensorReadingsMatchTheListScanOnRandomScenes)
{
    VehicleSensor left(body, vector3df(0, 0, 0), vector3df(0.25f, 0, -1), 2.0f);
    VehicleSensor right(body, vector3df(0, 0, 0), vector3df(-0.25f, 0, -1), 2.0f);
    for (int count : {60, 1500, 10000}) {
        modules::programRandom().seed(static_cast<unsigned>(count));
        ItemManager items(engine.world, count);
        const StartOfStep filed(items);
        for (int i = 0; i < 2000; ++i) {
            SCOPED_TRACE(::testing::Message() << count << " items, sensor " << i);
            const float reach = i % 5 == 0 ? 7.0f : 4.6f;
            placeSensor(left, vector3df(uniform(random, -reach, reach), 0, uniform(random, -reach, reach)),
                        uniform(random, -720, 720));
            placeSensor(right, left.absoluteLine.start, body->getRotation().Y);
            const float expectedLeft = referenceItemReading(left, items);
            const float expectedRight = referenceItemReading(right, items);
            EXPECT_TRUE(sameReading(left.getItemProximity(&items), expectedLeft));
            EXPECT_TRUE(sameReading(right.getItemProximity(&items), expectedRight));
            EXPECT_TRUE(sameReading(filed.reading(left, items), expectedLeft)) << "filed";
            EXPECT_TRUE(sameReading(filed.reading(right, items), expectedRight)) << "filed";
        }
    }
}

// Where a grid could go wrong: items on cell borders and outside the arena,
// equally near items whose later one lies in a cell the walk reaches first,
// an item right at the reach, and a segment of no length.
TEST_F(ItemQueriesTest, SensorReadingsMatchTheListScanAtTheEdges)
{
    struct Case {
        const char* name;
        vector3df base;
        float heading;
        std::vector<vector3df> items;
    };
    const Case cases[] = {
        // 0.09375, 0.125 and 0.15625 are exact, so these two items lie
        // exactly equally far from the base, one on the segment, one off it.
        {"equally near: the earlier item wins", {0, 0, 0}, 0, {{0, 0.09375f, -0.125f}, {0, 0, -0.15625f}}},
        {"equally near, other order", {0, 0, 0}, 0, {{0, 0, -0.15625f}, {0, 0.09375f, -0.125f}}},
        {"equally near in two cells",
         {0.5f, 0, 0},
         0,
         {{0.5f, 0, -0.15625f}, {0.40625f, 0, -0.125f}, {0.59375f, 0, -0.125f}}},
        {"items on cell borders", {0.0f, 0, 1.5f}, 0, {{0.5f, 0.05f, 0.5f}, {0, 0.05f, 1.0f}, {0, 0.05f, 0.5f}}},
        {"exactly at the reach", {0.0f, 0, 0.0f}, 0, {{0.1f, 0, -1}, {-0.1f, 0, -0.5f}}},
        {"outside the arena", {4.4f, 0, 4.4f}, -135, {{5.2f, 0.05f, 5.0f}, {9.0f, 0.05f, 9.0f}, {5.0f, 0.05f, 5.2f}}},
        {"a sensor reaching out of the arena", {4.0f, 0, 0}, -90, {{5.5f, 0.05f, 0.02f}, {4.9f, 0.05f, -0.05f}}},
    };
    VehicleSensor sensor(body, vector3df(0, 0, 0), vector3df(0, 0, -1), 2.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemManager items(engine.world, 0);
        for (const vector3df& position : c.items)
            items.addItem(position);
        placeSensor(sensor, c.base, c.heading);
        const float expected = referenceItemReading(sensor, items);
        EXPECT_TRUE(sameReading(sensor.getItemProximity(&items), expected));
        EXPECT_TRUE(sameReading(StartOfStep(items).reading(sensor, items), expected)) << "filed";
    }

    // A segment of no length reads like the scan: the first item, whatever its place.
    ItemManager items(engine.world, 0);
    items.addItem(vector3df(3, 0.05f, 3));
    items.addItem(vector3df(0, 0.05f, 0));
    VehicleSensor point(body, vector3df(0, 0, 0), vector3df(0, 0, -1), 0.0f);
    placeSensor(point, vector3df(0, 0, 0), 0);
    EXPECT_TRUE(sameReading(point.getItemProximity(&items), referenceItemReading(point, items)));
    EXPECT_TRUE(sameReading(StartOfStep(items).reading(point, items), referenceItemReading(point, items)));
}

// Cars among crowded items collect what the scan collects: the first item in
// list order within reach, items right at the reach included; and the search
// ahead of a step spread over threads finds it first.
TEST_F(ItemQueriesTest, PickUpsMatchTheListScan)
{
    modules::programRandom().seed(31);
    ItemManager items(engine.world, 1500);
    std::vector<Vehicle*> cars;
    for (int i = 0; i < 300; ++i) {
        const vector3df position(uniform(random, -4.6f, 4.6f), 0, uniform(random, -4.6f, 4.6f));
        if (i % 10 == 0) {
            // One item exactly at the reach along an axis, one just inside it.
            items.addItem(position + vector3df(0.2f, 0, 0));
            items.addItem(position + vector3df(0, 0, -0.19999f));
        }
        cars.push_back(new Vehicle(engine.sceneManager, networkWithOutputs(0.5f, 0.5f), engine.world->wallSelector,
                                   &items, position));
    }
    int collected = 0;
    for (size_t k = 0; k < cars.size(); ++k) {
        SCOPED_TRACE(k);
        const u32 expected = referencePickUp(cars[k]->node->getPosition(), items);
        EXPECT_EQ(StartOfStep(items).pickUp(cars[k]->node->getPosition()), expected) << "filed";
        const std::vector<vector3df> before = positionsOf(items);
        cars[k]->update(TIME_STEP);
        const std::vector<u32> moved = movedItems(before, items);
        if (expected == ItemGrid::NONE) {
            EXPECT_TRUE(moved.empty());
            EXPECT_EQ(cars[k]->fitness, 0.0f);
        } else {
            ASSERT_EQ(moved.size(), 1u);
            EXPECT_EQ(moved[0], expected);
            EXPECT_EQ(cars[k]->fitness, 1.0f);
            ++collected;
        }
    }
    EXPECT_GT(collected, 50) << "the scene must be crowded enough for this test to mean anything";
    for (Vehicle* car : cars)
        delete car;
}

// An item collected in a step lands where a later car of the same step finds it.
TEST_F(ItemQueriesTest, AnItemReplacedInAStepIsCollectedByALaterCarInThatStep)
{
    ItemManager items(engine.world, 0);
    items.addItem(vector3df(-3, 0.05f, -3));
    items.addItem(vector3df(3, 0.05f, 3));
    const unsigned seed = 77;
    modules::programRandom().seed(seed);
    const float x = modules::fRand2() * engine.world->arenaSize.Width * 0.5f;
    const float z = modules::fRand2() * engine.world->arenaSize.Height * 0.5f;
    modules::programRandom().seed(seed);

    Vehicle first(engine.sceneManager, networkWithOutputs(0.5f, 0.5f), engine.world->wallSelector, &items,
                  vector3df(-3, 0, -3));
    Vehicle later(engine.sceneManager, networkWithOutputs(0.5f, 0.5f), engine.world->wallSelector, &items,
                  vector3df(x, 0, z));
    first.update(TIME_STEP);
    ASSERT_EQ(items.positionOf(0), vector3df(x, 0.05f, z));
    later.update(TIME_STEP);
    EXPECT_EQ(first.fitness, 1.0f);
    EXPECT_EQ(later.fitness, 1.0f);
    EXPECT_NE(items.positionOf(0), vector3df(x, 0.05f, z)) << "the later car collected the replacement";
    EXPECT_EQ(items.positionOf(1), vector3df(3, 0.05f, 3));
}

// Read as of a car in a step spread over threads, the items are those of the
// step's start as the moves of the cars up to it left them: an item moved
// twice stands at its first place for the cars between the two moves and
// only at its second after, and moves by later cars are not seen. A sensor
// of no length, which looks at every item, reads as the scan does too.
TEST_F(ItemQueriesTest, ReadingsAfterMovesMatchTheListScanOfTheItemsAsTheyThenStood)
{
    const std::vector<vector3df> start = {{0, 0.05f, -0.5f}, {0.05f, 0.05f, -1.0f}, {3, 0.05f, 3}, {-3, 0.05f, 3}};
    struct Move {
        u32 item;
        vector3df to;
        u32 car;
    };
    // Item 0 comes nearer on the line at car 2 and leaves it at car 5, so
    // its first place must not be seen from car 5 on; item 2 arrives on the
    // line at car 4; item 3 stands at the sensors' base from car 6 to car 8;
    // item 1 leaves at car 7.
    const std::vector<Move> moves = {{0, {0.01f, 0.05f, -0.4f}, 2}, {2, {0, 0.05f, -0.75f}, 4},
                                     {0, {2, 0.05f, 2}, 5},         {3, {0.03f, 0.05f, 0.02f}, 6},
                                     {1, {-2, 0.05f, -2}, 7},       {3, {-3, 0.05f, -3}, 8}};
    ItemManager items(engine.world, 0);
    for (const vector3df& position : start)
        items.addItem(position);
    StartOfStep filed(items);
    filed.moves.prepare(ARENA, 0.125f, moves.size(), items.count());
    filed.moves.clear();
    for (const Move& move : moves)
        filed.moves.record(move.item, move.to, move.car);
    filed.moves.seal();

    VehicleSensor line(body, vector3df(0, 0, 0), vector3df(0, 0, -1), 2.0f);
    VehicleSensor point(body, vector3df(0, 0, 0), vector3df(0, 0, -1), 0.0f);
    placeSensor(line, vector3df(0, 0, 0), 0);
    placeSensor(point, vector3df(0, 0, 0), 0);
    std::vector<float> lineReadings;
    for (u32 car : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 9u}) {
        SCOPED_TRACE(car);
        ItemManager then(engine.world, 0);
        for (const vector3df& position : start)
            then.addItem(position);
        for (const Move& move : moves) {
            if (move.car <= car)
                then.moveItem(move.item, move.to);
        }
        for (const VehicleSensor* sensor : {&line, &point})
            EXPECT_TRUE(sameReading(sensor->readItemsAfter(filed.start, &items, filed.moves, car),
                                    referenceItemReading(*sensor, then)));
        lineReadings.push_back(referenceItemReading(line, then));
    }
    EXPECT_EQ(std::set<float>(lineReadings.begin(), lineReadings.end()).size(), 4u)
        << "the moves must change what the line reads";
}

// A recorded run: a crowded world stepped as fast mode steps it, through
// several generations, with every car's readings, pick-up and collision
// response checked against the reference path (list scans and the engine's
// octree selector) before the car moves.
TEST(ReferencePath, ACrowdedRunMatchesItStepByStep)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    World* world = engine.world;
    auto* grid = dynamic_cast<modules::GridTriangleSelector*>(world->wallSelector);
    ASSERT_NE(grid, nullptr);
    irr::scene::ITriangleSelector* octree = const_cast<irr::scene::ITriangleSelector*>(grid->engineSelector());
    irr::scene::ISceneCollisionManager* collisions = engine.sceneManager->getSceneCollisionManager();

    modules::programRandom().seed(1234);
    world->itemCount = 600;
    world->vehicleCount = 100;
    world->generationTime = 2.0f;
    world->beginRun(new modules::Evolver(100, 2, 1, 0.8f, 0.05f, 10.0f, randomNetwork()));

    std::vector<vector3df> animated;
    irr::u32 timeMs = 0;
    int wallReadings = 0;
    int itemReadings = 0;
    int pickUps = 0;
    int responses = 0;
    while (world->evolver->generation < 3) {
        ItemManager& items = *world->itemManager;
        const bool generationEnds = world->elapsedTime + TIME_STEP >= world->generationTime;
        for (Vehicle* car : world->vehicles) {
            for (VehicleSensor* sensor : car->sensors) {
                sensor->updateAbsoluteLine(car->pose->transformation());
                const float wall = referenceWallReading(*sensor, octree);
                ASSERT_TRUE(sameReading(sensor->getWallProximity(grid), wall));
                ASSERT_TRUE(sameReading(sensor->getItemProximity(&items), referenceItemReading(*sensor, items)));
                wallReadings += wall != 0.0f;
                itemReadings += referenceItemReading(*sensor, items) != 0.0f;
            }
        }
        if (!generationEnds) {
            // World::update's quiet path, car by car: each collects before the next one looks.
            world->elapsedTime += TIME_STEP;
            for (Vehicle* car : world->vehicles) {
                const u32 expected = referencePickUp(car->node->getPosition(), items);
                const std::vector<vector3df> ahead = positionsOf(items);
                car->update(TIME_STEP);
                const std::vector<u32> moved = movedItems(ahead, items);
                ASSERT_EQ(moved, expected == ItemGrid::NONE ? std::vector<u32>() : std::vector<u32>{expected});
                pickUps += expected != ItemGrid::NONE;
            }
        } else {
            world->update(TIME_STEP);
            animated.clear();
        }

        // The animation pass, each car's response checked against the octree
        // from where its last pass left it.
        timeMs += 33;
        if (animated.size() == world->vehicles.size()) {
            for (size_t k = 0; k < world->vehicles.size(); ++k) {
                Vehicle* car = world->vehicles[k];
                const irr::core::aabbox3df& box = car->node->getBoundingBox();
                const vector3df radius = (box.MaxEdge - box.MinEdge) * 0.5f;
                const vector3df velocity = car->node->getPosition() - animated[k];
                irr::core::triangle3df triangles[2];
                vector3df hits[2];
                bool falling[2];
                irr::scene::ISceneNode* nodes[2];
                vector3df results[2];
                irr::scene::ITriangleSelector* selectors[2] = {octree, grid};
                for (int s = 0; s < 2; ++s)
                    results[s] = collisions->getCollisionResultPosition(selectors[s], animated[k], radius, velocity,
                                                                        triangles[s], hits[s], falling[s], nodes[s],
                                                                        0.0f, vector3df(0, 0, 0));
                ASSERT_TRUE(std::memcmp(&results[0], &results[1], sizeof results[0]) == 0) << "car " << k;
                responses += !(results[0] == animated[k] + velocity);
            }
        }
        world->animateCars(timeMs);
        animated.clear();
        for (Vehicle* car : world->vehicles)
            animated.push_back(car->node->getPosition());
    }
    EXPECT_GT(wallReadings, 1000);
    EXPECT_GT(itemReadings, 1000);
    EXPECT_GT(pickUps, 100);
    EXPECT_GT(responses, 50) << "cars must meet the walls for this test to mean anything";
}
