#include "world/Vehicle.h"

#include <cassert>
#include <cmath>

#include "app/Engine.h"
#include "world/Distance.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/ItemMoves.h"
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
// Items float above the floor, so this reaches about 0.19 across it.
const double PICK_UP_REACH = 0.2;
// Covers the rounding of a square root near the reach.
const double AXIS_MARGIN = 1e-9;
const size_t INPUT_COUNT = 4;
const size_t OUTPUT_COUNT = 2;

} // namespace

Vehicle::Vehicle(const NeuralNetwork& network, scene::ITriangleSelector* wallSelector,
                 ItemManager* itemManager, core::vector3df position)
    : network(network), fitness(0.0f), node(nullptr), wallSelector(wallSelector),
      itemManager(itemManager), velocity(0, 0, 0), savedAmbientColor(0xFFFFFFFF), wallResponse(nullptr),
      inputs(INPUT_COUNT, 0.0f), outputs(OUTPUT_COUNT, 0.0f),
      wallGrid(dynamic_cast<GridTriangleSelector*>(wallSelector))
{
    scene::ISceneManager* scene = engine.sceneManager;
    // Start-up has already made sure that this mesh loads and has a buffer.
    node = scene->addAnimatedMeshSceneNode(scene->getMesh("vehicle.b3d"), nullptr, -1,
                                           core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                           core::vector3df(1, 1, 1), false);
    if (node->getMaterialCount() > 0)
        savedAmbientColor = node->getMaterial(0).AmbientColor;
    node->setPosition(position);

    const core::vector3df base(0, 0, 0);
    sensors.push_back(new VehicleSensor(node, base, core::vector3df(SENSOR_SPREAD, 0, -1), SENSOR_LENGTH));
    sensors.push_back(new VehicleSensor(node, base, core::vector3df(-SENSOR_SPREAD, 0, -1), SENSOR_LENGTH));

    if (wallSelector) {
        const core::aabbox3df& box = node->getBoundingBox();
        wallResponse = new WallResponse(scene->getSceneCollisionManager(), wallSelector, node,
                                        (box.MaxEdge - box.MinEdge) * 0.5f);
        node->addAnimator(wallResponse);
        wallResponse->drop();
    }
}

Vehicle::~Vehicle()
{
    node->remove();
    for (VehicleSensor* sensor : sensors)
        delete sensor;
}

void Vehicle::update(f32 seconds)
{
    collectItem();
    readSensors(ownWalls());
    think();
    move(seconds);
}

void Vehicle::senseAhead(const WallAccess& walls)
{
    pickUpLeaders.clear();
    rankPickUps(pickUpLeaders, [](u32) { return false; });
    readWalls(walls);
}

// The item in reach is the best item of a search by a rank (see
// RankedItems), by number alone. The moves of the cars before this one in
// the step are exactly the differences between the items it would find now
// and as senseAhead saw them, so the search is settled from the first items
// senseAhead kept and the moved items near the car (the argument is the
// same as for the sensors' readings, see VehicleSensor::readItemsAfter).
void Vehicle::collectSettled(ItemMoves& moves, u32 car)
{
    const u32 pickUp = settlePickUp(moves, car);
    assert(pickUp == findPickUpAfter(moves, car));
    if (pickUp == ItemGrid::NONE)
        return;
    moves.record(pickUp, itemManager->randomPosition(), car);
    fitness += 1;
}

void Vehicle::readAndMove(const ItemMoves& moves, u32 car, f32 seconds)
{
    inputs[2] = sensors[0]->readItemsAfter(itemManager, moves, car);
    inputs[3] = sensors[1]->readItemsAfter(itemManager, moves, car);
    think();
    move(seconds);
}

void Vehicle::move(f32 seconds)
{
    const f32 turn = outputs[0] * 2 - 1;
    core::vector3df rotation = node->getRotation();
    rotation.Y += turn * seconds * TURN_RATE;
    node->setRotation(rotation);

    // This step's turn already applies to this step's movement.
    const f32 speed = outputs[1] * 2 - 1;
    velocity = core::vector3df(0, 0, -1) * seconds * speed;
    core::matrix4 heading;
    heading.setRotationDegrees(rotation);
    heading.rotateVect(velocity);

    const core::vector3df position = node->getPosition();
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
    readWalls(walls);
    inputs[2] = sensors[0]->getItemProximity(itemManager);
    inputs[3] = sensors[1]->getItemProximity(itemManager);
}

