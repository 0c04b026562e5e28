#include "world/GridTriangleSelector.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "world/GridCells.h"
#include "world/TriangleOctree.h"

using namespace irr;

namespace modules {

namespace {

// More cells than this per axis buy nothing for an arena's walls.
const s32 MAX_CELLS_PER_AXIS = 256;
// A line query gathers every cell under the line's box while the box is at
// most this many cells wide either way.
const f64 SHORT_LINE_CELLS = 3;
// Beyond this many triangles the bit sets cost more than they save.
const u32 MAX_TRIANGLES = 4096;
// A triangle whose smallest angle has a sine below this counts as thin: the
// engine's point-in-triangle test, which forgives points within an angle of
// about 1.7e-6 of an edge, may then accept points far from it.
const f64 THIN_SINE = 1e-3;

bool isExactIdentity(const core::matrix4& matrix)
{
    for (u32 i = 0; i < 16; ++i) {
        if (matrix[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    }
    return true;
}

bool sameBits(const core::matrix4& a, const core::matrix4& b)
{
    return std::memcmp(a.pointer(), b.pointer(), 16 * sizeof(f32)) == 0;
}

bool isFinite(const core::vector3df& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// The mesh's triangles in the order the engine's selector reads them; false
// for a mesh the grid leaves to the engine: 32-bit indices, a triangle cut
// short, or a corner that is not finite.
bool readTriangles(scene::IMesh* mesh, std::vector<core::triangle3df>& triangles)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (buffer->getIndexType() != video::EIT_16BIT || buffer->getIndexCount() % 3 != 0)
            return false;
        const u16* indices = buffer->getIndices();
        for (u32 j = 0; j < buffer->getIndexCount(); j += 3) {
            triangles.push_back(core::triangle3df(buffer->getPosition(indices[j]), buffer->getPosition(indices[j + 1]),
                                                  buffer->getPosition(indices[j + 2])));
        }
    }
    for (const core::triangle3df& triangle : triangles) {
        if (!isFinite(triangle.pointA) || !isFinite(triangle.pointB) || !isFinite(triangle.pointC))
            return false;
    }
    return true;
}

} // namespace

GridTriangleSelector::GridTriangleSelector(scene::ISceneManager* sceneManager, scene::IMesh* mesh,
                                           scene::ISceneNode* node, s32 minimalPolysPerNode, f32 cellSize)
    : node(node), collisions(sceneManager->getSceneCollisionManager()),
      octree(sceneManager->createOctreeTriangleSelector(mesh, node, minimalPolysPerNode))
{
    indexed = octree && node && cellSize > 0 && index(mesh, minimalPolysPerNode, cellSize);
}

GridTriangleSelector::~GridTriangleSelector()
{
    if (octree)
        octree->drop();
}

// Indexes the mesh only when the result can be checked against the engine's
// selector: the triangles are read as the engine reads them, the partition is
// rebuilt, and its depth-first order, placed as the engine places it, must
// equal bit for bit what the engine lists for a box around everything.
bool GridTriangleSelector::index(scene::IMesh* mesh, s32 minimalPolysPerNode, f32 cellSize)
{
    if (!isExactIdentity(node->getAbsoluteTransformation()))
        return false;
    std::vector<core::triangle3df> triangles;
    if (!readTriangles(mesh, triangles))
        return false;
    const u32 count = static_cast<u32>(triangles.size());
    if (count == 0 || count > MAX_TRIANGLES || static_cast<s32>(count) != octree->getTriangleCount())
        return false;
    layout.reset(new TriangleOctree(triangles, minimalPolysPerNode));
    if (!layoutMatchesEngine(count))
        return false;

    const u32 words = (count + 63) / 64;
    stride = (words + 3) / 4 * 4;
    const core::aabbox3df bounds = measureTriangles(count);
    fileInCells(bounds, cellSize);
    findTwins();
    fileByHeight();

    gathered.assign(stride, 0);
    nodeTested.assign(layout->nodeBoxes().size(), 0);
    nodeMeetsLine.assign(layout->nodeBoxes().size(), 0);
    candidates.resize(count);
    return true;
}

bool GridTriangleSelector::layoutMatchesEngine(u32 count) const
{
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    std::vector<core::triangle3df> listed(count);
    s32 written = 0;
    const core::aabbox3df everything(-1e30f, -1e30f, -1e30f, 1e30f, 1e30f, 1e30f);
    octree->getTriangles(listed.data(), static_cast<s32>(count), written, everything, nullptr);
    if (written != static_cast<s32>(count))
        return false;
    core::matrix4 placement;
    placement *= node->getAbsoluteTransformation();
    for (u32 rank = 0; rank < count; ++rank) {
        core::triangle3df expected;
        placement.transformVect(expected.pointA, ordered[rank].pointA);
        placement.transformVect(expected.pointB, ordered[rank].pointB);
        placement.transformVect(expected.pointC, ordered[rank].pointC);
        if (std::memcmp(&expected, &listed[rank], sizeof expected) != 0)
            return false;
    }
    return true;
}

// Each triangle's record and whether it is thin, the reach of a line query
// and the scale of the coordinates; returns the bounds of the whole mesh.
core::aabbox3df GridTriangleSelector::measureTriangles(u32 count)
{
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    thinBits.assign(stride, 0);
    records.resize(count);
    core::aabbox3df bounds(ordered[0].pointA);
    f64 longestEdge = 0;
    for (u32 rank = 0; rank < count; ++rank) {
        const core::triangle3df& triangle = ordered[rank];
        Record& record = records[rank];
        record = Record();
        record.bounds.reset(triangle.pointA);
        record.bounds.addInternalPoint(triangle.pointB);
        record.bounds.addInternalPoint(triangle.pointC);
        bounds.addInternalBox(record.bounds);

        const core::vector3d<f64> corners[3] = {{triangle.pointA.X, triangle.pointA.Y, triangle.pointA.Z},
                                                {triangle.pointB.X, triangle.pointB.Y, triangle.pointB.Z},
                                                {triangle.pointC.X, triangle.pointC.Y, triangle.pointC.Z}};
        const f64 edge = std::max({(corners[1] - corners[0]).getLength(), (corners[2] - corners[1]).getLength(),
                                   (corners[0] - corners[2]).getLength()});
        longestEdge = std::max(longestEdge, edge);
        core::vector3d<f64> normal = (corners[1] - corners[0]).crossProduct(corners[2] - corners[0]);
        const f64 doubleArea = normal.getLength();
        // The sine of the smallest angle is at least twice the area over the longest edge squared.
        if (!(doubleArea >= THIN_SINE * edge * edge))
            thinBits[rank / 64] |= u64(1) << (rank % 64);
        if (!(doubleArea > 0))
            continue;
        normal /= doubleArea;
        record.plane = {normal.X, normal.Y, normal.Z, normal.dotProduct(corners[0])};
        for (int e = 0; e < 3; ++e) {
            const core::vector3d<f64>& from = corners[e];
            core::vector3d<f64> out = (corners[(e + 1) % 3] - from).crossProduct(normal);
            if (out.dotProduct(corners[(e + 2) % 3] - from) > 0)
                out = -out;
            out.normalize();
            record.edges[e] = {out.X, out.Y, out.Z, out.dotProduct(from)};
        }
    }
    // A point the engine accepts lies within about 1.7e-6 / THIN_SINE of an
    // edge length from a triangle that is not thin; a tenfold margin and a
    // centimetre more cover that and the rounding of the hit point.
    lineReach = 0.01 + 10 * 1.7e-6 / THIN_SINE * longestEdge;
    coordinateScale = std::max({std::abs(bounds.MinEdge.X), std::abs(bounds.MinEdge.Y), std::abs(bounds.MinEdge.Z),
                                std::abs(bounds.MaxEdge.X), std::abs(bounds.MaxEdge.Y), std::abs(bounds.MaxEdge.Z)});
    return bounds;
}

// Files each triangle under the cells its bounds cover.
void GridTriangleSelector::fileInCells(const core::aabbox3df& bounds, f32 cellSize)
{
    const u32 count = static_cast<u32>(records.size());
    cells.reset(new GridCells(bounds.MinEdge.X, bounds.MinEdge.Z, bounds.MaxEdge.X - bounds.MinEdge.X,
                              bounds.MaxEdge.Z - bounds.MinEdge.Z, cellSize, MAX_CELLS_PER_AXIS));
    cellBits.assign(static_cast<size_t>(cells->count()) * stride, 0);
    shortLine = SHORT_LINE_CELLS * cellSize;
    for (u32 rank = 0; rank < count; ++rank) {
        const core::aabbox3df& box = records[rank].bounds;
        cells->visitBox(box.MinEdge.X, box.MinEdge.Z, box.MaxEdge.X, box.MaxEdge.Z, [&](s32 row, s32 first, s32 last) {
            for (s32 column = first; column <= last; ++column) {
                const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(cells->columns()) + column;
                cellBits[cell * stride + rank / 64] |= u64(1) << (rank % 64);
            }
        });
    }

    // How many cells holding triangles lie before and above each cell, so
    // that a box over empty cells is known at once.
    const s32 columns = cells->columns();
    occupiedBefore.assign(static_cast<size_t>(cells->rows() + 1) * (columns + 1), 0);
    for (s32 row = 0; row < cells->rows(); ++row) {
        for (s32 column = 0; column < columns; ++column) {
            const u64* bits = cellBits.data() + (static_cast<size_t>(row) * columns + column) * stride;
            const bool occupied = std::any_of(bits, bits + stride, [](u64 word) { return word != 0; });
            occupiedBefore[static_cast<size_t>(row + 1) * (columns + 1) + column + 1] =
                (occupied ? 1 : 0) + occupiedBefore[static_cast<size_t>(row) * (columns + 1) + column + 1] +
                occupiedBefore[static_cast<size_t>(row + 1) * (columns + 1) + column] -
                occupiedBefore[static_cast<size_t>(row) * (columns + 1) + column];
        }
    }
}

// Twins: a face given in both windings, or twice, has the same corners.
// Such triangles are told apart by their ranks, in the same order as the
// corners' bits.
void GridTriangleSelector::findTwins()
{
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    const u32 count = static_cast<u32>(records.size());
    std::vector<std::array<u32, 9>> corners(count);
    std::vector<u32> byCorners(count);
    for (u32 rank = 0; rank < count; ++rank) {
        std::array<std::array<u32, 3>, 3> points;
        std::memcpy(points.data(), &ordered[rank], sizeof points);
        std::sort(points.begin(), points.end());
        std::memcpy(corners[rank].data(), points.data(), sizeof points);
        byCorners[rank] = rank;
    }
    std::stable_sort(byCorners.begin(), byCorners.end(), [&](u32 a, u32 b) { return corners[a] < corners[b]; });
    earlierTwin.assign(count, NO_TWIN);
    for (u32 i = 1; i < count; ++i) {
        if (corners[byCorners[i]] == corners[byCorners[i - 1]])
            earlierTwin[byCorners[i]] = byCorners[i - 1];
    }
    boundQuery.assign(count, 0);
    boundOf.assign(count, 0);
}

// The heights where a triangle's bounds begin or end split the Y axis into
// pieces: each such height, and the open stretches between them.
void GridTriangleSelector::fileByHeight()
{
    const u32 count = static_cast<u32>(records.size());
    for (const Record& record : records) {
        levels.push_back(record.bounds.MinEdge.Y);
        levels.push_back(record.bounds.MaxEdge.Y);
    }
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    const u32 pieces = 2 * static_cast<u32>(levels.size()) + 1;
    levelBits.assign(static_cast<size_t>(pieces) * stride, 0);
    for (u32 rank = 0; rank < count; ++rank) {
        const u32 first = levelPiece(records[rank].bounds.MinEdge.Y);
        const u32 last = levelPiece(records[rank].bounds.MaxEdge.Y);
        for (u32 piece = first; piece <= last; ++piece)
            levelBits[piece * stride + rank / 64] |= u64(1) << (rank % 64);
    }
}

// The node's transformation is read at every query, as the engine's selector
// reads it; what follows from it is worked out again only when it changes.
bool GridTriangleSelector::placementAllowsGrid() const
{
    if (!indexed)
        return false;
    const core::matrix4& placement = node->getAbsoluteTransformation();
    if (!placementValid || !sameBits(placement, cachedTransformation)) {
        cachedTransformation = placement;
        placementIsIdentity = isExactIdentity(placement);
        if (!placement.getInverse(cachedInverse))
            cachedInverse.makeIdentity();
        placementValid = true;
        productValid = false;
    }
    return placementIsIdentity;
}

void GridTriangleSelector::clearGathered() const
{
    std::fill(gathered.begin(), gathered.end(), 0);
    // A wrapped counter would make old marks look current.
    if (++query == 0) {
        std::fill(nodeTested.begin(), nodeTested.end(), 0);
        std::fill(boundQuery.begin(), boundQuery.end(), 0);
        query = 1;
    }
}

void GridTriangleSelector::gatherRow(s32 row, s32 firstColumn, s32 lastColumn) const
{
    const size_t rowStart = static_cast<size_t>(row) * static_cast<size_t>(cells->columns());
    u64* into = gathered.data();
    for (s32 column = firstColumn; column <= lastColumn; ++column) {
        const u64* bits = cellBits.data() + (rowStart + column) * stride;
        for (u32 word = 0; word < stride; word += 4) {
            into[word] |= bits[word];
            into[word + 1] |= bits[word + 1];
            into[word + 2] |= bits[word + 2];
            into[word + 3] |= bits[word + 3];
        }
    }
}

// Whether no triangle is filed under the cells covering the X/Z box.
bool GridTriangleSelector::nothingUnder(f64 minX, f64 minZ, f64 maxX, f64 maxZ) const
{
    const size_t width = static_cast<size_t>(cells->columns()) + 1;
    const size_t first = static_cast<size_t>(cells->column(minX)), last = static_cast<size_t>(cells->column(maxX)) + 1;
    const size_t top = static_cast<size_t>(cells->row(minZ)), bottom = static_cast<size_t>(cells->row(maxZ)) + 1;
    return occupiedBefore[bottom * width + last] - occupiedBefore[top * width + last] -
               occupiedBefore[bottom * width + first] + occupiedBefore[top * width + first] ==
           0;
}

// Even: the open stretch below levels[piece / 2]; odd: that height itself.
u32 GridTriangleSelector::levelPiece(f32 y) const
{
    u32 below = 0;
    for (u32 span = static_cast<u32>(levels.size()); span > 0;) {
        const u32 half = span / 2;
        if (levels[below + half] < y) {
            below += half + 1;
            span -= half + 1;
        } else {
            span = half;
        }
    }
    return below < levels.size() && levels[below] == y ? 2 * below + 1 : 2 * below;
}

// Leaves out of the gathered triangles those whose bounds miss the heights
// from low to high, when both lie in one piece: the triangles whose bounds
// meet that piece are then exactly those that meet the heights, since no
// triangle's bounds begin or end inside a piece.
void GridTriangleSelector::keepLevel(f32 low, f32 high) const
{
    u32 piece = lastStretch;
    // Queries mostly come at the same heights, inside the stretch of the last one.
    if (!(low > lastStretchBelow && high < lastStretchAbove)) {
        piece = levelPiece(low);
        if (levelPiece(high) != piece)
            return;
        if (piece % 2 == 0) {
            const u32 above = piece / 2;
            lastStretch = piece;
            lastStretchBelow = above > 0 ? levels[above - 1] : -HUGE_VALF;
            lastStretchAbove = above < levels.size() ? levels[above] : HUGE_VALF;
        }
    }
    const u64* bits = levelBits.data() + static_cast<size_t>(piece) * stride;
    for (u32 word = 0; word < stride; ++word)
        gathered[word] &= bits[word];
}

// The engine places the listed triangles with (transform or identity) times
// the node's transformation; the product is kept while both stay the same
// (a new placement, read by placementAllowsGrid first, drops it).
const core::matrix4& GridTriangleSelector::outputTransformation(const core::matrix4* transform) const
{
    const core::matrix4& caller = transform ? *transform : core::IdentityMatrix;
    if (!productValid || !sameBits(caller, cachedCallerTransform)) {
        cachedCallerTransform = caller;
        cachedProduct = caller;
        cachedProduct *= cachedTransformation;
        productValid = true;
    }
    return cachedProduct;
}

s32 GridTriangleSelector::getTriangleCount() const
{
    return octree ? octree->getTriangleCount() : 0;
}

void GridTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                        const core::matrix4* transform) const
{
    outTriangleCount = 0;
    if (octree)
        octree->getTriangles(triangles, arraySize, outTriangleCount, transform);
}

namespace {

// The same as triangle3df::isTotalOutsideBox: all three corners beyond one
// face of the box is the corners' bounding box beyond it.
bool isTotalOutside(const core::aabbox3df& bounds, const core::aabbox3df& box)
{
    return bounds.MinEdge.X > box.MaxEdge.X || bounds.MinEdge.Y > box.MaxEdge.Y || bounds.MinEdge.Z > box.MaxEdge.Z ||
           bounds.MaxEdge.X < box.MinEdge.X || bounds.MaxEdge.Y < box.MinEdge.Y || bounds.MaxEdge.Z < box.MinEdge.Z;
}

} // namespace

// Box query. The engine maps the box into mesh space and lists, in
// depth-first order, every triangle not totally outside the mapped box: its
// node test is exact (a node box is the exact bounding box of its subtree's
// triangles, so a node that misses the box holds only triangles totally
// outside it). Here the cells under the mapped box supply a superset of those
// triangles (see GridCells), the same test picks them, the bit sets keep the
// order, and the same matrix places them: the list is the engine's, bit for bit.
void GridTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                        const core::aabbox3df& box, const core::matrix4* transform) const
{
    outTriangleCount = 0;
    if (!octree)
        return;
    if (!placementAllowsGrid() || !isFinite(box.MinEdge) || !isFinite(box.MaxEdge)) {
        octree->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
        return;
    }
    // The placement is exactly the identity here: mapping the box would only
    // put swapped bounds in order (and perhaps turn the sign of a zero).
    core::aabbox3df meshBox = box;
    if (!(box.MinEdge.X <= box.MaxEdge.X && box.MinEdge.Y <= box.MaxEdge.Y && box.MinEdge.Z <= box.MaxEdge.Z))
        cachedInverse.transformBoxEx(meshBox);
    if (nothingUnder(meshBox.MinEdge.X, meshBox.MinEdge.Z, meshBox.MaxEdge.X, meshBox.MaxEdge.Z))
        return;
    const core::matrix4& output = outputTransformation(transform);

    clearGathered();
    cells->visitBox(meshBox.MinEdge.X, meshBox.MinEdge.Z, meshBox.MaxEdge.X, meshBox.MaxEdge.Z,
                    [this](s32 row, s32 first, s32 last) { gatherRow(row, first, last); });
    keepLevel(meshBox.MinEdge.Y, meshBox.MaxEdge.Y);
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    s32 written = 0;
    for (u32 word = 0; word < stride; ++word) {
        for (u64 bits = gathered[word]; bits != 0 && written < arraySize; bits &= bits - 1) {
            const u32 rank = word * 64 + static_cast<u32>(__builtin_ctzll(bits));
            if (isTotalOutside(records[rank].bounds, meshBox))
                continue;
            const core::triangle3df& source = ordered[rank];
            core::triangle3df& target = triangles[written++];
            output.transformVect(target.pointA, source.pointA);
            output.transformVect(target.pointB, source.pointB);
            output.transformVect(target.pointC, source.pointC);
        }
    }
    outTriangleCount = written;
}

