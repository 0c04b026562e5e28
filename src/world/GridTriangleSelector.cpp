#include "world/GridTriangleSelector.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "world/TriangleOctree.h"

using namespace irr;

namespace modules {

namespace {

// More cells than this per axis buy nothing for an arena's walls.
const s32 MAX_CELLS_PER_AXIS = 256;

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

s32 cellsAlong(f32 extent, f32 cellSize)
{
    const f32 cells = std::ceil(extent / cellSize);
    if (!(cells >= 1.0f))
        return 1;
    return cells >= MAX_CELLS_PER_AXIS ? MAX_CELLS_PER_AXIS : static_cast<s32>(cells);
}

} // namespace

GridTriangleSelector::GridTriangleSelector(scene::ISceneManager* sceneManager, scene::IMesh* mesh,
                                           scene::ISceneNode* node, s32 minimalPolysPerNode, f32 cellSize)
    : node(node), octree(sceneManager->createOctreeTriangleSelector(mesh, node, minimalPolysPerNode))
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
    const u32 count = static_cast<u32>(triangles.size());
    if (count == 0 || static_cast<s32>(count) != octree->getTriangleCount())
        return false;

    layout.reset(new TriangleOctree(triangles, minimalPolysPerNode));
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

    core::aabbox3df bounds(ordered[0].pointA);
    for (const core::triangle3df& triangle : ordered) {
        bounds.addInternalPoint(triangle.pointA);
        bounds.addInternalPoint(triangle.pointB);
        bounds.addInternalPoint(triangle.pointC);
    }
    originX = bounds.MinEdge.X;
    originZ = bounds.MinEdge.Z;
    inverseCellSize = 1.0f / cellSize;
    columns = cellsAlong(bounds.MaxEdge.X - bounds.MinEdge.X, cellSize);
    rows = cellsAlong(bounds.MaxEdge.Z - bounds.MinEdge.Z, cellSize);

    // Two passes, counting then filling; ranks go in ascending, so each
    // cell's list comes out in depth-first order.
    cellStarts.assign(static_cast<size_t>(columns * rows) + 1, 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<u32> filled;
        if (pass == 1) {
            for (size_t c = 1; c < cellStarts.size(); ++c)
                cellStarts[c] += cellStarts[c - 1];
            cellTriangles.assign(cellStarts.back(), 0);
            filled.assign(cellStarts.begin(), cellStarts.end() - 1);
        }
        for (u32 rank = 0; rank < count; ++rank) {
            core::aabbox3df box(ordered[rank].pointA);
            box.addInternalPoint(ordered[rank].pointB);
            box.addInternalPoint(ordered[rank].pointC);
            const CellRange cells = cellsCovering(box.MinEdge.X, box.MinEdge.Z, box.MaxEdge.X, box.MaxEdge.Z);
            for (s32 z = cells.minZ; z <= cells.maxZ; ++z) {
                for (s32 x = cells.minX; x <= cells.maxX; ++x) {
                    const size_t cell = static_cast<size_t>(z * columns + x);
                    if (pass == 0)
                        ++cellStarts[cell + 1];
                    else
                        cellTriangles[filled[cell]++] = rank;
                }
            }
        }
    }

    triangleSeen.assign(count, 0);
    nodeTested.assign(layout->nodeBoxes().size(), 0);
    nodeMeetsLine.assign(layout->nodeBoxes().size(), 0);
    candidates.reserve(count);
    return true;
}

bool GridTriangleSelector::answersFromGrid() const
{
    return indexed && isExactIdentity(node->getAbsoluteTransformation());
}

// Cell of a coordinate: rounding keeps (x - origin) * inverse size monotonic
// in x, and so is the clamping. Hence when a triangle's range [a, b] and a
// query's range [c, d] share a point p, cell(p) lies in both cell ranges:
// a triangle whose bounds meet a query's bounds always shares a cell with it.
s32 GridTriangleSelector::cellX(f32 x) const
{
    const f32 offset = (x - originX) * inverseCellSize;
    if (offset < 1.0f)
        return 0;
    return offset >= static_cast<f32>(columns) ? columns - 1 : static_cast<s32>(offset);
}

s32 GridTriangleSelector::cellZ(f32 z) const
{
    const f32 offset = (z - originZ) * inverseCellSize;
    if (offset < 1.0f)
        return 0;
    return offset >= static_cast<f32>(rows) ? rows - 1 : static_cast<s32>(offset);
}

GridTriangleSelector::CellRange GridTriangleSelector::cellsCovering(f32 minX, f32 minZ, f32 maxX, f32 maxZ) const
{
    return {cellX(minX), cellZ(minZ), cellX(maxX), cellZ(maxZ)};
}

void GridTriangleSelector::startQuery() const
{
    // A wrapped counter would make old marks look current.
    if (++query == 0) {
        std::fill(triangleSeen.begin(), triangleSeen.end(), 0);
        std::fill(nodeTested.begin(), nodeTested.end(), 0);
        query = 1;
    }
}

