/*
 * Sets a grid's origin and cell counts, on which the header's inline queries rely.
 */
#include "world/GridCells.h"

#include <cassert>

using namespace irr;

namespace modules {

namespace {

s32 cellsAlong(double extent, double cellSize, s32 maxPerAxis)
{
    const double cells = std::ceil(extent / cellSize);
    // Written negated so that NaN also gives 1. An extent of 10 with cells of 4 rounds up to 3.
    if (!(cells >= 1.0))
        return 1;
    return cells >= maxPerAxis ? maxPerAxis : static_cast<s32>(cells);
}

} // namespace

GridCells::GridCells(double minX, double minZ, double width, double depth, double cellSize, s32 maxPerAxis)
    : originX(minX), originZ(minZ), cellSize(cellSize), inverseCellSize(1.0 / cellSize),
      columnCount(cellsAlong(width, cellSize, maxPerAxis)), rowCount(cellsAlong(depth, cellSize, maxPerAxis))
{
    assert(cellSize > 0 && maxPerAxis >= 1);
}

} // namespace modules