// Line query. The engine lists, in depth-first order and unchanged (its
// placement is the identity here), every triangle of every node whose box
// meets the line mapped into mesh space, with no test of its own. Its caller,
// the collision manager's line test, changes its answer only for a triangle
// it hits: the hit must lie strictly between the line's ends and pass the
// triangle's point-in-triangle test. So this lists, in the same order, the
// triangles the engine lists (same node test, memoised per query) leaving out
// only triangles that test cannot hit (see earliestHit and lineReach):
//   - triangles totally outside the line's bounding box, which it skips;
//   - triangles farther from the line in X/Z than a hit the point-in-triangle
//     test could forgive (thin triangles are never left out this way);
//   - triangles whose plane both ends of the line lie clearly on one side of,
//     or whose plane the line crosses clearly outside the triangle.
// The line test then meets the same hits in the same order and reports the
// same nearest one, ties to the earlier triangle included.
void GridTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                        const core::line3df& line, const core::matrix4* transform) const
{
    outTriangleCount = 0;
    if (!octree)
        return;
    if (transform || !placementAllowsGrid() || !isFinite(line.start) || !isFinite(line.end)) {
        octree->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
        return;
    }
    assert(outputTransformation(nullptr).isIdentity());
    core::aabbox3df lineBox(line.start);
    lineBox.addInternalPoint(line.end);
    const f64 margin = gatherNearLine(line, lineBox);
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    core::line3df meshLine;
    bool meshLineKnown = false;
    s32 written = 0;
    for (u32 word = 0; word < stride; ++word) {
        for (u64 bits = gathered[word]; bits != 0 && written < arraySize; bits &= bits - 1) {
            const u32 rank = word * 64 + static_cast<u32>(__builtin_ctzll(bits));
            if (isTotalOutside(records[rank].bounds, lineBox) || earliestHit(rank, line, margin) == NO_HIT)
                continue;
            if (!meshLineKnown) {
                meshLine = meshLineOf(line);
                meshLineKnown = true;
            }
            if (!pathMeetsLine(rank, meshLine))
                continue;
            triangles[written++] = ordered[rank];
        }
    }
    outTriangleCount = written;
}

