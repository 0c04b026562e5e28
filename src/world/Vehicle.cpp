/*
 * Runs the steps of one car: sensor lines placed from its pose give wall and item readings, the
 * network turns these into a turn and a speed, and the scene node is moved by them. update() does
 * a whole step alone and changes the item manager at once. senseAhead() and readAndMove() split
 * the same step, taking items from a snapshot and a record of moves instead. Both routes share
 * readWalls(), think() and move(), which pass their data on through inputs and outputs.
 */
#include "world/Vehicle.h"

#include <cassert>
#include <cmath>

#include "evolution/EvolutionParameters.h"
#include "world/AnimatedPose.h"
#include "world/Distance.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/ItemMoves.h"
#include "world/ItemReach.h"
#include "world/PortableRotation.h"
#include "world/VehicleSensor.h"
#include "world/WallResponse.h"

using namespace irr;

namespace modules {

namespace {

const video::SColor HIGHLIGHT_COLOR(0xFFFF0000);
const f32 SENSOR_LENGTH = 2.0f;
const f32 SENSOR_SPREAD = 0.25f;
// Degrees per second at full turn.
const f32 TURN_RATE = 500.0f;

} // namespace

Vehicle::Vehicle(scene::ISceneManager* scene, const NeuralNetwork& network, scene::ITriangleSelector* wallSelector,
                 ItemManager* itemManager, core::vector3df position)
    : network(network), fitness(0.0f), node(nullptr), wallSelector(wallSelector), itemManager(itemManager),
      velocity(0, 0, 0), savedAmbientColor(0xFFFFFFFF), wallResponse(nullptr), pose(nullptr),
      inputs(EvolutionParameters::INPUT_COUNT, 0.0f), outputs(EvolutionParameters::OUTPUT_COUNT, 0.0f),
      wallGrid(dynamic_cast<GridTriangleSelector*>(wallSelector))
{
    // Start-up has already made sure that this mesh loads and has a buffer.
    node = scene->addAnimatedMeshSceneNode(scene->getMesh("vehicle.b3d"), nullptr, -1, core::vector3df(0, 0, 0),
                                           core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
    // Added last, after the wall response has moved the node.
    pose = new AnimatedPose(node);
    // Kept so that setHighlight() can put the first material's colour back.
    if (node->getMaterialCount() > 0)
        savedAmbientColor = node->getMaterial(0).AmbientColor;
    node->setPosition(position);

    const core::vector3df base(0, 0, 0);
    sensors.push_back(new VehicleSensor(node, base, core::vector3df(SENSOR_SPREAD, 0, -1), SENSOR_LENGTH));
    sensors.push_back(new VehicleSensor(node, base, core::vector3df(-SENSOR_SPREAD, 0, -1), SENSOR_LENGTH));

    if (wallSelector) {
        const core::aabbox3df& box = node->getBoundingBox();
        wallResponse =
            new WallResponse(scene->getSceneCollisionManager(), wallSelector, node, (box.MaxEdge - box.MinEdge) * 0.5f);
        node->addAnimator(wallResponse);
        // addAnimator() takes its own reference, so dropping the one from new leaves the animator
        // to the node, as with pose below.
        wallResponse->drop();
    }
    node->addAnimator(pose);
    pose->drop();
}

Vehicle::~Vehicle()
{
    // The node holds the animators, so wallResponse and pose are not deleted here; the sensors
    // belong to the car.
    node->remove();
    for (VehicleSensor* sensor : sensors)
        delete sensor;
}

void Vehicle::update(f32 seconds)
{
    // Collecting comes first, so the sensors already read the items with the collected one
    // replaced.
    collectItem();
    readSensors(ownWalls());
    think();
    move(seconds);
}

void Vehicle::senseAhead(const WallAccess& walls, const ItemSnapshot& start, ItemReach::Ahead& reach)
{
    ItemReach::searchAhead(start, node->getPosition(), reach);
    readWalls(walls);
}

// Needs senseAhead() earlier in the same step: it leaves the wall readings in inputs[0] and
// inputs[1] and places the sensor lines that the item readings here are taken along.
void Vehicle::readAndMove(const ItemSnapshot& start, const ItemMoves& moves, u32 car, const ItemReach::Ahead& reach,
                          f32 seconds)
{
    if (reach.collected)
        fitness += 1;
    inputs[2] = sensors[0]->readItemsAfter(start, itemManager, moves, car);
    inputs[3] = sensors[1]->readItemsAfter(start, itemManager, moves, car);
    think();
    move(seconds);
}

void Vehicle::move(f32 seconds)
{
    // Maps an output of 0 to 1 onto -1 to 1, with 0.5 as straight on. An output of 1 in a step of
    // 1/30 s turns the car by 500 / 30, about 16.7 degrees.
    const f32 turn = outputs[0] * 2 - 1;
    core::vector3df rotation = node->getRotation();
    rotation.Y += turn * seconds * TURN_RATE;
    node->setRotation(rotation);

    // This step's turn already applies to this step's movement.
    const f32 speed = outputs[1] * 2 - 1;
    // Holds the displacement of this step, not a rate. Forward is -Z, the way the sensors point:
    // output 1 drives one unit per second forwards, 0.5 stands still and 0 drives backwards as
    // fast.
    velocity = core::vector3df(0, 0, -1) * seconds * speed;
    core::matrix4 heading;
    setPortableRotationDegrees(heading, rotation);
    heading.rotateVect(velocity);

    const core::vector3df position = node->getPosition();
    // Y is set to 0 each time, so the car stays on the ground plane whatever height the node had.
    node->setPosition(core::vector3df(position.X + velocity.X, 0, position.Z + velocity.Z));
}

WallAccess Vehicle::ownWalls() const
{
    WallAccess walls;
    walls.walls = wallSelector;
    walls.grid = wallGrid;
    return walls;
}

void Vehicle::readSensors(const WallAccess& walls)
{
    // Must come before the item readings, as it also moves the sensor lines to where the car now
    // stands.
    readWalls(walls);
    inputs[2] = sensors[0]->getItemProximity(itemManager);
    inputs[3] = sensors[1]->getItemProximity(itemManager);
}

void Vehicle::readWalls(const WallAccess& walls)
{
    const core::matrix4 transformation = pose->transformation();
    for (VehicleSensor* sensor : sensors)
        sensor->updateAbsoluteLine(transformation);
    inputs[0] = wallProximity(*sensors[0], walls);
    inputs[1] = wallProximity(*sensors[1], walls);
}

void Vehicle::think()
{
    // A network that refuses the inputs leaves both outputs at 0.
    outputs.assign(EvolutionParameters::OUTPUT_COUNT, 0.0f);
    network.process(inputs, outputs);
    // move() reads outputs[0] and outputs[1], so an answer that came back too short is padded. A
    // padded 0 counts there as -1, not as standing still.
    if (outputs.size() < static_cast<size_t>(EvolutionParameters::OUTPUT_COUNT))
        outputs.resize(EvolutionParameters::OUTPUT_COUNT, 0.0f);
}

f32 Vehicle::wallProximity(VehicleSensor& sensor, const WallAccess& walls)
{
    // The grid runs its own line test and needs no collision manager; other selectors go through
    // walls.collisions, or the scene's manager when that is null.
    return walls.grid ? sensor.getWallProximity(walls.grid) : sensor.getWallProximity(walls.walls, walls.collisions);
}

// Takes at most one item per step, even with several in reach, so fitness rises by at most 1.
void Vehicle::collectItem()
{
    const u32 first = ItemReach::first(*itemManager, node->getPosition());
    if (first == ItemGrid::NONE)
        return;
    itemManager->replaceItem(first);
    fitness += 1;
}

void Vehicle::setHighlight(bool highlighted)
{
    // A node without materials answers with the engine's shared identity
    // material, which must never be changed.
    if (node->getMaterialCount() == 0)
        return;
    node->getMaterial(0).AmbientColor = highlighted ? HIGHLIGHT_COLOR : savedAmbientColor;
}

} // namespace modules
