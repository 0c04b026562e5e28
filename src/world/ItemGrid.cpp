/*
 * Keeps each item on the doubly linked list of its cell, with array indices for links. add and
 * move look up the cell with cellAt and end in link; move calls unlink first, and stops before
 * either when the cell stays the same.
 */
#include "world/ItemGrid.h"

#include <cassert>

using namespace irr;

namespace modules {

ItemGrid::ItemGrid(const core::rectf& area, f32 cellSize)
    : cells(area, cellSize, MAX_CELLS_PER_AXIS), heads(cells.count(), NONE)
{}

void ItemGrid::add(const core::vector3df& position)
{
    // Read before cellOf grows, since size() counts cellOf.
    const u32 item = size();
    entries.push_back({position.X, position.Z, NONE, NONE});
    cellOf.push_back(NONE);
    link(item, cellAt(position));
}

void ItemGrid::move(u32 item, const core::vector3df& position)
{
    assert(item < size());
    entries[item].x = position.X;
    entries[item].z = position.Z;
    const u32 cell = cellAt(position);
    if (cell == cellOf[item])
        return;
    unlink(item);
    link(item, cell);
}

void ItemGrid::clear()
{
    std::fill(heads.begin(), heads.end(), NONE);
    entries.clear();
    cellOf.clear();
}

u32 ItemGrid::cellAt(const core::vector3df& position) const
{
    assert(std::isfinite(position.X) && std::isfinite(position.Z));
    return cells.cellAt(position.X, position.Z);
}

void ItemGrid::link(u32 item, u32 cell)
{
    // New items go in front: linking 7 into a cell headed by 3 gives 7, then 3.
    const u32 first = heads[cell];
    entries[item].next = first;
    entries[item].previous = NONE;
    if (first != NONE)
        entries[first].previous = item;
    heads[cell] = item;
    cellOf[item] = cell;
}

void ItemGrid::unlink(u32 item)
{
    const u32 before = entries[item].previous;
    const u32 after = entries[item].next;
    // An item without a predecessor heads its cell, so heads takes its successor; this needs
    // cellOf[item], which is therefore reset last.
    if (before != NONE)
        entries[before].next = after;
    else
        heads[cellOf[item]] = after;
    if (after != NONE)
        entries[after].previous = before;
    cellOf[item] = NONE;
}

} // namespace modules