// Marks, in `gathered`, the triangles a line query must look at: those in
// the cells under its box or, for a longer line, those in the cells near it
// and every thin one; only those at the line's heights.
f64 GridTriangleSelector::gatherNearLine(const core::line3df& line, const core::aabbox3df& lineBox) const
{
    clearGathered();
    // A short line, such as a sensor's, costs less to gather through the
    // cells under its box than strip by strip along it; the box is enough,
    // as the line test passes over every triangle totally outside it.
    auto gather = [this](s32 row, s32 first, s32 last) { gatherRow(row, first, last); };
    if (isShort(lineBox)) {
        cells->visitBox(lineBox.MinEdge.X, lineBox.MinEdge.Z, lineBox.MaxEdge.X, lineBox.MaxEdge.Z, gather);
    } else {
        cells->visitNearSegment(line, lineReach, gather);
        for (u32 word = 0; word < stride; ++word)
            gathered[word] |= thinBits[word];
    }
    keepLevel(lineBox.MinEdge.Y, lineBox.MaxEdge.Y);
    // The rounding of the engine's hit point grows with the coordinates and
    // the line's length, which is at most twice the largest coordinate times
    // the root of 3.
    const f64 largest =
        std::max({std::abs(lineBox.MinEdge.X), std::abs(lineBox.MinEdge.Y), std::abs(lineBox.MinEdge.Z),
                  std::abs(lineBox.MaxEdge.X), std::abs(lineBox.MaxEdge.Y), std::abs(lineBox.MaxEdge.Z)});
    return 1e-4 * (1.0 + coordinateScale + 5.0 * largest);
}

