/*
 * Logs the moves of one step in places and chains them two ways by index: previous links the
 * places of one item, next those of one cell. prepare must come first; then record runs in car
 * order, seal may follow to file the places for visits, and clear opens the next step.
 */
#include "world/ItemMoves.h"

#include <algorithm>
#include <cassert>

#include "world/CellFiling.h"

using namespace irr;

namespace modules {

ItemMoves::ItemMoves() = default;
ItemMoves::~ItemMoves() = default;

void ItemMoves::prepare(const core::rectf& area, f32 cellSize, size_t moves, u32 items)
{
    cells = std::make_unique<GridCells>(area, cellSize, ItemGrid::MAX_CELLS_PER_AXIS);
    heads.assign(cells->count(), ItemGrid::NONE);
    cellStamps.assign(cells->count(), 0);
    stamp = 1;
    firstCars.assign(items, NEVER);
    lastPlaces.assign(items, ItemGrid::NONE);
    places.clear();
    places.reserve(moves);
    sealed = false;
    cellStarts.assign(cells->count() + 1, 0);
    filed.clear();
    filed.reserve(moves);
}

void ItemMoves::clear()
{
    // Resets only the items that moved, so the cost follows the moves and not the item count; it
    // needs places still filled.
    for (const Place& place : places)
        firstCars[place.item] = NEVER;
    places.clear();
    sealed = false;
    // A wrapped stamp would make old cells look current.
    if (++stamp == 0) {
        std::fill(cellStamps.begin(), cellStamps.end(), 0);
        stamp = 1;
    }
}

void ItemMoves::record(u32 item, const core::vector3df& to, u32 car)
{
    assert(cells && !sealed && places.size() < places.capacity() && item < firstCars.size());
    assert(car < ANY_CAR && (places.empty() || places.back().car <= car));
    const u32 index = static_cast<u32>(places.size());
    u32 previous = ItemGrid::NONE;
    // If car 2 and then car 5 move an item, its first place gets leftBy 5 and so stands for cars 2
    // to 4; the second stands from 5 on.
    if (firstCars[item] == NEVER) {
        firstCars[item] = car;
    } else {
        previous = lastPlaces[item];
        places[previous].leftBy = car;
    }
    lastPlaces[item] = index;
    const u32 cell = cells->cellAt(to.X, to.Z);
    if (cellStamps[cell] != stamp) {
        cellStamps[cell] = stamp;
        heads[cell] = ItemGrid::NONE;
    }
    places.push_back({to, item, car, NEVER, previous, cell, heads[cell]});
    heads[cell] = index;
}

void ItemMoves::seal()
{
    assert(cells);
    sealed = true;
    // With this few places the visits go through places directly, so filing them would be wasted.
    if (places.size() <= FEW_PLACES)
        return;
    filed.resize(places.size());
    fileByCell(
        cellStarts, places.size(), [this](size_t index) { return places[index].cell; },
        [this](size_t index, u32 slot) {
            const Place& place = places[index];
            filed[slot] = {place.to, place.item, place.car, place.leftBy};
        });
}

const core::vector3df& ItemMoves::placeAfter(u32 item, u32 car) const
{
    assert(moved(item, car));
    u32 index = lastPlaces[item];
    // Steps back past the moves of later cars; it ends because the item's first place has a car no
    // greater than `car`, as asserted above.
    while (places[index].car > car)
        index = places[index].previous;
    return places[index].to;
}

} // namespace modules
