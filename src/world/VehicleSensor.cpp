#include "world/VehicleSensor.h"

#include <cmath>

#include "app/Engine.h"
#include "world/Distance.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/ItemMoves.h"

using namespace irr;

namespace modules {

namespace {

// An item counts as on the segment when its centre lies nearer than this.
const double ITEM_REACH = 0.1;
// Far above the float rounding of a closest point in an arena-sized world.
const double LINE_MARGIN = 1e-4;

bool isFinite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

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

f32 VehicleSensor::getWallProximity(scene::ITriangleSelector* walls, scene::ISceneCollisionManager* collisions)
{
    if (!collisions)
        collisions = engine.sceneManager->getSceneCollisionManager();
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    if (!collisions->getCollisionPoint(absoluteLine, walls, hit, triangle, hitNode))
        return 0.0f;
    return wallReading(hit);
}

f32 VehicleSensor::getWallProximity(GridTriangleSelector* walls)
{
    core::vector3df hit;
    core::triangle3df triangle;
    scene::ISceneNode* hitNode = nullptr;
    if (!walls->getCollisionPoint(absoluteLine, hit, triangle, hitNode))
        return 0.0f;
    return wallReading(hit);
}

f32 VehicleSensor::wallReading(const core::vector3df& hit) const
{
    return hit.getDistanceFrom(absoluteLine.end) / relativeLine.getLength();
}

// The reading: among the items whose centre lies nearer than ITEM_REACH to the
// segment, the one nearest to the sensor's base decides; on equal distance
// the earlier item in the list. The grid offers a superset of the items in
// reach, in no order, so the earlier-item rule is applied by index: the pair
// (distance, index) is minimised, which picks exactly the item a scan in list
// order keeps. The closest point on the segment is computed with the same
// operations as line3d::getClosestPoint, with the direction and length that
// it derives from the segment worked out once per reading instead of once
// per item. Before that, an item farther than the reach (and a margin far
// above the rounding of the closest point) from the segment's line in X/Z is
// passed over: its closest point cannot come nearer. A segment of no length
// or with ends that are not finite makes the direction meaningless, and
// every item is then looked at in list order.
f32 VehicleSensor::getItemProximity(ItemManager* items) const
{
    const core::vector3df& start = absoluteLine.start;
    core::vector3df direction = absoluteLine.end - start;
    const f32 length = static_cast<f32>(direction.getLength());
    direction /= length;

    u32 nearest = ItemGrid::NONE;
    f32 nearestDistanceSQ = 0.0f;
    auto consider = [&](u32 index) {
        const core::vector3df& position = items->positionOf(index);
        const f32 along = direction.dotProduct(position - start);
        core::vector3df closest;
        if (along < 0.0f) {
            closest = start;
        } else if (along > length) {
            closest = absoluteLine.end;
        } else {
            core::vector3df offset = direction;
            offset *= along;
            closest = start + offset;
        }
        if (distanceBetween(closest, position) >= ITEM_REACH)
            return;
        const f32 distanceSQ = position.getDistanceFromSQ(start);
        if (nearest == ItemGrid::NONE || distanceSQ < nearestDistanceSQ
            || (distanceSQ == nearestDistanceSQ && index < nearest)) {
            nearest = index;
            nearestDistanceSQ = distanceSQ;
        }
    };
    if (isFinite(direction) && isFinite(start) && isFinite(absoluteLine.end)) {
        const double runX = static_cast<double>(absoluteLine.end.X) - start.X;
        const double runZ = static_cast<double>(absoluteLine.end.Z) - start.Z;
        const double run = std::sqrt(runX * runX + runZ * runZ);
        const double acrossX = run > 0 ? -runZ / run : 0.0;
        const double acrossZ = run > 0 ? runX / run : 0.0;
        const double offside = ITEM_REACH + LINE_MARGIN;
        const double startX = start.X;
        const double startZ = start.Z;
        // The visit goes out from the base; once every item left lies farther
        // from the base than the nearest found (by more than the rounding of
        // a squared distance in float), none of them can win or tie.
        auto keepGoing = [&](double gap) {
            return nearest == ItemGrid::NONE || gap <= 0
                   || gap * gap <= static_cast<double>(nearestDistanceSQ) * (1.0 + 1e-5) + 1e-9;
        };
        items->visitItemsNearSegment(
            absoluteLine, ITEM_REACH,
            [&](u32 index, f32 x, f32 z) {
                if (std::abs(acrossX * (x - startX) + acrossZ * (z - startZ)) > offside)
                    return;
                consider(index);
            },
            keepGoing);
    } else {
        for (u32 index = 0; index < items->count(); ++index)
            consider(index);
    }
    if (nearest == ItemGrid::NONE)
        return 0.0f;
    return items->positionOf(nearest).getDistanceFrom(absoluteLine.end) / relativeLine.getLength();
}

// The reading depends only on the items whose centre lies nearer than
// ITEM_REACH to the segment (see getItemProximity): such a centre lies, in
// X/Z, within that reach of the segment, give or take the float rounding of
// the closest point, which the margin far exceeds. A segment that is not
// finite reads every item.
bool VehicleSensor::itemReadingMayChange(const ItemMoves& moves) const
{
    if (moves.empty())
        return false;
    if (!isFinite(absoluteLine.start) || !isFinite(absoluteLine.end))
        return true;
    return moves.anyNearSegment(absoluteLine.start.X, absoluteLine.start.Z, absoluteLine.end.X, absoluteLine.end.Z,
                                ITEM_REACH + ItemGrid::ROUNDING_SLACK);
}

} // namespace modules
