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

void ItemMoves::record(u32 item, const core::vector3df& to)
{
    assert(cells && places.size() < places.capacity() && item < movedStamps.size());
    movedStamps[item] = stamp;
    const u32 cell = cells->cellAt(to.X, to.Z);
    if (cellStamps[cell] != stamp) {
        cellStamps[cell] = stamp;
        heads[cell] = ItemGrid::NONE;
    }
    places.push_back({to.X, to.Z, item, heads[cell]});
    heads[cell] = static_cast<u32>(places.size() - 1);
}

} // namespace modules
