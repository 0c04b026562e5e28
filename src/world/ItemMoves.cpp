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
    movedStamps.assign(items, 0);
    firstCars.assign(items, ANY_CAR);
    lastPlaces.assign(items, ItemGrid::NONE);
    stamp = 1;
    places.clear();
    places.reserve(moves);
}

void ItemMoves::clear()
{
    places.clear();
    // A wrapped stamp would make old cells and items look current.
    if (++stamp == 0) {
        std::fill(cellStamps.begin(), cellStamps.end(), 0);
        std::fill(movedStamps.begin(), movedStamps.end(), 0);
        stamp = 1;
    }
}

void ItemMoves::record(u32 item, const core::vector3df& to, u32 car)
{
    assert(cells && places.size() < places.capacity() && item < movedStamps.size());
    assert(car < ANY_CAR && (places.empty() || places.back().car <= car));
    const u32 index = static_cast<u32>(places.size());
    u32 previous = ItemGrid::NONE;
    if (movedStamps[item] == stamp) {
        previous = lastPlaces[item];
        places[previous].leftBy = car;
    } else {
        movedStamps[item] = stamp;
        firstCars[item] = car;
    }
    lastPlaces[item] = index;
    const u32 cell = cells->cellAt(to.X, to.Z);
    if (cellStamps[cell] != stamp) {
        cellStamps[cell] = stamp;
        heads[cell] = ItemGrid::NONE;
    }
    places.push_back({to, item, car, NEVER, previous, heads[cell]});
    heads[cell] = index;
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
