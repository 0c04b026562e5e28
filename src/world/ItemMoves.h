#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

#include "world/GridCells.h"
#include "world/ItemGrid.h"

namespace modules {

// The items the cars moved so far in one world step, in car order: which
// ones, by which car, and where each went, filed in a grid over the arena so
// that a car finds the arrivals near it without looking at the others. An
// item that moves twice is filed at both places. Every question is asked as
// of a car: what the items were right after that car's move, which is what
// that car reads, whatever the cars after it moved since. Room is made once
// per generation, so that recording allocates nothing.
class ItemMoves {
public:
    // As of every car: above any car's number, below NEVER.
    static constexpr irr::u32 ANY_CAR = ~0u - 1;

    ItemMoves();
    ~ItemMoves();

    // Covers the area with cells about cellSize wide and makes room for
    // `moves` moves a step of items numbered below `items`.
    void prepare(const irr::core::rectf& area, irr::f32 cellSize, size_t moves, irr::u32 items);
    void clear();
    bool empty() const { return places.empty(); }
    // How many moves were recorded since the last clear.
    size_t size() const { return places.size(); }
    // The car `car` moves the item to `to`; cars record in their order.
    void record(irr::u32 item, const irr::core::vector3df& to, irr::u32 car);
    // Files the moves recorded so far cell by cell, so that the visits until
    // the next clear, which records no more, read each cell's places in one
    // piece.
    void seal();
    // Whether the item moved, by any car up to `car`, since the last clear.
    bool moved(irr::u32 item, irr::u32 car = ANY_CAR) const
    {
        return item < firstCars.size() && firstCars[item] <= car;
    }
    // Where the item stood after the moves of the cars up to `car`, of
    // which at least one moved it.
    const irr::core::vector3df& placeAfter(irr::u32 item, irr::u32 car) const;
    // Calls move(item, to) for every move, in the order recorded.
    template <typename Move>
    void forEach(Move&& move) const
    {
        for (const Place& place : places)
            move(place.item, place.to);
    }

    // As ItemGrid's visits, over where the moved items stood after the moves
    // of the cars up to `car`: every such place within reach of the point,
    // or of the segment (whose ends must be finite), is visited, as
    // visit(item, place). While there are fewer places than a walk along a
    // sensor's segment crosses cells, every place is looked at instead.
    template <typename Visit>
    void visitArrivalsNear(const irr::core::vector3df& point, double reach, irr::u32 car, Visit&& visit) const
    {
        if (places.size() <= FEW_PLACES) {
            visitAll(car, visit);
            return;
        }
        const double widened = reach + ItemGrid::ROUNDING_SLACK;
        cells->visitBox(point.X - widened, point.Z - widened, point.X + widened, point.Z + widened,
                        [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, car, visit); });
    }
    template <typename Visit, typename KeepGoing>
    void visitArrivalsNearSegment(const irr::core::line3df& segment, double reach, irr::u32 car, Visit&& visit,
                                  KeepGoing&& keepGoing) const
    {
        if (places.size() <= FEW_PLACES) {
            visitAll(car, visit);
            return;
        }
        cells->visitNearSegment(
            segment, reach + ItemGrid::ROUNDING_SLACK,
            [&](irr::s32 row, irr::s32 first, irr::s32 last) { visitRow(row, first, last, car, visit); }, keepGoing);
    }

private:
    struct Place {
        irr::core::vector3df to;
        irr::u32 item;
        irr::u32 car;
        // The car that moved the item next, NEVER while none did.
        irr::u32 leftBy;
        // The item's place before, ItemGrid::NONE for its first.
        irr::u32 previous;
        irr::u32 cell;
        // The next place recorded in the same cell.
        irr::u32 next;
    };

    static constexpr size_t FEW_PLACES = 48;
    static constexpr irr::u32 NEVER = ~0u;

    // Whether the item stood at the place after the moves of the cars up to `car`.
    template <typename AnyPlace>
    static bool standsAt(const AnyPlace& place, irr::u32 car)
    {
        return place.car <= car && car < place.leftBy;
    }

    // A place as filed by seal.
    struct Filed {
        irr::core::vector3df to;
        irr::u32 item;
        irr::u32 car;
        irr::u32 leftBy;
    };

    template <typename Visit>
    void visitAll(irr::u32 car, Visit& visit) const
    {
        for (const Place& place : places) {
            if (standsAt(place, car))
                visit(place.item, place.to);
        }
    }

    template <typename Visit>
    void visitRow(irr::s32 row, irr::s32 firstColumn, irr::s32 lastColumn, irr::u32 car, Visit& visit) const
    {
        const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(cells->columns());
        if (sealed) {
            // A row's cells are filed one after another.
            const irr::u32 end = cellStarts[rowStart + static_cast<size_t>(lastColumn) + 1];
            for (irr::u32 index = cellStarts[rowStart + static_cast<size_t>(firstColumn)]; index < end; ++index) {
                const Filed& place = filed[index];
                if (standsAt(place, car))
                    visit(place.item, place.to);
            }
            return;
        }
        for (irr::s32 column = firstColumn; column <= lastColumn; ++column) {
            const size_t cell = rowStart + static_cast<size_t>(column);
            if (cellStamps[cell] != stamp)
                continue;
            for (irr::u32 index = heads[cell]; index != ItemGrid::NONE; index = places[index].next) {
                const Place& place = places[index];
                if (standsAt(place, car))
                    visit(place.item, place.to);
            }
        }
    }

    std::unique_ptr<GridCells> cells;
    // Each cell's last place recorded, valid while its stamp is the step's.
    std::vector<irr::u32> heads;
    std::vector<irr::u32> cellStamps;
    irr::u32 stamp = 1;
    // Each item's first mover, NEVER while it did not move in the step, and
    // its last place once it did.
    std::vector<irr::u32> firstCars;
    std::vector<irr::u32> lastPlaces;
    std::vector<Place> places;
    // Once sealed, the places cell by cell: those of a cell from its start
    // to the next cell's.
    bool sealed = false;
    std::vector<irr::u32> cellStarts;
    std::vector<Filed> filed;
};

} // namespace modules
