#include "world/ItemSnapshot.h"

#include <algorithm>
#include <cassert>

#include "world/ItemManager.h"

using namespace irr;

namespace modules {

namespace {

// Enough for any arena; beyond it the border cells fill up.
const s32 MAX_CELLS_PER_AXIS = 1024;

} // namespace

ItemSnapshot::ItemSnapshot() = default;
ItemSnapshot::~ItemSnapshot() = default;

void ItemSnapshot::prepare(const core::rectf& area, f32 cellSize, u32 items)
{
    cells = std::make_unique<GridCells>(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.getWidth(),
                                        area.getHeight(), cellSize, MAX_CELLS_PER_AXIS);
    cellStarts.assign(cells->count() + 1, 0);
    cellOf.assign(items, 0);
    filed.assign(items, Filed());
}

// A counting sort, as ItemMoves::seal.
void ItemSnapshot::take(const ItemManager& items)
{
    assert(cells && items.count() == filed.size());
    std::fill(cellStarts.begin(), cellStarts.end(), 0);
    for (u32 item = 0; item < items.count(); ++item) {
        const core::vector3df& position = items.positionOf(item);
        cellOf[item] = cells->cellAt(position.X, position.Z);
        ++cellStarts[cellOf[item] + 1];
    }
    for (size_t cell = 1; cell < cellStarts.size(); ++cell)
        cellStarts[cell] += cellStarts[cell - 1];
    for (u32 item = 0; item < items.count(); ++item)
        filed[cellStarts[cellOf[item]]++] = {items.positionOf(item), item};
    for (size_t cell = cellStarts.size() - 1; cell > 0; --cell)
        cellStarts[cell] = cellStarts[cell - 1];
    cellStarts[0] = 0;
}

} // namespace modules
