#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

namespace modules {

class GridCells;
class TriangleOctree;

// A triangle selector for a mesh that never moves, answering box and line
// queries from a uniform grid over X and Z instead of walking an octree, and
// answering them exactly as the engine's octree selector made from the same
// mesh, node and minimal count does: the same triangles, in the same order,
// with the same coordinates, wherever that can change what the engine's
// collision code computes (see getTriangles). It keeps that engine selector
// and hands it every query it cannot answer so: while the node's absolute
// transformation is not exactly the identity, a line query with a transform,
// a query with bounds that are not finite, or a mesh it could not index.
// Not for use from two threads at once: queries share scratch space.
class GridTriangleSelector : public irr::scene::ITriangleSelector {
public:
    // Cells are about `cellSize` wide. The caller owns one reference.
    GridTriangleSelector(irr::scene::ISceneManager* sceneManager, irr::scene::IMesh* mesh,
                         irr::scene::ISceneNode* node, irr::s32 minimalPolysPerNode, irr::f32 cellSize);
    ~GridTriangleSelector() override;
    GridTriangleSelector(const GridTriangleSelector&) = delete;
    GridTriangleSelector& operator=(const GridTriangleSelector&) = delete;

    // False when the mesh could not be indexed, so that every query goes to
    // the engine's selector.
    bool isIndexed() const { return indexed; }
    const irr::scene::ITriangleSelector* engineSelector() const { return octree; }

    irr::s32 getTriangleCount() const override;
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::matrix4* transform = 0) const override;
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::aabbox3df& box, const irr::core::matrix4* transform = 0) const override;
    void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
                      const irr::core::line3df& line, const irr::core::matrix4* transform = 0) const override;
    irr::scene::ISceneNode* getSceneNodeForTriangle(irr::u32 triangleIndex) const override;
    irr::u32 getSelectorCount() const override;
    irr::scene::ITriangleSelector* getSelector(irr::u32 index) override;
    const irr::scene::ITriangleSelector* getSelector(irr::u32 index) const override;

private:
    // A plane as unit normal and offset, in double.
    struct Plane {
        irr::f64 x, y, z, offset;
        irr::f64 distanceTo(irr::f64 px, irr::f64 py, irr::f64 pz) const { return x * px + y * py + z * pz - offset; }
    };
    // What a query reads of one triangle, kept together: its exact bounding
    // box, its plane and, for each edge, the plane through the edge upright on
    // the triangle, facing out (planes all zero for a triangle with no area).
    struct Record {
        irr::core::aabbox3df bounds;
        Plane plane;
        Plane edges[3];
    };

    bool index(irr::scene::IMesh* mesh, irr::s32 minimalPolysPerNode, irr::f32 cellSize);
    // Reads the node's transformation; true when the grid may answer.
    bool placementAllowsGrid() const;
    void clearGathered() const;
    void gatherRow(irr::s32 row, irr::s32 firstColumn, irr::s32 lastColumn) const;
    bool mayBeHit(irr::u32 rank, const irr::core::line3df& line, irr::f64 margin) const;
    bool pathMeetsLine(irr::u32 rank, const irr::core::line3df& meshLine) const;
    const irr::core::matrix4& outputTransformation(const irr::core::matrix4* transform) const;

    irr::scene::ISceneNode* node;
    irr::scene::ITriangleSelector* octree;
    bool indexed = false;
    std::unique_ptr<TriangleOctree> layout;
    std::vector<Record> records;
    // How far from a line, in X/Z, a triangle that is not thin may lie and
    // still be hit by the engine's line test.
    irr::f64 lineReach = 0;
    // The largest coordinate of the mesh, for the margin of the plane tests.
    irr::f64 coordinateScale = 0;

    // Each cell's triangles as a bit set over depth-first ranks, `stride`
    // 64-bit words per cell (a multiple of 4); a union of such sets lists each
    // triangle once, in order.
    std::unique_ptr<GridCells> cells;
    irr::u32 stride = 0;
    std::vector<irr::u64> cellBits;
    // Thin triangles, which the line test may hit farther away, go to every line query.
    std::vector<irr::u64> thinBits;

    // Scratch space, sized once, so that a query allocates nothing.
    mutable std::vector<irr::u64> gathered;
    mutable irr::u32 query = 0;
    mutable std::vector<irr::u32> nodeTested;
    mutable std::vector<irr::u8> nodeMeetsLine;
    // The node's transformation as last read, whether it is exactly the
    // identity, and its inverse.
    mutable irr::core::matrix4 cachedTransformation;
    mutable bool placementIsIdentity = false;
    mutable irr::core::matrix4 cachedInverse;
    mutable bool placementValid = false;
    mutable irr::core::matrix4 cachedCallerTransform;
    mutable irr::core::matrix4 cachedProductPlacement;
    mutable irr::core::matrix4 cachedProduct;
    mutable bool productValid = false;
};

} // namespace modules