// The line in mesh space, as the engine maps it for its node test.
core::line3df GridTriangleSelector::meshLineOf(const core::line3df& line) const
{
    core::line3df meshLine;
    cachedInverse.transformVect(meshLine.start, line.start);
    cachedInverse.transformVect(meshLine.end, line.end);
    return meshLine;
}

// The collision manager lists the selector's triangles and keeps, among those
// not totally outside the ray's bounding box, the nearest intersection of the
// ray's line with a triangle (two-sided) that lies strictly inside the
// segment, the earlier triangle on a tie. Here the candidates a line query
// would list go through the same test, with the same single-precision ray
// direction and the engine's own intersection (inline in its headers), and
// the nearest is kept, the earlier triangle on a tie, so the order of the
// tests does not matter: they go nearest bound first (see earliestHit) and
// stop once the bound passes the nearest hit. The node test, which only ever
// removes candidates, waits until a triangle would become the nearest.
bool GridTriangleSelector::getCollisionPoint(const core::line3df& ray, core::vector3df& outIntersection,
                                             core::triangle3df& outTriangle, scene::ISceneNode*& outNode)
{
    if (!octree || octree->getTriangleCount() <= 0)
        return false;
    if (!placementAllowsGrid() || !isFinite(ray.start) || !isFinite(ray.end))
        return collisions->getCollisionPoint(ray, this, outIntersection, outTriangle, outNode);
    core::aabbox3df rayBox(ray.start);
    rayBox.addInternalPoint(ray.end);
    // Most sensors see open floor.
    if (isShort(rayBox) && nothingUnder(rayBox.MinEdge.X, rayBox.MinEdge.Z, rayBox.MaxEdge.X, rayBox.MaxEdge.Z))
        return false;
    const f64 margin = gatherNearLine(ray, rayBox);

    // The candidates, kept sorted by their bound.
    u32 candidateCount = 0;
    for (u32 word = 0; word < stride; ++word) {
        for (u64 bits = gathered[word]; bits != 0; bits &= bits - 1) {
            const u32 rank = word * 64 + static_cast<u32>(__builtin_ctzll(bits));
            if (isTotalOutside(records[rank].bounds, rayBox))
                continue;
            // A twin shares the plane and the edges, so it shares the bound.
            const u32 twin = earlierTwin[rank];
            const f64 bound =
                twin != NO_TWIN && boundQuery[twin] == query ? boundOf[twin] : earliestHit(rank, ray, margin);
            boundQuery[rank] = query;
            boundOf[rank] = bound;
            if (bound == NO_HIT)
                continue;
            u32 slot = candidateCount++;
            for (; slot > 0 && candidates[slot - 1].bound > bound; --slot)
                candidates[slot] = candidates[slot - 1];
            candidates[slot] = {bound, rank};
        }
    }

    if (candidateCount == 0)
        return false;
    const core::vector3df direction = ray.getVector().normalize();
    const f32 lengthSQ = ray.getLengthSQ();
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    core::line3df meshLine;
    bool meshLineKnown = false;
    f32 nearest = FLT_MAX;
    u32 nearestRank = 0;
    bool found = false;
    core::vector3df nearestPoint;
    for (u32 c = 0; c < candidateCount; ++c) {
        const Candidate& candidate = candidates[c];
        if (found && candidate.bound > std::sqrt(static_cast<f64>(nearest)))
            break;
        core::vector3df point;
        if (!ordered[candidate.rank].getIntersectionWithLine(ray.start, direction, point))
            continue;
        const f32 fromStart = point.getDistanceFromSQ(ray.start);
        const f32 fromEnd = point.getDistanceFromSQ(ray.end);
        if (!(fromStart < lengthSQ && fromEnd < lengthSQ))
            continue;
        if (found && !(fromStart < nearest || (fromStart == nearest && candidate.rank < nearestRank)))
            continue;
        if (!meshLineKnown) {
            meshLine = meshLineOf(ray);
            meshLineKnown = true;
        }
        if (!pathMeetsLine(candidate.rank, meshLine))
            continue;
        nearest = fromStart;
        nearestRank = candidate.rank;
        nearestPoint = point;
        found = true;
    }
    if (!found)
        return false;
    outIntersection = nearestPoint;
    outTriangle = ordered[nearestRank];
    outNode = octree->getSceneNodeForTriangle(nearestRank);
    return true;
}

