#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

#include "world/GridCells.h"
#include "world/ItemGrid.h"

namespace modules {

class ItemManager;

// The items as they stood when a step began, filed cell by cell in one
// array, for a step spread over threads: a cell's items lie side by side,
// each with its position and number, so that a search reads them in order
// instead of following a list from item to item through memory that another
// core wrote last. Taken at every such step; room is made once per
// generation, so that taking it allocates nothing.
class ItemSnapshot {
public:
    ItemSnapshot();
    ~ItemSnapshot();

    // Covers the area with cells about cellSize wide, for `items` items.
    void prepare(const irr::core::rectf& area, irr::f32 cellSize, irr::u32 items);
    void take(const ItemManager& items);

    // As ItemGrid's visits, as visit(item, position).
    template <typename Visit>
    void visitNear(const irr::core::vector3df& point, double reach, Visit&& visit) const
    {
        const double widened = reach + ItemGrid::ROUNDING_SLACK;
        cells->visitBox(point.X - widened, point.Z - widened, point.X + widened, point.Z + widened,
                        [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, visit); });
    }
    template <typename Visit, typename KeepGoing>
    void visitNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit, KeepGoing&& keepGoing) const
    {
        cells->visitNearSegment(
            segment, reach + ItemGrid::ROUNDING_SLACK,
            [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, visit); }, keepGoing);
    }

private:
    struct Filed {
        irr::core::vector3df position;
        irr::u32 item;
    };

    // A row's cells are filed one after another.
    template <typename Visit>
    void visitRow(irr::s32 row, irr::s32 firstColumn, irr::s32 lastColumn, Visit& visit) const
    {
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(cells->columns());
        const irr::u32 end = cellStarts[rowStart + static_cast<size_t>(lastColumn) + 1];
        for (irr::u32 index = cellStarts[rowStart + static_cast<size_t>(firstColumn)]; index < end; ++index)
            visit(filed[index].item, filed[index].position);
    }

    std::unique_ptr<GridCells> cells;
    // The items of a cell from its start to the next cell's.
    std::vector<irr::u32> cellStarts;
    std::vector<irr::u32> cellOf;
    std::vector<Filed> filed;
};

} // namespace modules
