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
template <size_t Capacity, typename VisitSource>
void rankItemsOnLine(const core::line3df& line, ItemManager* items, RankedItems<Capacity>& ranked,
                     VisitSource&& visitSource)
{
    const core::vector3df& start = line.start;
    core::vector3df direction = line.end - start;
    const f32 length = static_cast<f32>(direction.getLength());
    direction /= length;

    auto consider = [&](u32 index) {
        const core::vector3df& position = items->positionOf(index);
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
        ranked.offer(position.getDistanceFromSQ(start), index);
    };
    if (!isFinite(direction) || !isFinite(start) || !isFinite(line.end)) {
        for (u32 index = 0; index < items->count(); ++index)
            consider(index);
        return;
    }
    const double runX = static_cast<double>(line.end.X) - start.X;
    const double runZ = static_cast<double>(line.end.Z) - start.Z;
    const double run = std::sqrt(runX * runX + runZ * runZ);
    const double acrossX = run > 0 ? -runZ / run : 0.0;
    const double acrossZ = run > 0 ? runX / run : 0.0;
    const double offside = ITEM_REACH + LINE_MARGIN;
    const double startX = start.X;
    const double startZ = start.Z;
    // The visit goes out from the base; once the ranking is full and every
    // item left lies farther from the base than its last (by more than the
    // rounding of a squared distance in float), none of them can be ranked.
    auto keepGoing = [&](double gap) {
        return !ranked.full() || gap <= 0
               || gap * gap <= static_cast<double>(ranked.lastKey()) * (1.0 + 1e-5) + 1e-9;
    };
    visitSource(
        line, ITEM_REACH,
        [&](u32 index, f32 x, f32 z) {
            if (std::abs(acrossX * (x - startX) + acrossZ * (z - startZ)) > offside)
                return;
            consider(index);
        },
        keepGoing);
}

template <size_t Capacity>
void rankItemsOnLine(const core::line3df& line, ItemManager* items, RankedItems<Capacity>& ranked)
{
    rankItemsOnLine(line, items, ranked, [items](const core::line3df& segment, double reach, auto&& visit,
                                                 auto&& keepGoing) {
        items->visitItemsNearSegment(segment, reach, visit, keepGoing);
    });
}

} // namespace

f32 VehicleSensor::getItemProximity(ItemManager* items) const
{
    RankedItems<1> nearest;
    rankItemsOnLine(absoluteLine, items, nearest);
    return itemReading(items, nearest.first());
}

f32 VehicleSensor::readItemsAhead(ItemManager* items, ItemLeaders& leaders) const
{
    leaders.clear();
    rankItemsOnLine(absoluteLine, items, leaders);
    return itemReading(items, leaders.first());
}

// The items now are those of the step's start, less the moved ones where they
// stood, plus the moved ones where they stand. The nearest of the first set
// is the first leader that did not move, unless every leader moved and the
// leaders were full, when more items may have passed: those are read afresh.
// The nearest of the second set is among the moved items whose last place
// lies near the line, each tested where it stands now (an earlier place of
// an item that moved twice tests its present place too, which ranks the
// same). The better of the two is the reading's item, exactly as a fresh
// reading finds it, since both rank by the same (distance, index).
f32 VehicleSensor::settleItemReading(ItemManager* items, ItemLeaders& leaders, const ItemMoves& moves) const
{
    if (moves.empty())
        return itemReading(items, leaders.first());
    if (!isFinite(absoluteLine.start) || !isFinite(absoluteLine.end))
        return readItemsAhead(items, leaders);
    RankedItems<1> nearest;
    for (size_t rank = 0; rank < leaders.size(); ++rank) {
        if (!moves.moved(leaders.index(rank))) {
            nearest.offer(leaders.key(rank), leaders.index(rank));
            break;
        }
    }
    if (nearest.empty() && leaders.full())
        return readItemsAhead(items, leaders);
    rankItemsOnLine(absoluteLine, items, nearest,
                    [&moves](const core::line3df& segment, double reach, auto&& visit, auto&& keepGoing) {
                        moves.visitArrivalsNearSegment(segment, reach, visit, keepGoing);
                    });
    return itemReading(items, nearest.first());
}

f32 VehicleSensor::itemReading(ItemManager* items, u32 nearest) const
{
    if (nearest == ItemGrid::NONE)
        return 0.0f;
    return items->positionOf(nearest).getDistanceFrom(absoluteLine.end) / relativeLine.getLength();
}

} // namespace modules
