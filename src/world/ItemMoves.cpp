#include "world/ItemMoves.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "world/GridCells.h"

using namespace irr;

namespace modules {

namespace {

const u32 NONE = ~0u;
// Enough for any arena; beyond it the border cells fill up.
const s32 MAX_CELLS_PER_AXIS = 1024;
// Covers the rounding of the cells' edges.
const double CELL_SLACK = 1e-6;

// The squared distance in X/Z from the point to the segment.
double distanceSQ(double x, double z, double startX, double startZ, double runX, double runZ, double lengthSQ)
{
    double along = lengthSQ > 0 ? ((x - startX) * runX + (z - startZ) * runZ) / lengthSQ : 0.0;
    along = std::min(std::max(along, 0.0), 1.0);
    const double dx = x - (startX + along * runX);
    const double dz = z - (startZ + along * runZ);
    return dx * dx + dz * dz;
}

} // namespace

ItemMoves::ItemMoves() = default;
ItemMoves::~ItemMoves() = default;

void ItemMoves::prepare(const core::rectf& area, f32 cellSize, size_t moves)
{
    cells = std::make_unique<GridCells>(area.UpperLeftCorner.X, area.UpperLeftCorner.Y, area.getWidth(),
                                        area.getHeight(), cellSize, MAX_CELLS_PER_AXIS);
    heads.assign(cells->count(), NONE);
    stamps.assign(cells->count(), 0);
    stamp = 1;
    places.clear();
    places.reserve(2 * moves);
}

void ItemMoves::clear()
{
    places.clear();
    // A wrapped stamp would make old cells look current.
    if (++stamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0);
        stamp = 1;
    }
}

void ItemMoves::record(const core::vector3df& from, const core::vector3df& to)
{
    assert(cells && places.size() + 2 <= places.capacity());
    file(from);
    file(to);
}

void ItemMoves::file(const core::vector3df& position)
{
    const u32 cell = cells->cellAt(position.X, position.Z);
    if (stamps[cell] != stamp) {
        stamps[cell] = stamp;
        heads[cell] = NONE;
    }
    places.push_back({position.X, position.Z, heads[cell]});
    heads[cell] = static_cast<u32>(places.size() - 1);
}

bool ItemMoves::anyNear(double x, double z, double reach) const
{
    return anyNearSegment(x, z, x, z, reach);
}

// Looks at the cells under the segment's box widened by the reach: a place
// within reach lies in that box, and so in one of those cells (see GridCells).
bool ItemMoves::anyNearSegment(double startX, double startZ, double endX, double endZ, double reach) const
{
    if (places.empty())
        return false;
    if (!std::isfinite(startX) || !std::isfinite(startZ) || !std::isfinite(endX) || !std::isfinite(endZ))
        return true;
    const double runX = endX - startX, runZ = endZ - startZ;
    const double lengthSQ = runX * runX + runZ * runZ;
    const double reachSQ = reach * reach;
    const double widened = reach + CELL_SLACK;
    bool found = false;
    cells->visitBox(std::min(startX, endX) - widened, std::min(startZ, endZ) - widened,
                    std::max(startX, endX) + widened, std::max(startZ, endZ) + widened,
                    [&](s32 row, s32 first, s32 last) {
                        for (s32 column = first; column <= last && !found; ++column) {
                            const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(cells->columns())
                                                + static_cast<size_t>(column);
                            if (stamps[cell] != stamp)
                                continue;
                            for (u32 place = heads[cell]; place != NONE && !found; place = places[place].next) {
                                found = distanceSQ(places[place].x, places[place].z, startX, startZ, runX, runZ,
                                                   lengthSQ)
                                        <= reachSQ;
                            }
                        }
                    });
    return found;
}

} // namespace modules
