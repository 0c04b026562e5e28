/*
 * Copies each item's position and number into filed, grouped by cell. prepare sizes the arrays for
 * a fixed item count; take then refills them from the manager, overwriting the former snapshot.
 */
#include "world/ItemSnapshot.h"

#include <cassert>

#include "world/CellFiling.h"
#include "world/ItemManager.h"

using namespace irr;

namespace modules {

ItemSnapshot::ItemSnapshot() = default;
ItemSnapshot::~ItemSnapshot() = default;

void ItemSnapshot::prepare(const core::rectf& area, f32 cellSize, u32 items)
{
    cells = std::make_unique<GridCells>(area, cellSize, ItemGrid::MAX_CELLS_PER_AXIS);
    // One more entry than there are cells, so that the last cell too has an end.
    cellStarts.assign(cells->count() + 1, 0);
    cellOf.assign(items, 0);
    filed.assign(items, Filed());
}

void ItemSnapshot::take(const ItemManager& items)
{
    assert(cells && items.count() == filed.size());
    for (u32 item = 0; item < items.count(); ++item) {
        const core::vector3df& position = items.positionOf(item);
        cellOf[item] = cells->cellAt(position.X, position.Z);
    }
    fileByCell(
        cellStarts, filed.size(), [this](size_t item) { return cellOf[item]; },
        [this, &items](size_t item, u32 slot) {
            // Filing changes the order, so the item's number has to go along with its position.
            filed[slot] = {items.positionOf(static_cast<u32>(item)), static_cast<u32>(item)};
        });
}

} // namespace modules
