#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "evolution/Evolver.h"
#include "nn/RandomGenerator.h"
#include "support/NullEngine.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"
#include "world/VehicleSensor.h"
#include "world/WallResponse.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::u32;
using irr::core::vector3df;
using modules::engine;
using modules::ItemManager;
using modules::TIME_STEP;
using modules::Vehicle;
using modules::World;

namespace {

// Everything a step leaves behind that a later step or a result reads: each
// car's place, heading, readings, decisions and fitness, each item's place,
// and the random generator's state, as bits.
struct Snapshot {
    std::vector<u32> bits;
    std::vector<std::string> labels;
    std::vector<unsigned char> random;

    void add(const std::string& label, float value)
    {
        u32 word;
        std::memcpy(&word, &value, sizeof word);
        bits.push_back(word);
        labels.push_back(label);
    }
    void add(const std::string& label, const vector3df& v)
    {
        add(label + ".x", v.X);
        add(label + ".y", v.Y);
        add(label + ".z", v.Z);
    }
};

Snapshot snapshotOf(const World& world)
{
    Snapshot snapshot;
    for (size_t k = 0; k < world.vehicles.size(); ++k) {
        const Vehicle& car = *world.vehicles[k];
        const std::string name = "car " + std::to_string(k);
        snapshot.add(name + " position", car.node->getPosition());
        snapshot.add(name + " rotation", car.node->getRotation());
        snapshot.add(name + " absolute", car.node->getAbsolutePosition());
        for (size_t r = 0; r < car.readings().size(); ++r)
            snapshot.add(name + " reading " + std::to_string(r), car.readings()[r]);
        for (size_t d = 0; d < car.decisions().size(); ++d)
            snapshot.add(name + " decision " + std::to_string(d), car.decisions()[d]);
        snapshot.add(name + " fitness", car.fitness);
    }
    if (world.itemManager) {
        for (u32 i = 0; i < world.itemManager->count(); ++i) {
            snapshot.add("item " + std::to_string(i), world.itemManager->positionOf(i));
            snapshot.add("item node " + std::to_string(i), world.itemManager->items[i]->getAbsolutePosition());
        }
    }
    std::string kind;
    modules::programRandom().capture(kind, snapshot.random);
    return snapshot;
}

// The first difference, named, or empty.
std::string firstDifference(const Snapshot& expected, const Snapshot& actual)
{
    if (expected.labels != actual.labels)
        return "different cars or items";
    for (size_t i = 0; i < expected.bits.size(); ++i) {
        if (expected.bits[i] != actual.bits[i])
            return expected.labels[i];
    }
    if (expected.random != actual.random)
        return "random state";
    return "";
}

struct Scene {
    const char* name;
    int cars;
    int items;
    // Cars and items are scattered over a square this wide.
    float spread;
    float generationTime;
    int steps;
    // Arranges the scene after the cars are made, before the first step.
    std::function<void(World&)> arrange;
};

// Runs a scene from a fixed seed with `threads` threads, always stepping the
// cars together when there is more than one, and keeps a snapshot per step.
std::vector<Snapshot> runScene(const Scene& scene, unsigned threads, int* pickUps = nullptr)
{
    World& world = *engine.world;
    world.setThreadCount(threads, false);
    modules::programRandom().seed(4321);
    world.arenaSize = irr::core::dimension2d<irr::f32>(scene.spread, scene.spread);
    world.itemCount = scene.items;
    world.vehicleCount = scene.cars;
    world.generationTime = scene.generationTime;
    world.beginRun(new modules::Evolver(scene.cars, 2, 1, 0.8f, 0.1f, 10.0f, randomNetwork()));
    if (scene.arrange)
        scene.arrange(world);

    std::vector<Snapshot> snapshots;
    u32 timeMs = 0;
    for (int step = 0; step < scene.steps; ++step) {
        float fitnessBefore = 0;
        for (const Vehicle* car : world.vehicles)
            fitnessBefore += car->fitness;
        world.update(TIME_STEP);
        if (pickUps && world.elapsedTime > 0) {
            for (const Vehicle* car : world.vehicles)
                *pickUps += static_cast<int>(car->fitness);
            *pickUps -= static_cast<int>(fitnessBefore);
        }
        timeMs += 33;
        if (step % 5 == 4) {
            // A drawn frame: the responses ahead of the scene's animation pass.
            world.respondToWalls(timeMs);
            animateScene(timeMs);
        } else {
            world.animateCars(timeMs);
        }
        snapshots.push_back(snapshotOf(world));
    }
    world.endRun();
    world.arenaSize = irr::core::dimension2d<irr::f32>(9, 9);
    return snapshots;
}

// Every other item sits exactly on the one before it, so pick-ups and
// readings meet ties that the earlier item must win.
void pairUpItems(World& world)
{
    ItemManager& items = *world.itemManager;
    for (u32 i = 1; i < items.count(); i += 2)
        items.moveItem(i, items.positionOf(i - 1));
}

// Cars on a tight lattice around a lattice of items, each with an item
// exactly at the pick-up reach and another exactly on its left sensor.
void recordedCrowd(World& world)
{
    ItemManager& items = *world.itemManager;
    for (size_t k = 0; k < world.vehicles.size(); ++k) {
        Vehicle& car = *world.vehicles[k];
        const vector3df place(-1.0f + 0.25f * static_cast<float>(k % 8), 0, -1.0f + 0.25f * static_cast<float>(k / 8));
        car.node->setPosition(place);
        car.node->setRotation(vector3df(0, 45.0f * static_cast<float>(k % 8), 0));
        car.node->updateAbsolutePosition();
        const u32 first = static_cast<u32>(2 * k) % items.count();
        items.moveItem(first, place + vector3df(0.2f, 0.05f, 0));
        items.moveItem(first + 1, place + car.sensors[0]->relativeLine.end * 0.5f + vector3df(0, 0.05f, 0));
    }
}

const std::vector<Scene>& scenes()
{
    static const std::vector<Scene> all = {
        {"the default size", 20, 60, 9.0f, 1.0f, 70, nullptr},
        {"many cars on few items", 160, 12, 2.0f, 1.0f, 70, nullptr},
        {"paired items", 120, 80, 3.0f, 1.0f, 70, pairUpItems},
        {"a recorded crowd", 48, 100, 2.5f, 1.5f, 60, recordedCrowd},
        // So dense that most cars collect in every step: the moved items are
        // too many to look through one by one, and the item a car read first
        // was often taken by an earlier car.
        {"a dense crowd", 300, 600, 2.5f, 1.0f, 40, nullptr},
        {"cars at the walls", 80, 200, 9.0f, 4.0f, 130,
         [](World& world) {
             // Heading straight into the walls from just inside them.
             for (size_t k = 0; k < world.vehicles.size(); ++k) {
                 Vehicle& car = *world.vehicles[k];
                 const float along = -4.0f + 8.0f * static_cast<float>(k) / static_cast<float>(world.vehicles.size());
                 const int side = static_cast<int>(k % 4);
                 const vector3df places[4] = {{along, 0, -4.2f}, {along, 0, 4.2f}, {-4.2f, 0, along}, {4.2f, 0, along}};
                 const float headings[4] = {0, 180, 90, 270};
                 car.node->setPosition(places[side]);
                 car.node->setRotation(vector3df(0, headings[side], 0));
                 car.node->updateAbsolutePosition();
             }
         }},
    };
    return all;
}

} // namespace

