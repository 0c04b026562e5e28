#include "world/ItemMoves.h"

#include <algorithm>
#include <cassert>

using namespace irr;

namespace modules {

namespace {

// Enough for any arena; beyond it the border cells fill up.
const s32 MAX_CELLS_PER_AXIS = 1024;

} // namespace

ItemMoves::ItemMoves() = default;
ItemMoves::~ItemMoves() = default;

void ItemMoves::prepare(const core::rectf& area, f32 cellSize, size_t moves, u32 items)
{
    cells = std::make_unique<GridCells>(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.getWidth(),
                                        area.getHeight(), cellSize, MAX_CELLS_PER_AXIS);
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

// A counting sort: how many places each cell has, where each cell starts,
// then each place into its cell's next slot, which leaves every cell's start
// at the next cell's, so the starts are shifted back by one cell.
void ItemMoves::seal()
{
    assert(cells);
    sealed = true;
    if (places.size() <= FEW_PLACES)
        return;
    std::fill(cellStarts.begin(), cellStarts.end(), 0);
    for (const Place& place : places)
        ++cellStarts[place.cell + 1];
    for (size_t cell = 1; cell < cellStarts.size(); ++cell)
        cellStarts[cell] += cellStarts[cell - 1];
    filed.resize(places.size());
    for (const Place& place : places)
        filed[cellStarts[place.cell]++] = {place.to, place.item, place.car, place.leftBy};
    for (size_t cell = cellStarts.size() - 1; cell > 0; --cell)
        cellStarts[cell] = cellStarts[cell - 1];
    cellStarts[0] = 0;
}

const core::vector3df& ItemMoves::placeAfter(u32 item, u32 car) const
{
    assert(moved(item, car));
    u32 index = lastPlaces[item];
    while (places[index].car > car)
        index = places[index].previous;
    return places[index].to;
}

} // namespace modules