void Vehicle::readWalls(const WallAccess& walls)
{
    for (VehicleSensor* sensor : sensors)
        sensor->updateAbsoluteLine();
    inputs[0] = wallProximity(*sensors[0], walls);
    inputs[1] = wallProximity(*sensors[1], walls);
}

void Vehicle::think()
{
    // A network that refuses the inputs leaves both outputs at 0.
    outputs.assign(OUTPUT_COUNT, 0.0f);
    network.process(inputs, outputs);
    if (outputs.size() < OUTPUT_COUNT)
        outputs.resize(OUTPUT_COUNT, 0.0f);
}

f32 Vehicle::wallProximity(VehicleSensor& sensor, const WallAccess& walls)
{
    return walls.grid ? sensor.getWallProximity(walls.grid) : sensor.getWallProximity(walls.walls, walls.collisions);
}

// The first item in list order whose centre lies within reach is collected,
// at most one per step. The grid offers a superset of the items in reach, in
// no order, so the items passing the test are ranked by index. An item
// farther than the reach along X or Z cannot pass it and is skipped before
// the distance is taken, as is one ranked too low to be kept.
template <size_t Capacity>
bool Vehicle::passesOver(const RankedItems<Capacity>& ranked, u32 index, f32 x, f32 z) const
{
    const core::vector3df& position = node->getPosition();
    const double offside = PICK_UP_REACH + AXIS_MARGIN;
    return (ranked.full() && index > ranked.index(ranked.size() - 1))
           || std::abs(static_cast<double>(x) - position.X) > offside
           || std::abs(static_cast<double>(z) - position.Z) > offside;
}

template <size_t Capacity>
void Vehicle::offerPickUp(RankedItems<Capacity>& ranked, u32 index, const core::vector3df& itemPosition) const
{
    if (distanceBetween(itemPosition, node->getPosition()) < PICK_UP_REACH)
        ranked.offer(0.0f, index);
}

// The manager's items, less those `skip` names.
template <size_t Capacity, typename Skip>
void Vehicle::rankPickUps(RankedItems<Capacity>& ranked, Skip&& skip) const
{
    itemManager->visitItemsNear(node->getPosition(), PICK_UP_REACH, [&](u32 index, f32 x, f32 z) {
        if (!passesOver(ranked, index, x, z) && !skip(index))
            offerPickUp(ranked, index, itemManager->positionOf(index));
    });
}

// The moved items where they stood after the moves of the cars up to `car`.
template <size_t Capacity>
void Vehicle::rankArrivedPickUps(RankedItems<Capacity>& ranked, const ItemMoves& moves, u32 car) const
{
    moves.visitArrivalsNear(node->getPosition(), PICK_UP_REACH, car, [&](u32 index, const core::vector3df& place) {
        if (!passesOver(ranked, index, place.X, place.Z))
            offerPickUp(ranked, index, place);
    });
}

u32 Vehicle::findPickUp() const
{
    RankedItems<1> first;
    rankPickUps(first, [](u32) { return false; });
    return first.first();
}

// As readItemsAfter reads (see VehicleSensor), of the items in reach.
u32 Vehicle::findPickUpAfter(const ItemMoves& moves, u32 car) const
{
    RankedItems<1> first;
    rankPickUps(first, [&moves, car](u32 index) { return moves.moved(index, car); });
    rankArrivedPickUps(first, moves, car);
    return first.first();
}

// As the item readings (see VehicleSensor::settleItemReading), ranked by
// number alone, after the moves of the cars before this one.
u32 Vehicle::settlePickUp(const ItemMoves& moves, u32 car) const
{
    RankedItems<1> first;
    for (size_t rank = 0; rank < pickUpLeaders.size(); ++rank) {
        if (!moves.moved(pickUpLeaders.index(rank), car)) {
            first.offer(0.0f, pickUpLeaders.index(rank));
            break;
        }
    }
    if (first.empty() && pickUpLeaders.full())
        return findPickUpAfter(moves, car);
    rankArrivedPickUps(first, moves, car);
    return first.first();
}

void Vehicle::collectItem()
{
    const u32 first = findPickUp();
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
