#include "world/ItemReach.h"

#include <cassert>
#include <cmath>

#include "world/Distance.h"
#include "world/ItemManager.h"
#include "world/ItemMoves.h"
#include "world/ItemSnapshot.h"

using namespace irr;

namespace modules {

namespace {

// Items float above the floor, so this reaches about 0.19 across it.
const double REACH = 0.2;
// Covers the rounding of a square root near the reach.
const double AXIS_MARGIN = 1e-9;

// The grid offers a superset of the items in reach, in no order, so the
// items passing the test are ranked by index. An item farther than the reach
// along X or Z cannot pass it and is passed over before the distance is
// taken, as is one ranked too low to be kept.
template <size_t Capacity>
class ReachRanking {
public:
    ReachRanking(const core::vector3df& position, RankedItems<Capacity>& ranked) : position(position), ranked(ranked) {}

    void offer(u32 index, const core::vector3df& itemPosition)
    {
        if (distanceBetween(itemPosition, position) < REACH)
            ranked.offer(0.0f, index);
    }
    bool passesOver(u32 index, f32 x, f32 z) const
    {
        const double offside = REACH + AXIS_MARGIN;
        return (ranked.full() && index > ranked.index(ranked.size() - 1)) ||
               std::abs(static_cast<double>(x) - position.X) > offside ||
               std::abs(static_cast<double>(z) - position.Z) > offside;
    }

    void rankItems(const ItemManager& items)
    {
        items.visitItemsNear(position, REACH, [&](u32 index, f32 x, f32 z) {
            if (!passesOver(index, x, z))
                offer(index, items.positionOf(index));
        });
    }
    // The items as they stood when the step began, less those `skip` names.
    template <typename Skip>
    void rankItems(const ItemSnapshot& items, Skip&& skip)
    {
        items.visitNear(position, REACH, [&](u32 index, const core::vector3df& itemPosition) {
            if (!passesOver(index, itemPosition.X, itemPosition.Z) && !skip(index))
                offer(index, itemPosition);
        });
    }
    // The moved items where they stood after the moves of the cars up to `car`.
    void rankArrivals(const ItemMoves& moves, u32 car)
    {
        moves.visitArrivalsNear(position, REACH, car, [&](u32 index, const core::vector3df& place) {
            if (!passesOver(index, place.X, place.Z))
                offer(index, place);
        });
    }

private:
    const core::vector3df& position;
    RankedItems<Capacity>& ranked;
};

bool noneSkipped(u32)
{
    return false;
}

} // namespace

u32 ItemReach::first(const ItemManager& items, const core::vector3df& position)
{
    RankedItems<1> first;
    ReachRanking<1>(position, first).rankItems(items);
    return first.first();
}

void ItemReach::searchAhead(const ItemSnapshot& items, const core::vector3df& position, Ahead& ahead)
{
    ahead.leaders.clear();
    ahead.position = position;
    ahead.collected = false;
    ReachRanking<4>(ahead.position, ahead.leaders).rankItems(items, noneSkipped);
}

void ItemReach::collectSettled(Ahead& ahead, const ItemSnapshot& start, const ItemManager& items, ItemMoves& moves,
                               u32 car)
{
    const u32 item = settle(ahead, start, moves, car);
    assert(item == firstAfter(start, moves, ahead.position, car));
    ahead.collected = item != ItemGrid::NONE;
    if (ahead.collected)
        moves.record(item, items.randomPosition(), car);
}

// The items after the moves of the cars before this one are those of the
// step's start, less the items those cars moved, plus those items where they
// then stood (see VehicleSensor::readItemsAfter, which reads them the same
// way). The first of the first set is the first leader that did not move,
// unless every leader moved and the leaders were full, when more items may
// have passed: those are searched afresh. The first of the second set is
// among the moved items that then stood in reach. The better of the two, by
// number, is the item a search of the items as they then were finds.
u32 ItemReach::settle(const Ahead& ahead, const ItemSnapshot& items, const ItemMoves& moves, u32 car)
{
    RankedItems<1> first;
    const RankedItems<4>& leaders = ahead.leaders;
    for (size_t rank = 0; rank < leaders.size(); ++rank) {
        if (!moves.moved(leaders.index(rank), car)) {
            first.offer(0.0f, leaders.index(rank));
            break;
        }
    }
    if (first.empty() && leaders.full())
        return firstAfter(items, moves, ahead.position, car);
    ReachRanking<1>(ahead.position, first).rankArrivals(moves, car);
    return first.first();
}

u32 ItemReach::firstAfter(const ItemSnapshot& items, const ItemMoves& moves, const core::vector3df& position, u32 car)
{
    RankedItems<1> first;
    ReachRanking<1> ranking(position, first);
    ranking.rankItems(items, [&moves, car](u32 index) { return moves.moved(index, car); });
    ranking.rankArrivals(moves, car);
    return first.first();
}

} // namespace modules
