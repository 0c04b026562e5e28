#pragma once

#include <algorithm>
#include <cmath>
#include <irrlicht.h>

namespace modules {

// The cells of a uniform grid over X and Z, and which of them a query must
// look at. A position outside the covered area counts in the nearest border
// cell. The cell of a coordinate is monotonic in it (rounding and clamping
// both are), so any point between two coordinates lies in a cell between
// theirs: whatever is filed under every cell its bounds cover is found by a
// query that looks at the cells its own bounds cover.
class GridCells {
public:
    // Covers [minX, minX + width] x [minZ, minZ + depth] with cells about
    // cellSize wide, at least one and at most maxPerAxis along each axis.
    GridCells(double minX, double minZ, double width, double depth, double cellSize, irr::s32 maxPerAxis);

    irr::s32 columns() const { return columnCount; }
    irr::s32 rows() const { return rowCount; }
    irr::u32 count() const { return static_cast<irr::u32>(columnCount) * static_cast<irr::u32>(rowCount); }
    irr::u32 cellAt(double x, double z) const
    {
        return static_cast<irr::u32>(row(z)) * static_cast<irr::u32>(columnCount) + static_cast<irr::u32>(column(x));
    }
    irr::s32 column(double x) const { return index((x - originX) * inverseCellSize, columnCount); }
    irr::s32 row(double z) const { return index((z - originZ) * inverseCellSize, rowCount); }

    // Calls visit(row, firstColumn, lastColumn) for the cells covering the box.
    template <typename Visit>
    void visitBox(double minX, double minZ, double maxX, double maxZ, Visit&& visit) const
    {
        const irr::s32 firstColumn = column(minX);
        const irr::s32 lastColumn = column(maxX);
        const irr::s32 lastRow = row(maxZ);
        for (irr::s32 r = row(minZ); r <= lastRow; ++r)
            visit(r, firstColumn, lastColumn);
    }

    // Calls visit(row, firstColumn, lastColumn) for at least every cell that
    // holds a point within reach (in X/Z) of the segment, whose ends must be
    // finite. Row by row: a point of row r lies at a Z inside the row's band
    // (outer rows reach to infinity), so a segment point within reach of it
    // has a Z within reach of that band; the segment's X over those segment
    // points, widened by the reach, bounds the point's X. Worked in double,
    // with a margin at the band edges for their rounding.
    template <typename Visit>
    void visitNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit) const
    {
        const double x0 = segment.start.X, z0 = segment.start.Z;
        const double dx = segment.end.X - x0, dz = segment.end.Z - z0;
        const double lowZ = std::min(z0, z0 + dz), highZ = std::max(z0, z0 + dz);
        const irr::s32 lastRow = row(highZ + reach);
        for (irr::s32 r = row(lowZ - reach); r <= lastRow; ++r) {
            const double bandLow = r == 0 ? -HUGE_VAL : originZ + r * cellSize - EDGE_SLACK;
            const double bandHigh = r == rowCount - 1 ? HUGE_VAL : originZ + (r + 1) * cellSize + EDGE_SLACK;
            const double from = std::max(bandLow - reach, lowZ);
            const double to = std::min(bandHigh + reach, highZ);
            if (from > to)
                continue;
            double xa = x0, xb = x0 + dx;
            if (std::abs(dz) > FLAT_SEGMENT) {
                const double ta = std::min(std::max((from - z0) / dz, 0.0), 1.0);
                const double tb = std::min(std::max((to - z0) / dz, 0.0), 1.0);
                xa = x0 + ta * dx;
                xb = x0 + tb * dx;
            }
            visit(r, column(std::min(xa, xb) - reach - EDGE_SLACK), column(std::max(xa, xb) + reach + EDGE_SLACK));
        }
    }

private:
    // Covers the rounding of band edges and of a segment's X in double.
    static constexpr double EDGE_SLACK = 1e-6;
    // Below this a segment's Z change counts as none: its whole X range is taken.
    static constexpr double FLAT_SEGMENT = 1e-6;

    static irr::s32 index(double offset, irr::s32 count)
    {
        if (!(offset >= 1.0))
            return 0;
        return offset >= count ? count - 1 : static_cast<irr::s32>(offset);
    }

    double originX, originZ, cellSize, inverseCellSize;
    irr::s32 columnCount, rowCount;
};

} // namespace modules
