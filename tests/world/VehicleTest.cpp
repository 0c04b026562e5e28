/*
 * Exercises one car at a time, or a few, through single calls of update: sensing, the network's
 * two outputs, turning, moving, collecting and highlighting. The fixture owns the cars and the
 * item manager, and networks with fixed outputs make each movement predictable. update moves the
 * node directly, while wall collisions and the node's absolute transformation are handled in the
 * scene's animation pass. Tests that depend on either must therefore call animateScene between
 * steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <string>
#include <vector>

#include "nn/RandomGenerator.h"
#include "support/NullEngine.h"
#include "world/AnimatedPose.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"
#include "world/VehicleSensor.h"
#include "world/WallResponse.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using modules::engine;
using modules::ItemManager;
using modules::NeuralNetwork;
using modules::TIME_STEP;
using modules::Vehicle;

namespace {

// Degrees turned in one step when the turn output is at 1; at 0 the car turns as far the other
// way. Three such steps make 50 degrees.
const float FULL_TURN = 500.0f * TIME_STEP;

void expectNear(const vector3df& actual, const vector3df& expected, double tolerance = 1e-6)
{
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

// Unit vector a car drives along at this heading: 0 gives (0, 0, -1) and 90 gives (-1, 0, 0). The
// sine and cosine are taken in double so that rounding stays well under the tolerance of the
// comparisons.
vector3df forwardAt(float headingDegrees)
{
    const double radians = headingDegrees * irr::core::DEGTORAD64;
    return vector3df(static_cast<float>(-std::sin(radians)), 0, static_cast<float>(-std::cos(radians)));
}

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        // Collected items are put back at random places, so a fixed seed makes each run of a test
        // repeat.
        modules::programRandom().seed(11);
        items = new ItemManager(engine.world, 0);
    }
    // Cars go first because they were given a pointer to the item manager.
    void TearDown() override
    {
        for (Vehicle* vehicle : vehicles)
            delete vehicle;
        delete items;
    }

    // Without walls of its own the car gets the arena's. The list keeps the car for TearDown to
    // delete, so a test that deletes one itself must take it off the list first.
    Vehicle* addVehicle(const NeuralNetwork& network, const vector3df& position,
                        irr::scene::ITriangleSelector* walls = nullptr)
    {
        vehicles.push_back(
            new Vehicle(engine.sceneManager, network, walls ? walls : engine.world->wallSelector, items, position));
        return vehicles.back();
    }

    ISceneNode* addItem(const vector3df& position) { return items->addItem(position); }

    NullEngine env;
    ItemManager* items = nullptr;
    std::vector<Vehicle*> vehicles;
};

} // namespace

TEST_F(VehicleTest, StartsOnTheFloorWithTwoSensorsAndACollisionResponse)
{
    Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 0.5f), vector3df(1, 0, -2));
    EXPECT_EQ(vehicle->fitness, 0.0f);
    EXPECT_EQ(vehicle->node->getPosition(), vector3df(1, 0, -2));
    EXPECT_EQ(vehicle->node->getRotation(), vector3df(0, 0, 0));
    EXPECT_EQ(vehicle->velocity, vector3df(0, 0, 0));
    ASSERT_EQ(vehicle->sensors.size(), 2u);
    expectNear(vehicle->sensors[0]->relativeLine.end, vector3df(0.48507127f, 0, -1.9402851f));
    expectNear(vehicle->sensors[1]->relativeLine.end, vector3df(-0.48507127f, 0, -1.9402851f));
    // The pose is noted after the collision response has moved the car.
    const irr::core::list<irr::scene::ISceneNodeAnimator*>& animators = vehicle->node->getAnimators();
    // The order in the list is the order in which the animators run in a pass.
    ASSERT_EQ(animators.size(), 2u);
    EXPECT_EQ(*animators.begin(), vehicle->wallResponse);
    EXPECT_EQ(*animators.getLast(), vehicle->pose);
    EXPECT_EQ(vehicle->savedAmbientColor,
              engine.sceneManager->getMesh("vehicle.b3d")->getMesh(0)->getMeshBuffer(0)->getMaterial().AmbientColor);
}

TEST_F(VehicleTest, DestructionTakesTheNodeOutOfTheScene)
{
    Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 0.5f), vector3df(0, 0, 0));
    ISceneNode* node = vehicle->node;
    // The extra reference keeps the node alive past the car's destructor, so that its parent can
    // still be looked at. Clearing the list keeps TearDown from deleting the car a second time.
    node->grab();
    vehicles.clear();
    delete vehicle;
    EXPECT_EQ(node->getParent(), nullptr);
    node->drop();
}

// An output from 0 to 1 is stretched to -1 to 1, so 0.5 means no movement. Turning is scaled by
// FULL_TURN and driving by TIME_STEP, that is one unit a second at full speed. The turn comes
// first: with both outputs at 1 the move already follows the new heading. No animation pass runs
// here, so no collision response alters the result.
TEST_F(VehicleTest, OutputsTurnAndDriveTheCar)
{
    struct Case {
        const char* name;
        float turnOutput, speedOutput, startHeading;
        float expectedHeading;
        vector3df expectedMove;
    };
    const float step = TIME_STEP;
    const Case cases[] = {
        {"0.5 and 0.5 hold still", 0.5f, 0.5f, 30, 30, {0, 0, 0}},
        {"full turn one way", 1, 0.5f, 0, FULL_TURN, {0, 0, 0}},
        {"full turn the other way", 0, 0.5f, 0, -FULL_TURN, {0, 0, 0}},
        {"forward at heading 0 is -Z", 0.5f, 1, 0, 0, {0, 0, -step}},
        {"forward at heading 90 is -X", 0.5f, 1, 90, 90, {-step, 0, 0}},
        {"backward at heading 0 is +Z", 0.5f, 0, 0, 0, {0, 0, step}},
        {"the turn applies to this step's move", 1, 1, 0, FULL_TURN, forwardAt(FULL_TURN) * step},
        {"the heading is not wrapped", 1, 0.5f, 350, 350 + FULL_TURN, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vector3df start(1, 0, 1);
        Vehicle* vehicle = addVehicle(networkWithOutputs(c.turnOutput, c.speedOutput), start);
        vehicle->node->setRotation(vector3df(0, c.startHeading, 0));
        vehicle->update(TIME_STEP);
        EXPECT_NEAR(vehicle->node->getRotation().Y, c.expectedHeading, 1e-4);
        EXPECT_EQ(vehicle->node->getRotation().X, 0.0f);
        EXPECT_EQ(vehicle->node->getRotation().Z, 0.0f);
        expectNear(vehicle->node->getPosition(), start + c.expectedMove);
        expectNear(vehicle->velocity, c.expectedMove);
    }
}

TEST_F(VehicleTest, FullTurnAddsUpOverSteps)
{
    Vehicle* vehicle = addVehicle(networkWithOutputs(1, 0.5f), vector3df(0, 0, 0));
    for (int i = 0; i < 3; ++i)
        vehicle->update(TIME_STEP);
    EXPECT_NEAR(vehicle->node->getRotation().Y, 50.0f, 1e-4);
}

// The node is lifted to 0.4 by hand; the step has to bring it back to 0 and not just leave the
// height as it was.
TEST_F(VehicleTest, AlwaysEndsTheStepOnTheFloor)
{
    Vehicle* vehicle = addVehicle(networkWithOutputs(0.7f, 0.9f), vector3df(0, 0, 0));
    vehicle->node->setPosition(vector3df(0.5f, 0.4f, 0.5f));
    vehicle->update(TIME_STEP);
    EXPECT_EQ(vehicle->node->getPosition().Y, 0.0f);
}

// Two sensors with two readings each give four inputs, which a first layer of three refuses. Zero
// outputs are not a standstill: they mean full turn the negative way and full speed backward,
// hence the negative factor on the forward vector below.
TEST_F(VehicleTest, NetworkThatRefusesTheInputsDrivesWithZeroOutputs)
{
    NeuralNetwork threeInputs = networkWithOutputs(0.5f, 0.5f);
    threeInputs.layers[0].resize(3);
    Vehicle* vehicle = addVehicle(threeInputs, vector3df(0, 0, 0));
    testing::internal::CaptureStdout();
    vehicle->update(TIME_STEP);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "Error: NeuralNetwork::process: incorrect number of inputs given\n");
    EXPECT_NEAR(vehicle->node->getRotation().Y, -FULL_TURN, 1e-4);
    expectNear(vehicle->node->getPosition(), forwardAt(-FULL_TURN) * -TIME_STEP);
}

TEST_F(VehicleTest, CollectsAnItemWithinReach)
{
    struct Case {
        const char* name;
        vector3df offset;
        float expectedFitness;
    };
    const Case cases[] = {
        {"under the car", {0, 0.05f, 0}, 1},
        {"0.19 across the floor", {0.19f, 0.05f, 0}, 1},
        {"0.195 across the floor is out of reach", {0, 0.05f, 0.195f}, 0},
        {"far away", {1, 0.05f, 1}, 0},
    };
    const vector3df position(-1, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 0.5f), position);
        ISceneNode* item = addItem(position + c.offset);
        vehicle->update(TIME_STEP);
        EXPECT_EQ(vehicle->fitness, c.expectedFitness);
        EXPECT_EQ(item->getPosition() != position + c.offset, c.expectedFitness > 0)
            << "a collected item leaves its place";
        EXPECT_EQ(items->positionOf(0), item->getPosition());
        // Empties the list so that the next case's item is at index 0 again and is the only one
        // that can be collected.
        items->clear();
    }
}

// The search passes over the far item at index 0 and stops at the first one in reach. The
// collected item is replaced in its own slot, index 1, so the other two keep their indices and the
// count stays at 3.
TEST_F(VehicleTest, CollectsAtMostOneItemPerStepInListOrder)
{
    const vector3df position(2, 0, 2);
    Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 0.5f), position);
    ISceneNode* far = addItem(vector3df(-2, 0.05f, -2));
    ISceneNode* first = addItem(position + vector3df(0.1f, 0.05f, 0));
    ISceneNode* second = addItem(position + vector3df(-0.1f, 0.05f, 0));
    const vector3df firstPlace = first->getPosition();
    const vector3df secondPlace = second->getPosition();

    vehicle->update(TIME_STEP);
    EXPECT_EQ(vehicle->fitness, 1.0f);
    EXPECT_NE(first->getPosition(), firstPlace) << "the first item in reach is collected";
    ASSERT_EQ(items->items.size(), 3u);
    EXPECT_EQ(items->items[0], far);
    EXPECT_EQ(items->items[2], second);
    EXPECT_EQ(second->getPosition(), secondPlace) << "only one item per step";

    // The replacement lands at random; keep it out of reach.
    items->moveItem(1, vector3df(-3, 0.05f, 3));
    vehicle->update(TIME_STEP);
    EXPECT_EQ(vehicle->fitness, 2.0f);
    EXPECT_EQ(items->items[0], far);
}

// A new node's absolute transformation is still the identity, while its position is already set.
// The sensors use the former, so in the first step they sense from the world's origin, whereas
// collecting and moving use the latter.
TEST_F(VehicleTest, FirstStepSensesFromWhereTheNodeWasMade)
{
    const vector3df start(2, 0, 1);
    Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 1), start);
    addItem(start + vector3df(0, 0.05f, 0));

    vehicle->update(TIME_STEP);
    // Collection and movement use the start position at once ...
    EXPECT_EQ(vehicle->fitness, 1.0f);
    expectNear(vehicle->node->getPosition(), start + vector3df(0, 0, -TIME_STEP));
    // ... but no animation pass has moved the node's absolute transformation yet.
    expectNear(vehicle->sensors[0]->absoluteLine.start, vector3df(0, 0, 0));
    expectNear(vehicle->sensors[0]->absoluteLine.end, vector3df(0.48507127f, 0, -1.9402851f));

    // The pass brings the absolute transformation up to the position after the first move. The
    // second step senses before it moves, so its lines start one TIME_STEP along -Z and not two.
    animateScene(1);
    vehicle->update(TIME_STEP);
    expectNear(vehicle->sensors[0]->absoluteLine.start, start + vector3df(0, 0, -TIME_STEP));
    expectNear(vehicle->sensors[1]->absoluteLine.end, start + vector3df(-0.48507127f, 0, -1.9402851f - TIME_STEP));
}

// Each network turns by one reading only, so the heading tells which reading
// went into which input.
TEST_F(VehicleTest, FeedsWallThenItemReadingsOfSensorZeroThenOne)
{
    // The wall spans X from 0.1 to 1, where sensor 0 crosses it at 0.2425; sensor 1 passes at
    // -0.2425 and misses it. The item is raised by 0.05, within the 0.1 a sensor sees, and is
    // about 1.5 from the car, so it is never collected and serves all four cars.
    const vector3df sensor0End(0.48507127f, 0, -1.9402851f);
    const vector3df sensor1End(-0.48507127f, 0, -1.9402851f);
    // A wall across the middle of sensor 0 only, an item at three quarters of sensor 1.
    irr::scene::ITriangleSelector* walls = makeWallSelector({wallAcrossZ(sensor0End.Z * 0.5f, 0.1f, 1.0f)});
    const vector3df itemPosition = sensor1End * 0.75f + vector3df(0, 0.05f, 0);
    addItem(itemPosition);
    const float expectedInputs[] = {0.5f, 0.0f, 0.0f,
                                    static_cast<float>(itemPosition.getDistanceFrom(sensor1End) / 2.0)};

    for (int input = 0; input < 4; ++input) {
        SCOPED_TRACE(input);
        NeuralNetwork network = networkWithOutputs(0.5f, 0.5f);
        // With this single weight the turn output becomes the sigmoid of one input. A wall reading
        // of 0.5 gives 0.6225, stretched to 0.2449, a turn of about 4.08 degrees; a reading of 0
        // leaves the heading at 0.
        network.layers[1][0].weights[input] = 1.0f;
        Vehicle* vehicle = addVehicle(network, vector3df(0, 0, 0), walls);
        vehicle->update(TIME_STEP);
        const double turn = 2.0 / (1.0 + std::exp(-expectedInputs[input])) - 1.0;
        EXPECT_NEAR(vehicle->node->getRotation().Y, turn * FULL_TURN, 1e-4);
    }
    walls->drop();
}

// Ninety steps at full speed cover 3 units, while the ray shows a wall less than 2 units ahead, so
// an unstopped car would end beyond it.
TEST_F(VehicleTest, WallStopsTheCar)
{
    // Facing +X towards the east wall of the arena, at full speed.
    const vector3df start(4.0f, 0, 0);
    vector3df wallFace;
    irr::core::triangle3df triangle;
    ISceneNode* hitNode = nullptr;
    ASSERT_TRUE(engine.sceneManager->getSceneCollisionManager()->getCollisionPoint(
        irr::core::line3df(start, start + vector3df(2, 0, 0)), engine.world->wallSelector, wallFace, triangle,
        hitNode));
    Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 1), start);
    vehicle->node->setRotation(vector3df(0, -90, 0));

    float furthest = 0;
    for (irr::u32 step = 1; step <= 90; ++step) {
        vehicle->update(TIME_STEP);
        // The collision response is an animator, so it corrects the car only in this pass. The
        // time has to grow from step to step and must not be 0, or the response starts over.
        animateScene(step * 33);
        furthest = std::max(furthest, vehicle->node->getPosition().X);
    }
    EXPECT_GT(furthest, wallFace.X - 0.2f) << "the car reached the wall";
    EXPECT_LT(furthest, wallFace.X);
}

TEST_F(VehicleTest, HighlightTintsOneCarRedAndRestoresItsOwnColour)
{
    Vehicle* first = addVehicle(networkWithOutputs(0.5f, 0.5f), vector3df(0, 0, 0));
    Vehicle* second = addVehicle(networkWithOutputs(0.5f, 0.5f), vector3df(1, 0, 0));
    const irr::video::SColor own = first->node->getMaterial(0).AmbientColor;
    ASSERT_NE(own, irr::video::SColor(0xFFFF0000)) << "the car mesh must not be red already";

    // The second call must not save the red tint as the car's own colour, or switching the
    // highlight off would leave the car red.
    first->setHighlight(true);
    first->setHighlight(true);
    EXPECT_EQ(first->node->getMaterial(0).AmbientColor, irr::video::SColor(0xFFFF0000));
    // The other car and the cached mesh keep their colour because the tint goes to the node's own
    // copy of the material.
    EXPECT_EQ(second->node->getMaterial(0).AmbientColor, own);
    EXPECT_EQ(engine.sceneManager->getMesh("vehicle.b3d")->getMesh(0)->getMeshBuffer(0)->getMaterial().AmbientColor,
              own);

    first->setHighlight(false);
    EXPECT_EQ(first->node->getMaterial(0).AmbientColor, own);
    EXPECT_EQ(first->savedAmbientColor, own);
}

// For an index without a material, Irrlicht's getMaterial returns the global IdentityMaterial.
// Tinting that one would show in everything else that uses it, so setHighlight has to leave a car
// without materials alone.
TEST_F(VehicleTest, HighlightOfACarWithoutMaterialsLeavesTheSharedMaterialAlone)
{
    irr::scene::IMeshCache* cache = engine.sceneManager->getMeshCache();
    cache->removeMesh(engine.sceneManager->getMesh("vehicle.b3d"));
    irr::scene::SMesh* empty = new irr::scene::SMesh();
    irr::scene::SAnimatedMesh* emptyAnimated = new irr::scene::SAnimatedMesh(empty);
    // The animated mesh holds its own reference by now, and so does the cache after addMesh below;
    // each drop gives up only the one that came from new.
    empty->drop();
    cache->addMesh("vehicle.b3d", emptyAnimated);
    emptyAnimated->drop();
    const irr::video::SColor shared = irr::video::IdentityMaterial.AmbientColor;

    Vehicle* vehicle = addVehicle(networkWithOutputs(0.5f, 0.5f), vector3df(0, 0, 0), nullptr);
    vehicle->setHighlight(true);
    EXPECT_EQ(irr::video::IdentityMaterial.AmbientColor, shared);
}
