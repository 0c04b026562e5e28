#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

namespace modules {

class GridCells;

// The items moved so far in one world step, each with where it stood and
// where it went, so that a car can tell whether anything it reads from the
// items may have changed since the step began. Both places are filed in a
// grid over the arena, so that a car looks only at the moves near it. Room
// is made once per generation, so that recording allocates nothing.
class ItemMoves {
public:
    ItemMoves();
    ~ItemMoves();

    // Covers the area with cells about cellSize wide and makes room for
    // `moves` moves a step.
    void prepare(const irr::core::rectf& area, irr::f32 cellSize, size_t moves);
    void clear();
    bool empty() const { return places.empty(); }
    // How many moves were recorded since the last clear.
    size_t size() const { return places.size() / 2; }
    void record(const irr::core::vector3df& from, const irr::core::vector3df& to);

    // Whether an item stood or now stands within `reach` of the point, or of
    // the segment, in X/Z. Ends that are not finite meet every move.
    bool anyNear(double x, double z, double reach) const;
    bool anyNearSegment(double startX, double startZ, double endX, double endZ, double reach) const;

private:
    struct Place {
        double x, z;
        irr::u32 next;
    };
    void file(const irr::core::vector3df& position);

    std::unique_ptr<GridCells> cells;
    // Each cell's first place, valid while its stamp is the step's.
    std::vector<irr::u32> heads;
    std::vector<irr::u32> stamps;
    irr::u32 stamp = 1;
    std::vector<Place> places;
};

} // namespace modules
