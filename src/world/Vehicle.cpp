#include "world/Vehicle.h"

#include <cmath>

#include "app/Engine.h"
#include "world/Distance.h"
#include "world/ItemManager.h"
#include "world/VehicleSensor.h"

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
      itemManager(itemManager), velocity(0, 0, 0), savedAmbientColor(0xFFFFFFFF), inputs(INPUT_COUNT, 0.0f),
      outputs(OUTPUT_COUNT, 0.0f)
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
        scene::ISceneNodeAnimator* response = scene->createCollisionResponseAnimator(
            wallSelector, node, (box.MaxEdge - box.MinEdge) * 0.5f, core::vector3df(0, 0, 0),
            core::vector3df(0, 0, 0), 0.0f);
        node->addAnimator(response);
        response->drop();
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

    for (VehicleSensor* sensor : sensors)
        sensor->updateAbsoluteLine();
    inputs[0] = sensors[0]->getWallProximity(wallSelector);
    inputs[1] = sensors[1]->getWallProximity(wallSelector);
    inputs[2] = sensors[0]->getItemProximity(itemManager);
    inputs[3] = sensors[1]->getItemProximity(itemManager);

    // A network that refuses the inputs leaves both outputs at 0.
    outputs.assign(OUTPUT_COUNT, 0.0f);
    network.process(inputs, outputs);
    if (outputs.size() < OUTPUT_COUNT)
        outputs.resize(OUTPUT_COUNT, 0.0f);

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

// The first item in list order whose centre lies within reach is collected,
// at most one per step. The grid offers a superset of the items in reach, in
// no order, so the lowest index among those passing the same test wins. An
// item farther than the reach along X or Z cannot pass it and is skipped
// before the distance is taken.
void Vehicle::collectItem()
{
    const core::vector3df& position = node->getPosition();
    const double offside = PICK_UP_REACH + AXIS_MARGIN;
    u32 first = ItemGrid::NONE;
    itemManager->visitItemsNear(position, PICK_UP_REACH, [&](u32 index, f32 x, f32 z) {
        if (index > first || std::abs(static_cast<double>(x) - position.X) > offside
            || std::abs(static_cast<double>(z) - position.Z) > offside)
            return;
        if (distanceBetween(itemManager->positionOf(index), position) < PICK_UP_REACH)
            first = index;
    });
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
