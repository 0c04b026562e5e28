#include "world/VehicleSensor.h"

#include "app/Engine.h"
#include "world/Distance.h"
#include "world/ItemManager.h"

using namespace irr;

namespace modules {

namespace {

// An item counts as on the segment when its centre lies nearer than this.
const double ITEM_REACH = 0.1;

} // namespace

VehicleSensor::VehicleSensor(scene::ISceneNode* node, const core::vector3df& start,
                             core::vector3df direction, f32 length)
    : node(node), relativeLine(start, start + direction.normalize() * length)
{
}

void VehicleSensor::updateAbsoluteLine()
{
    const core::matrix4& transformation = node->getAbsoluteTransformation();
    transformation.transformVect(absoluteLine.start, relativeLine.start);
    transformation.transformVect(absoluteLine.end, relativeLine.end);
}

f32 VehicleSensor::getWallProximity(scene::ITriangleSelector* walls)
{
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    if (!engine.sceneManager->getSceneCollisionManager()->getCollisionPoint(absoluteLine, walls, hit,
                                                                            triangle, hitNode))
        return 0.0f;
    return hit.getDistanceFrom(absoluteLine.end) / relativeLine.getLength();
}

f32 VehicleSensor::getItemProximity(ItemManager* items)
{
    // The nearest item to the base decides; on equal distance the earlier item
    // keeps its place. Tracked on the fly, so no candidate list is needed.
    const core::vector3df* nearest = nullptr;
    f32 nearestDistanceSQ = 0.0f;
    for (scene::ISceneNode* item : items->items) {
        const core::vector3df& position = item->getPosition();
        if (distanceBetween(absoluteLine.getClosestPoint(position), position) >= ITEM_REACH)
            continue;
        const f32 distanceSQ = position.getDistanceFromSQ(absoluteLine.start);
        if (!nearest || distanceSQ < nearestDistanceSQ) {
            nearest = &position;
            nearestDistanceSQ = distanceSQ;
        }
    }
    if (!nearest)
        return 0.0f;
    return nearest->getDistanceFrom(absoluteLine.end) / relativeLine.getLength();
}

} // namespace modules