void GridTriangleSelector::gatherCandidates(const CellRange& cells) const
{
    candidates.clear();
    for (s32 z = cells.minZ; z <= cells.maxZ; ++z) {
        for (s32 x = cells.minX; x <= cells.maxX; ++x) {
            const size_t cell = static_cast<size_t>(z * columns + x);
            for (u32 k = cellStarts[cell]; k < cellStarts[cell + 1]; ++k) {
                const u32 rank = cellTriangles[k];
                if (triangleSeen[rank] != query) {
                    triangleSeen[rank] = query;
                    candidates.push_back(rank);
                }
            }
        }
    }
    assert(candidates.size() <= triangleSeen.size());
    std::sort(candidates.begin(), candidates.end());
}

const core::matrix4& GridTriangleSelector::inverseTransformation() const
{
    const core::matrix4& placement = node->getAbsoluteTransformation();
    if (!inverseValid || !sameBits(placement, cachedTransformation)) {
        cachedTransformation = placement;
        const bool invertible = placement.getInverse(cachedInverse);
        assert(invertible);
        (void)invertible;
        inverseValid = true;
    }
    return cachedInverse;
}

// The engine places the listed triangles with (transform or identity) times
// the node's transformation; the product is kept while both stay the same.
const core::matrix4& GridTriangleSelector::outputTransformation(const core::matrix4* transform) const
{
    const core::matrix4& caller = transform ? *transform : core::IdentityMatrix;
    const core::matrix4& placement = node->getAbsoluteTransformation();
    if (!productValid || !sameBits(caller, cachedCallerTransform) || !sameBits(placement, cachedProductPlacement)) {
        cachedCallerTransform = caller;
        cachedProductPlacement = placement;
        cachedProduct = caller;
        cachedProduct *= placement;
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

// Box query. The engine maps the box into mesh space and lists, in
// depth-first order, every triangle not totally outside the mapped box: its
// node test is exact (a node box is the exact bounding box of its subtree's
// triangles, so a node that misses the box holds only triangles totally
// outside it). Here the grid supplies a superset of those triangles (see
// cellX), the same test picks them, sorting restores the order, and the same
// matrix places them: the list is the engine's, bit for bit.
void GridTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                        const core::aabbox3df& box, const core::matrix4* transform) const
{
    outTriangleCount = 0;
    if (!octree)
        return;
    if (!answersFromGrid() || !isFinite(box.MinEdge) || !isFinite(box.MaxEdge)) {
        octree->getTriangles(triangles, arraySize, outTriangleCount, box, transform);
        return;
    }
    core::aabbox3df meshBox = box;
    inverseTransformation().transformBoxEx(meshBox);
    const core::matrix4& output = outputTransformation(transform);

    startQuery();
    gatherCandidates(cellsCovering(meshBox.MinEdge.X, meshBox.MinEdge.Z, meshBox.MaxEdge.X, meshBox.MaxEdge.Z));
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    s32 written = 0;
    for (u32 rank : candidates) {
        if (written >= arraySize)
            break;
        const core::triangle3df& source = ordered[rank];
        if (source.isTotalOutsideBox(meshBox))
            continue;
        core::triangle3df& target = triangles[written++];
        output.transformVect(target.pointA, source.pointA);
        output.transformVect(target.pointB, source.pointB);
        output.transformVect(target.pointC, source.pointC);
    }
    outTriangleCount = written;
}

// Line query. The engine lists, in depth-first order and unchanged (its
// placement is the identity here), every triangle of every node whose box
// meets the line mapped into mesh space, with no test of its own. Its caller,
// the collision manager's line test, skips at once every triangle lying
// totally outside the bounding box of the line. So this lists only the
// triangles the engine lists (same node test, memoised per query) that are
// not totally outside that box, in the same order: the line test meets the
// same triangles in the same order and finds the same nearest hit, ties to
// the earlier triangle included. The grid again supplies a superset.
void GridTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                        const core::line3df& line, const core::matrix4* transform) const
{
    outTriangleCount = 0;
    if (!octree)
        return;
    if (transform || !answersFromGrid() || !isFinite(line.start) || !isFinite(line.end)) {
        octree->getTriangles(triangles, arraySize, outTriangleCount, line, transform);
        return;
    }
    const core::matrix4& inverse = inverseTransformation();
    core::vector3df meshStart;
    core::vector3df meshEnd;
    inverse.transformVect(meshStart, line.start);
    inverse.transformVect(meshEnd, line.end);
    const core::line3df meshLine(meshStart, meshEnd);
    assert(outputTransformation(nullptr).isIdentity());

    core::aabbox3df lineBox(line.start);
    lineBox.addInternalPoint(line.end);
    startQuery();
    gatherCandidates(cellsCovering(lineBox.MinEdge.X, lineBox.MinEdge.Z, lineBox.MaxEdge.X, lineBox.MaxEdge.Z));
    const std::vector<core::triangle3df>& ordered = layout->orderedTriangles();
    s32 written = 0;
    for (u32 rank : candidates) {
        if (written >= arraySize)
            break;
        if (ordered[rank].isTotalOutsideBox(lineBox) || !pathMeetsLine(rank, meshLine))
            continue;
        triangles[written++] = ordered[rank];
    }
    outTriangleCount = written;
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
