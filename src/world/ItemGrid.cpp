#include "world/ItemGrid.h"

#include <cassert>

using namespace irr;

namespace modules {

namespace {

// Enough for any arena a panel can ask for; beyond it the border cells fill up.
const s32 MAX_CELLS_PER_AXIS = 1024;

} // namespace

ItemGrid::ItemGrid(const core::rectf& area, f32 cellSize)
    : cells(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.getWidth(), area.getHeight(), cellSize,
            MAX_CELLS_PER_AXIS),
      heads(cells.count(), NONE)
{
}

void ItemGrid::add(const core::vector3df& position)
{
    const u32 item = size();
    next.push_back(NONE);
    previous.push_back(NONE);
    cellOf.push_back(NONE);
    link(item, cellAt(position));
}

void ItemGrid::move(u32 item, const core::vector3df& position)
{
    assert(item < size());
    const u32 cell = cellAt(position);
    if (cell == cellOf[item])
        return;
    unlink(item);
    link(item, cell);
}

void ItemGrid::clear()
{
    std::fill(heads.begin(), heads.end(), NONE);
    next.clear();
    previous.clear();
    cellOf.clear();
}

u32 ItemGrid::cellAt(const core::vector3df& position) const
{
    assert(std::isfinite(position.X) && std::isfinite(position.Z));
    return cells.cellAt(position.X, position.Z);
}

void ItemGrid::link(u32 item, u32 cell)
{
    const u32 first = heads[cell];
    next[item] = first;
    previous[item] = NONE;
    if (first != NONE)
        previous[first] = item;
    heads[cell] = item;
    cellOf[item] = cell;
}

void ItemGrid::unlink(u32 item)
{
    const u32 before = previous[item];
    const u32 after = next[item];
    if (before != NONE)
        next[before] = after;
    else
        heads[cellOf[item]] = after;
    if (after != NONE)
        previous[after] = before;
    cellOf[item] = NONE;
}

} // namespace modules
