#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

#include "world/GridCells.h"
#include "world/ItemGrid.h"

namespace modules {

// The items moved so far in one world step: which ones, and where each went,
// filed in a grid over the arena so that a car finds the arrivals near it
// without looking at the others. An item that moves twice is filed at both
// places; only its last is where it stands. Room is made once per
// generation, so that recording allocates nothing.
class ItemMoves {
public:
    ItemMoves();
    ~ItemMoves();

    // Covers the area with cells about cellSize wide and makes room for
    // `moves` moves a step of items numbered below `items`.
    void prepare(const irr::core::rectf& area, irr::f32 cellSize, size_t moves, irr::u32 items);
    void clear();
    bool empty() const { return places.empty(); }
    // How many moves were recorded since the last clear.
    size_t size() const { return places.size(); }
    void record(irr::u32 item, const irr::core::vector3df& to);
    // Whether the item moved since the last clear.
    bool moved(irr::u32 item) const { return item < movedStamps.size() && movedStamps[item] == stamp; }

    // As ItemGrid's visits, over the places the moved items went to: every
    // such place within reach of the point, or of the segment (whose ends
    // must be finite), is visited, as visit(item, x, z). While there are
    // fewer places than a walk along a sensor's segment crosses cells, every
    // place is visited instead.
    template <typename Visit>
    void visitArrivalsNear(const irr::core::vector3df& point, double reach, Visit&& visit) const
    {
        if (places.size() <= FEW_PLACES) {
            visitAll(visit);
            return;
        }
        const double widened = reach + ItemGrid::ROUNDING_SLACK;
        cells->visitBox(point.X - widened, point.Z - widened, point.X + widened, point.Z + widened,
                        [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, visit); });
    }
    template <typename Visit, typename KeepGoing>
    void visitArrivalsNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit,
                                  KeepGoing&& keepGoing) const
    {
        if (places.size() <= FEW_PLACES) {
            visitAll(visit);
            return;
        }
        cells->visitNearSegment(
            segment, reach + ItemGrid::ROUNDING_SLACK,
            [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, visit); }, keepGoing);
    }

private:
    struct Place {
        irr::f32 x, z;
        irr::u32 item;
        irr::u32 next;
    };

    static constexpr size_t FEW_PLACES = 48;

    template <typename Visit>
    void visitAll(Visit& visit) const
    {
        for (const Place& place : places)
            visit(place.item, place.x, place.z);
    }

    template <typename Visit>
    void visitRow(irr::s32 row, irr::s32 firstColumn, irr::s32 lastColumn, Visit& visit) const
    {
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(cells->columns());
        for (irr::s32 column = firstColumn; column <= lastColumn; ++column) {
            const size_t cell = rowStart + static_cast<size_t>(column);
            if (cellStamps[cell] != stamp)
                continue;
            for (irr::u32 place = heads[cell]; place != ItemGrid::NONE; place = places[place].next)
                visit(places[place].item, places[place].x, places[place].z);
        }
    }

    std::unique_ptr<GridCells> cells;
    // Each cell's first place, valid while its stamp is the step's.
    std::vector<irr::u32> heads;
    std::vector<irr::u32> cellStamps;
    // Each item's stamp is the step's once it moved in the step.
    std::vector<irr::u32> movedStamps;
    irr::u32 stamp = 1;
    std::vector<Place> places;
};

} // namespace modules
