#include "world/VehicleSensor.h"

#include <cmath>

#include "world/Distance.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/ItemMoves.h"
#include "world/ItemSnapshot.h"
#include "world/RankedItems.h"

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

VehicleSensor::VehicleSensor(scene::ISceneNode* node, const core::vector3df& start, core::vector3df direction,
                             f32 length)
    : node(node), relativeLine(start, start + direction.normalize() * length)
{}

void VehicleSensor::updateAbsoluteLine(const core::matrix4& transformation)
{
    transformation.transformVect(absoluteLine.start, relativeLine.start);
    transformation.transformVect(absoluteLine.end, relativeLine.end);
}

f32 VehicleSensor::getWallProximity(scene::ITriangleSelector* walls, scene::ISceneCollisionManager* collisions)
{
    if (!collisions)
        collisions = node->getSceneManager()->getSceneCollisionManager();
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

namespace {

// The reading: among the items whose centre lies nearer than ITEM_REACH to the
// segment, the one nearest to the sensor's base decides; on equal distance
// the earlier item in the list. The grid offers a superset of the items in
// reach, in no order, so the earlier-item rule is applied by index: the pair
// (distance, index) is ranked (RankedItems), which puts first exactly the
// item a scan in list order keeps. The closest point on the segment is
// computed with the same operations as line3d::getClosestPoint, with the
// direction and length that it derives from the segment worked out once per
// reading instead of once per item. Before that, an item farther than the
// reach (and a margin far above the rounding of the closest point) from the
// segment's line in X/Z is passed over: its closest point cannot come
// nearer. A segment of no length or with ends that are not finite makes the
// direction meaningless, and every item is then looked at in list order.
class NearestOnLine {
public:
    explicit NearestOnLine(const core::line3df& line) : line(line), direction(line.end - line.start)
    {
        length = static_cast<f32>(direction.getLength());
        direction /= length;
        const double runX = static_cast<double>(line.end.X) - line.start.X;
        const double runZ = static_cast<double>(line.end.Z) - line.start.Z;
        const double run = std::sqrt(runX * runX + runZ * runZ);
        acrossX = run > 0 ? -runZ / run : 0.0;
        acrossZ = run > 0 ? runX / run : 0.0;
    }

    const core::line3df& line;

    bool measurable() const { return isFinite(direction) && isFinite(line.start) && isFinite(line.end); }
    bool offside(f32 x, f32 z) const
    {
        return std::abs(acrossX * (x - static_cast<double>(line.start.X)) +
                        acrossZ * (z - static_cast<double>(line.start.Z))) > ITEM_REACH + LINE_MARGIN;
    }
    void consider(u32 index, const core::vector3df& position)
    {
        const core::vector3df& start = line.start;
        const f32 along = direction.dotProduct(position - start);
        core::vector3df closest;
        if (along < 0.0f) {
            closest = start;
        } else if (along > length) {
            closest = line.end;
        } else {
            core::vector3df offset = direction;
            offset *= along;
            closest = start + offset;
        }
        if (distanceBetween(closest, position) >= ITEM_REACH)
            return;
        nearest.offer(position.getDistanceFromSQ(start), index);
        if (nearest.first() == index)
            nearestPosition = position;
    }
    // A visit goes out from the base; once an item is found, every item left
    // that lies farther from the base than it (by more than the rounding of a
    // squared distance in float) cannot come nearer.
    bool keepGoing(double gap) const
    {
        return nearest.empty() || gap <= 0 || gap * gap <= static_cast<double>(nearest.lastKey()) * (1.0 + 1e-5) + 1e-9;
    }
    // Where the nearest item stands, if there is one.
    const core::vector3df* found() const { return nearest.empty() ? nullptr : &nearestPosition; }

private:
    RankedItems<1> nearest;
    core::vector3df nearestPosition;
    core::vector3df direction;
    f32 length;
    double acrossX;
    double acrossZ;
};

void rankGridItems(NearestOnLine& onLine, ItemManager* items)
{
    if (!onLine.measurable()) {
        for (u32 index = 0; index < items->count(); ++index)
            onLine.consider(index, items->positionOf(index));
        return;
    }
    items->visitItemsNearSegment(
        onLine.line, ITEM_REACH,
        [&](u32 index, f32 x, f32 z) {
            if (!onLine.offside(x, z))
                onLine.consider(index, items->positionOf(index));
        },
        [&](double gap) { return onLine.keepGoing(gap); });
}

// Ranks the items as they stood when the step began, less those `skip` names;
// the line must be measurable.
template <typename Skip>
void rankStartItems(NearestOnLine& onLine, const ItemSnapshot& items, Skip&& skip)
{
    items.visitNearSegment(
        onLine.line, ITEM_REACH,
        [&](u32 index, const core::vector3df& position) {
            if (!onLine.offside(position.X, position.Z) && !skip(index))
                onLine.consider(index, position);
        },
        [&](double gap) { return onLine.keepGoing(gap); });
}

// Ranks the moved items where they stood after the moves of the cars up to
// `car`; the line must be measurable.
void rankArrivals(NearestOnLine& onLine, const ItemMoves& moves, u32 car)
{
    moves.visitArrivalsNearSegment(
        onLine.line, ITEM_REACH, car,
        [&](u32 index, const core::vector3df& place) {
            if (!onLine.offside(place.X, place.Z))
                onLine.consider(index, place);
        },
        [&](double gap) { return onLine.keepGoing(gap); });
}

} // namespace

f32 VehicleSensor::getItemProximity(ItemManager* items) const
{
    NearestOnLine onLine(absoluteLine);
    rankGridItems(onLine, items);
    return itemReading(onLine.found());
}

// The items after the moves of the cars up to `car` are those of the step's
// start (still the manager's, and filed in `start`), less the items those
// cars moved, plus those items where they then stood. The nearest of the
// first set is ranked from `start`, passing over the moved items; the nearest of the
// second is among the moved items that then stood near the line, each
// tested where it stood. The better of the two is the reading's item,
// exactly as a reading of the items as they then were finds it, since both
// rank by the same (distance, index) and test the same positions.
f32 VehicleSensor::readItemsAfter(const ItemSnapshot& start, ItemManager* items, const ItemMoves& moves, u32 car) const
{
    NearestOnLine onLine(absoluteLine);
    if (onLine.measurable()) {
        rankStartItems(onLine, start, [&moves, car](u32 index) { return moves.moved(index, car); });
        rankArrivals(onLine, moves, car);
    } else {
        for (u32 index = 0; index < items->count(); ++index)
            onLine.consider(index, moves.moved(index, car) ? moves.placeAfter(index, car) : items->positionOf(index));
    }
    return itemReading(onLine.found());
}

f32 VehicleSensor::itemReading(const core::vector3df* nearest) const
{
    if (!nearest)
        return 0.0f;
    return nearest->getDistanceFrom(absoluteLine.end) / relativeLine.getLength();
}

} // namespace modules