// The same scene, from the same seed, stepped with 2, 3 and 8 threads leaves
// after every step exactly what one thread leaves: places, readings,
// decisions, fitness, items and the random generator's state. The scenes
// cover crowds where cars often see items that earlier cars of the same step
// took or placed, ties between items on the same spot, and cars meeting the
// walls, through the ends of generations.
TEST(ParallelStep, EveryThreadCountMatchesOneThreadStepByStep)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        int pickUps = 0;
        const std::vector<Snapshot> expected = runScene(scene, 1, &pickUps);
        if (scene.items < scene.cars) {
            EXPECT_GT(pickUps, scene.steps) << "the crowd must collect often for the scene to mean anything";
        }
        for (unsigned threads : {2u, 3u, 8u}) {
            SCOPED_TRACE(threads);
            const std::vector<Snapshot> actual = runScene(scene, threads);
            ASSERT_EQ(actual.size(), expected.size());
            for (size_t step = 0; step < expected.size(); ++step)
                ASSERT_EQ(firstDifference(expected[step], actual[step]), "") << "step " << step;
        }
    }
}

// The response the cars use sweeps exactly as the engine's collision
// response animator does: one car under each, side by side, driven by the
// same random moves into and along the walls, with restarts at time 0, and
// answered ahead through another scene's collision manager and walls.
TEST(ParallelStep, WallResponseMatchesTheEngineAnimator)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    irr::scene::ISceneManager* scene = engine.sceneManager;
    irr::scene::ITriangleSelector* walls = engine.world->wallSelector;
    irr::scene::ISceneManager* otherScene = scene->createNewSceneManager(false);
    irr::scene::IAnimatedMeshSceneNode* otherWallsNode =
        otherScene->addAnimatedMeshSceneNode(scene->getMesh("walls.b3d"));
    modules::GridTriangleSelector* otherWalls = new modules::GridTriangleSelector(
        otherScene, otherWallsNode->getMesh()->getMesh(0, 255, -1, -1), otherWallsNode, 1, 1.0f);

    irr::scene::IAnimatedMeshSceneNode* nodes[2];
    for (auto*& node : nodes)
        node = scene->addAnimatedMeshSceneNode(scene->getMesh("vehicle.b3d"));
    const irr::core::aabbox3df& box = nodes[0]->getBoundingBox();
    const vector3df radius = (box.MaxEdge - box.MinEdge) * 0.5f;
    irr::scene::ISceneNodeAnimator* engineResponse =
        scene->createCollisionResponseAnimator(walls, nodes[0], radius, vector3df(0, 0, 0), vector3df(0, 0, 0), 0.0f);
    nodes[0]->addAnimator(engineResponse);
    engineResponse->drop();
    modules::WallResponse* response =
        new modules::WallResponse(scene->getSceneCollisionManager(), walls, nodes[1], radius);
    nodes[1]->addAnimator(response);
    response->drop();

    std::mt19937 random(17);
    std::uniform_real_distribution<float> step(-0.12f, 0.12f);
    std::uniform_real_distribution<float> place(-4.6f, 4.6f);
    u32 timeMs = 0;
    int blocked = 0;
    for (int pass = 0; pass < 3000; ++pass) {
        SCOPED_TRACE(pass);
        if (pass % 400 == 0) {
            const vector3df start(place(random), 0, place(random));
            for (auto* node : nodes)
                node->setPosition(start);
        } else {
            // Most moves push outwards, so that the cars spend their time at the walls.
            const vector3df position = nodes[0]->getPosition();
            const vector3df move(step(random) + 0.03f * (position.X > 0 ? 1 : -1), 0,
                                 step(random) + 0.03f * (position.Z > 0 ? 1 : -1));
            for (auto* node : nodes)
                node->setPosition(position + move);
        }
        const vector3df wanted = nodes[0]->getPosition();
        timeMs = pass % 500 == 250 ? 0 : timeMs + 33;
        if (pass % 3 == 0)
            response->respondAhead(timeMs, otherScene->getSceneCollisionManager(), otherWalls);
        for (auto* node : nodes)
            node->OnAnimate(timeMs);
        const vector3df a = nodes[0]->getPosition();
        const vector3df b = nodes[1]->getPosition();
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a.X << "," << a.Z << " against " << b.X << "," << b.Z;
        blocked += !(a == wanted);
    }
    EXPECT_GT(blocked, 300) << "the cars must meet the walls for this test to mean anything";
    otherWalls->drop();
    otherScene->drop();
}
