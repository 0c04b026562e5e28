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
    // Covers the area (X along its width, Z along its height) in the same way.
    GridCells(const irr::core::rectf& area, double cellSize, irr::s32 maxPerAxis)
        : GridCells(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.getWidth(), area.getHeight(), cellSize,
                    maxPerAxis)
    {}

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
    // finite. Strip by strip across the segment's longer axis, from the
    // segment's start on: a point of a strip lies inside the strip's band
    // (outer strips reach to infinity), so a segment point within reach of it
    // lies within reach of that band across the strip; the segment's extent
    // along the strip over those segment points, widened by the reach, bounds
    // the point along the strip. Worked in double, with a margin at the band
    // edges for their rounding. Before each strip, keepGoing(gap) may end the
    // walk: every point of this strip and the ones after it lies at least
    // `gap` from the segment's start along the longer axis.
    template <typename Visit, typename KeepGoing>
    void visitNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit, KeepGoing&& keepGoing) const
    {
        const double dx = static_cast<double>(segment.end.X) - segment.start.X;
        const double dz = static_cast<double>(segment.end.Z) - segment.start.Z;
        if (std::abs(dz) >= std::abs(dx)) {
            walkStrips(
                segment.start.Z, dz, segment.start.X, dx, originZ, rowCount, originX, columnCount, reach,
                [&](irr::s32 row, irr::s32 first, irr::s32 last) { visit(row, first, last); }, keepGoing);
        } else {
            walkStrips(
                segment.start.X, dx, segment.start.Z, dz, originX, columnCount, originZ, rowCount, reach,
                [&](irr::s32 column, irr::s32 first, irr::s32 last) {
                    for (irr::s32 row = first; row <= last; ++row)
                        visit(row, column, column);
                },
                keepGoing);
        }
    }

    template <typename Visit>
    void visitNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit) const
    {
        visitNearSegment(segment, reach, visit, [](double) { return true; });
    }

private:
    // Covers the rounding of band edges and of a segment's X in double.
    static constexpr double EDGE_SLACK = 1e-6;
    // Below this a segment's change along its longer axis counts as none: its
    // whole extent along the other is taken.
    static constexpr double FLAT_SEGMENT = 1e-6;

    // Strips run across axis `a` (the segment's longer one); `b` runs along them.
    template <typename Visit, typename KeepGoing>
    void walkStrips(double a0, double da, double b0, double db, double originA, irr::s32 countA, double originB,
                    irr::s32 countB, double reach, Visit&& visit, KeepGoing& keepGoing) const
    {
        const double lowA = std::min(a0, a0 + da), highA = std::max(a0, a0 + da);
        const double perA = std::abs(da) > FLAT_SEGMENT ? 1.0 / da : 0.0;
        const irr::s32 lowStrip = index((lowA - reach - originA) * inverseCellSize, countA);
        const irr::s32 highStrip = index((highA + reach - originA) * inverseCellSize, countA);
        const bool ascending = da >= 0;
        const irr::s32 step = ascending ? 1 : -1;
        const irr::s32 end = ascending ? highStrip + 1 : lowStrip - 1;
        for (irr::s32 strip = ascending ? lowStrip : highStrip; strip != end; strip += step) {
            const double bandLow = strip == 0 ? -HUGE_VAL : originA + strip * cellSize - EDGE_SLACK;
            const double bandHigh = strip == countA - 1 ? HUGE_VAL : originA + (strip + 1) * cellSize + EDGE_SLACK;
            if (!keepGoing(ascending ? bandLow - a0 : a0 - bandHigh))
                return;
            const double from = std::max(bandLow - reach, lowA);
            const double to = std::min(bandHigh + reach, highA);
            if (from > to)
                continue;
            double ba = b0, bb = b0 + db;
            if (perA != 0.0) {
                ba = b0 + std::min(std::max((from - a0) * perA, 0.0), 1.0) * db;
                bb = b0 + std::min(std::max((to - a0) * perA, 0.0), 1.0) * db;
            }
            visit(strip, index((std::min(ba, bb) - reach - EDGE_SLACK - originB) * inverseCellSize, countB),
                  index((std::max(ba, bb) + reach + EDGE_SLACK - originB) * inverseCellSize, countB));
        }
    }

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
