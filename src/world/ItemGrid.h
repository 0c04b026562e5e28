#pragma once

#include <irrlicht.h>
#include <vector>

#include "world/GridCells.h"

namespace modules {

// A uniform grid over X and Z that finds the items near a point or a segment
// without looking at the others. Items are numbered from 0; each sits in one
// cell, on an intrusive list threaded through an array that grows only when
// an item is added, so moving an item allocates nothing (as in a broad
// phase). Each entry keeps the item's X and Z, so that a visit can pass
// over far items without reading anything else.
//
// The visits call visit(item, x, z). They are supersets: every item within
// the reach is visited (once),
// and usually some more, in no particular order; the caller applies its own
// exact test and its own tie rule. The reach is widened by ROUNDING_SLACK so
// that a caller's test computed in single precision, which may accept an
// item a hair beyond the exact reach, still finds it.
class ItemGrid {
public:
    static constexpr irr::u32 NONE = ~0u;
    static constexpr double ROUNDING_SLACK = 1e-3;
    // Enough cells for any arena a panel can ask for; beyond it the border
    // cells fill up. The grids of moved and filed items share it.
    static constexpr irr::s32 MAX_CELLS_PER_AXIS = 1024;

    ItemGrid(const irr::core::rectf& area, irr::f32 cellSize);

    irr::u32 size() const { return static_cast<irr::u32>(cellOf.size()); }
    // Adds item number size() at the position, which must be finite.
    void add(const irr::core::vector3df& position);
    void move(irr::u32 item, const irr::core::vector3df& position);
    void clear();

    // Every item whose X/Z lies within reach of the point's X/Z.
    template <typename Visit>
    void visitNear(const irr::core::vector3df& point, double reach, Visit&& visit) const
    {
        const double widened = reach + ROUNDING_SLACK;
        cells.visitBox(point.X - widened, point.Z - widened, point.X + widened, point.Z + widened,
                       [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, visit); });
    }

    // Every item whose X/Z lies within reach of the segment's X/Z; the
    // segment's ends must be finite. The visit goes out from the segment's
    // start and ends early once keepGoing(gap) is false, where every item not
    // yet visited lies at least `gap` from the start (see GridCells).
    template <typename Visit, typename KeepGoing>
    void visitNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit, KeepGoing&& keepGoing) const
    {
        cells.visitNearSegment(
            segment, reach + ROUNDING_SLACK,
            [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, visit); }, keepGoing);
    }

private:
    template <typename Visit>
    void visitRow(irr::s32 row, irr::s32 firstColumn, irr::s32 lastColumn, Visit& visit) const
    {
        const irr::u32* head = heads.data() + static_cast<size_t>(row) * static_cast<size_t>(cells.columns());
        for (irr::s32 column = firstColumn; column <= lastColumn; ++column) {
            for (irr::u32 item = head[column]; item != NONE; item = entries[item].next)
                visit(item, entries[item].x, entries[item].z);
        }
    }

    struct Entry {
        irr::f32 x, z;
        irr::u32 next, previous;
    };

    irr::u32 cellAt(const irr::core::vector3df& position) const;
    void link(irr::u32 item, irr::u32 cell);
    void unlink(irr::u32 item);

    GridCells cells;
    std::vector<irr::u32> heads;
    std::vector<Entry> entries;
    std::vector<irr::u32> cellOf;
};

} // namespace modules