// How near to the line's start the engine's line test could hit the
// triangle: NO_HIT when it cannot, otherwise a distance no hit can undercut
// (0 when unknown). The test intersects the line with the triangle's plane
// (in double, along its own unit direction rounded to float) and keeps the
// point, rounded to float, if it lies strictly between the ends and passes
// the point-in-triangle test, which forgives a point on the outer side of an
// edge when its direction from the edge's first corner differs from the
// edge's by less than about 1.7e-6. Here the same intersection is worked out
// in double. If both ends lie on one side of the plane by more than the
// margin (which dwarfs the rounding of the engine's point), its point lies
// beyond an end. If the line crosses steeply enough that the float rounding
// of its direction cannot move the crossing far (by less than 1e-5 of its
// distance), the crossing bounds the distance of the engine's point, and if
// it lies outside an edge by more than the margin plus 1e-5 of its distance
// from the edge's corners, the point-in-triangle test refuses the engine's
// point.
f64 GridTriangleSelector::earliestHit(u32 rank, const core::line3df& line, f64 margin) const
{
    const Record& record = records[rank];
    const f64 startX = line.start.X, startY = line.start.Y, startZ = line.start.Z;
    const f64 endX = line.end.X, endY = line.end.Y, endZ = line.end.Z;
    const f64 before = record.plane.distanceTo(startX, startY, startZ);
    const f64 after = record.plane.distanceTo(endX, endY, endZ);
    if ((before > margin && after > margin) || (before < -margin && after < -margin))
        return NO_HIT;
    // Steep enough: the ends' heights over the plane differ by at least a
    // fiftieth of the largest step along an axis, so by at least a hundredth
    // of the length.
    const f64 rise = before - after;
    const f64 stepX = endX - startX, stepY = endY - startY, stepZ = endZ - startZ;
    const f64 run = std::max({std::abs(stepX), std::abs(stepY), std::abs(stepZ)});
    if (!(std::abs(rise) >= 0.02 * run) || run == 0)
        return 0;
    const f64 along = before / rise;
    const f64 crossX = startX + along * stepX;
    const f64 crossY = startY + along * stepY;
    const f64 crossZ = startZ + along * stepZ;
    for (int e = 0; e < 3; ++e) {
        const f64 outside = record.edges[e].distanceTo(crossX, crossY, crossZ);
        if (outside <= margin)
            continue;
        const core::triangle3df& triangle = layout->orderedTriangles()[rank];
        const core::vector3df* corners[3] = {&triangle.pointA, &triangle.pointB, &triangle.pointC};
        const core::vector3df& from = *corners[e];
        const core::vector3df& to = *corners[(e + 1) % 3];
        const f64 reach = std::abs(crossX - from.X) + std::abs(crossY - from.Y) + std::abs(crossZ - from.Z) +
                          std::abs(crossX - to.X) + std::abs(crossY - to.Y) + std::abs(crossZ - to.Z);
        if (outside > margin + 1e-5 * reach)
            return NO_HIT;
    }
    // A hundredfold the shift the rounded direction allows, and the margin
    // for the rounding of the point.
    const f64 distance = std::abs(along) * std::sqrt(stepX * stepX + stepY * stepY + stepZ * stepZ);
    return std::max(0.0, distance * (1 - 1e-3) - margin);
}

bool GridTriangleSelector::pathMeetsLine(u32 rank, const core::line3df& meshLine) const
{
    const std::vector<core::aabbox3df>& boxes = layout->nodeBoxes();
    for (const u32* node = layout->pathBegin(rank); node != layout->pathEnd(rank); ++node) {
        if (nodeTested[*node] != query) {
            nodeTested[*node] = query;
            nodeMeetsLine[*node] = boxes[*node].intersectsWithLine(meshLine) ? 1 : 0;
        }
        if (!nodeMeetsLine[*node])
            return false;
    }
    return true;
}

scene::ISceneNode* GridTriangleSelector::getSceneNodeForTriangle(u32 triangleIndex) const
{
    return octree ? octree->getSceneNodeForTriangle(triangleIndex) : node;
}

u32 GridTriangleSelector::getSelectorCount() const
{
    return 1;
}

scene::ITriangleSelector* GridTriangleSelector::getSelector(u32 index)
{
    return index == 0 ? this : nullptr;
}

const scene::ITriangleSelector* GridTriangleSelector::getSelector(u32 index) const
{
    return index == 0 ? this : nullptr;
}

} // namespace modules
