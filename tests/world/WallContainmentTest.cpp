#include <gtest/gtest.h>

#include <vector>

#include "evolution/Evolver.h"
#include "nn/RandomGenerator.h"
#include "support/NullEngine.h"
#include "world/Vehicle.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::core::vector3df;
using modules::engine;
using modules::Evolver;
using modules::TIME_STEP;
using modules::Vehicle;
using modules::World;

namespace {

const int GENERATIONS = 300;
// Thirty steps: long enough for cars to reach the walls, short enough for
// thousands of fresh starts close to them.
const float GENERATION_TIME = 1.0f;

// Where a ray from inside the arena along an axis first meets a wall.
float innerFace(const vector3df& axis)
{
    const vector3df from = axis * 4.0f;
    vector3df hit;
    irr::core::triangle3df triangle;
    irr::scene::ISceneNode* node = nullptr;
    const bool found = engine.sceneManager->getSceneCollisionManager()->getCollisionPoint(
        irr::core::line3df(from, axis * 10.0f), engine.world->wallSelector, hit, triangle, node);
    EXPECT_TRUE(found);
    return hit.dotProduct(axis);
}

} // namespace

// Cars driven by random and bred networks, stepped exactly as fast mode steps
// them, never get into or through the outer walls.
TEST(WallContainment, CarsStayInsideTheOuterWalls)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    World* world = engine.world;
    const vector3df axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    float faces[4];
    for (int i = 0; i < 4; ++i)
        faces[i] = innerFace(axes[i]);

    modules::programRandom().seed(2024);
    world->itemCount = 60;
    world->vehicleCount = 20;
    world->generationTime = GENERATION_TIME;
    world->beginRun(new Evolver(20, 2, 0, 0.8f, 0.05f, 10.0f, randomNetwork()));

    // Strictly increasing and never 0, or the collision responses start over.
    irr::u32 timeMs = 0;
    int corrections = 0;
    std::vector<vector3df> moved;
    while (world->evolver->generation < GENERATIONS) {
        world->update(TIME_STEP);
        moved.clear();
        for (const Vehicle* vehicle : world->vehicles)
            moved.push_back(vehicle->node->getPosition());
        timeMs += 33;
        animateScene(timeMs);

        for (size_t k = 0; k < world->vehicles.size(); ++k) {
            const vector3df& position = world->vehicles[k]->node->getPosition();
            if (!position.equals(moved[k]))
                ++corrections;
            for (int i = 0; i < 4; ++i) {
                ASSERT_LT(position.dotProduct(axes[i]), faces[i])
                    << "car " << k << " of generation " << world->evolver->generation << " at (" << position.X << ", "
                    << position.Z << ")";
            }
        }
    }
    EXPECT_GT(corrections, 1000) << "the cars must meet the walls for this test to mean anything";
}
