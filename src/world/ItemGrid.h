#pragma once

#include <algorithm>
#include <cmath>
#include <irrlicht.h>
#include <vector>

namespace modules {

// A uniform grid over X and Z that finds the items near a point or a segment
// without looking at the others. Items are numbered from 0; each sits in one
// cell, on an intrusive list threaded through arrays that grow only when an
// item is added, so moving an item allocates nothing (as in a broad phase).
// Positions outside the covered area count in the nearest border cell.
//
// The visits are supersets: every item within the reach is visited (once),
// and usually some more, in no particular order; the caller applies its own
// exact test and its own tie rule. The reach is widened by ROUNDING_SLACK so
// that a caller's test computed in single precision, which may accept an
// item a hair beyond the exact reach, still finds it.
class ItemGrid {
public:
    static constexpr irr::u32 NONE = ~0u;
    static constexpr double ROUNDING_SLACK = 1e-3;

    ItemGrid(const irr::core::rectf& area, irr::f32 cellSize);

    irr::u32 size() const { return static_cast<irr::u32>(cellOf.size()); }
    // Adds item number size() at the position.
    void add(const irr::core::vector3df& position);
    void move(irr::u32 item, const irr::core::vector3df& position);
    void clear();

    // Every item whose X/Z lies within reach of the point's X/Z.
    template <typename Visit>
    void visitNear(const irr::core::vector3df& point, double reach, Visit&& visit) const
    {
        const double widened = reach + ROUNDING_SLACK;
        const irr::s32 lastRow = row(point.Z + widened);
        const irr::s32 firstColumn = column(point.X - widened);
        const irr::s32 lastColumn = column(point.X + widened);
        for (irr::s32 r = row(point.Z - widened); r <= lastRow; ++r)
            visitCells(r, firstColumn, lastColumn, visit);
    }

    // Every item whose X/Z lies within reach of the segment's X/Z. Row by row:
    // an item of row r lies at a Z inside the row's band (outer rows reach to
    // infinity), so a segment point within reach of it has a Z within reach
    // of that band; the segment's X over those points, widened by the reach,
    // bounds the item's X. Works in double with a margin at the band edges.
    // The segment's ends must be finite.
    template <typename Visit>
    void visitNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit) const
    {
        const double widened = reach + ROUNDING_SLACK;
        const double x0 = segment.start.X, z0 = segment.start.Z;
        const double dx = segment.end.X - x0, dz = segment.end.Z - z0;
        const double lowZ = std::min(z0, z0 + dz), highZ = std::max(z0, z0 + dz);
        const irr::s32 lastRow = row(highZ + widened);
        for (irr::s32 r = row(lowZ - widened); r <= lastRow; ++r) {
            const double bandLow = r == 0 ? -HUGE_VAL : originZ + r * cellSize - BAND_EDGE_SLACK;
            const double bandHigh = r == rows - 1 ? HUGE_VAL : originZ + (r + 1) * cellSize + BAND_EDGE_SLACK;
            const double from = std::max(bandLow - widened, lowZ);
            const double to = std::min(bandHigh + widened, highZ);
            if (from > to)
                continue;
            double xa = x0, xb = x0 + dx;
            if (std::abs(dz) > FLAT_SEGMENT) {
                const double ta = std::min(std::max((from - z0) / dz, 0.0), 1.0);
                const double tb = std::min(std::max((to - z0) / dz, 0.0), 1.0);
                xa = x0 + ta * dx;
                xb = x0 + tb * dx;
            }
            visitCells(r, column(std::min(xa, xb) - widened - BAND_EDGE_SLACK),
                       column(std::max(xa, xb) + widened + BAND_EDGE_SLACK), visit);
        }
    }

private:
    // Covers the rounding of a row's band edges and of the segment's X.
    static constexpr double BAND_EDGE_SLACK = 1e-9;
    // Below this a segment's Z change is treated as none: its whole X range is taken.
    static constexpr double FLAT_SEGMENT = 1e-6;

    // Monotonic in its argument, clamped: any point within a range lies in a
    // cell between the cells of the range's ends.
    irr::s32 column(double x) const { return cellIndex((x - originX) * inverseCellSize, columns); }
    irr::s32 row(double z) const { return cellIndex((z - originZ) * inverseCellSize, rows); }
    static irr::s32 cellIndex(double offset, irr::s32 count)
    {
        if (!(offset >= 1.0))
            return 0;
        return offset >= count ? count - 1 : static_cast<irr::s32>(offset);
    }

    template <typename Visit>
    void visitCells(irr::s32 r, irr::s32 firstColumn, irr::s32 lastColumn, Visit& visit) const
    {
        const irr::u32* head = heads.data() + static_cast<size_t>(r) * columns;
        for (irr::s32 c = firstColumn; c <= lastColumn; ++c) {
            for (irr::u32 item = head[c]; item != NONE; item = next[item])
                visit(item);
        }
    }

    irr::u32 cellAt(const irr::core::vector3df& position) const;
    void link(irr::u32 item, irr::u32 cell);
    void unlink(irr::u32 item);

    double originX, originZ, cellSize, inverseCellSize;
    irr::s32 columns, rows;
    std::vector<irr::u32> heads;
    std::vector<irr::u32> next;
    std::vector<irr::u32> previous;
    std::vector<irr::u32> cellOf;
};

} // namespace modules
