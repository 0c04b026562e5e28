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
// The collision manager's line test it can also answer itself, the same way,
// without listing triangles (getCollisionPoint).
// Not for use from two threads at once: queries share scratch space.
class GridTriangleSelector : public irr::scene::ITriangleSelector {
public:
    // Cells are about `cellSize` wide. The caller owns one reference.
    GridTriangleSelector(irr::scene::ISceneManager* sceneManager, irr::scene::IMesh* mesh, irr::scene::ISceneNode* node,
                         irr::s32 minimalPolysPerNode, irr::f32 cellSize);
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
    // Answers exactly as the collision manager's getCollisionPoint with this
    // selector, without listing triangles for it: a sensor's line test.
    bool getCollisionPoint(const irr::core::line3df& ray, irr::core::vector3df& outIntersection,
                           irr::core::triangle3df& outTriangle, irr::scene::ISceneNode*& outNode);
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
    // The steps of index, in order.
    bool layoutMatchesEngine(irr::u32 count) const;
    irr::core::aabbox3df measureTriangles(irr::u32 count);
    void fileInCells(const irr::core::aabbox3df& bounds, irr::f32 cellSize);
    void findTwins();
    void fileByHeight();
    // Reads the node's transformation; true when the grid may answer.
    bool placementAllowsGrid() const;
    void clearGathered() const;
    void gatherRow(irr::s32 row, irr::s32 firstColumn, irr::s32 lastColumn) const;
    bool nothingUnder(irr::f64 minX, irr::f64 minZ, irr::f64 maxX, irr::f64 maxZ) const;
    bool isShort(const irr::core::aabbox3df& lineBox) const
    {
        return lineBox.MaxEdge.X - lineBox.MinEdge.X <= shortLine && lineBox.MaxEdge.Z - lineBox.MinEdge.Z <= shortLine;
    }
    irr::u32 levelPiece(irr::f32 y) const;
    void keepLevel(irr::f32 low, irr::f32 high) const;
    static constexpr irr::f64 NO_HIT = -1;
    irr::f64 earliestHit(irr::u32 rank, const irr::core::line3df& line, irr::f64 margin) const;
    bool pathMeetsLine(irr::u32 rank, const irr::core::line3df& meshLine) const;
    // Gathers the candidates of a line query; returns the margin for earliestHit.
    irr::f64 gatherNearLine(const irr::core::line3df& line, const irr::core::aabbox3df& lineBox) const;
    irr::core::line3df meshLineOf(const irr::core::line3df& line) const;
    const irr::core::matrix4& outputTransformation(const irr::core::matrix4* transform) const;

    irr::scene::ISceneNode* node;
    irr::scene::ISceneCollisionManager* collisions;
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
    // The widest box, either way, under which a line query gathers every cell.
    irr::f64 shortLine = 0;
    std::vector<irr::u64> cellBits;
    // A summed-area table of the cells holding triangles, one row and one
    // column wider than the grid, its first row and column zero.
    std::vector<irr::u32> occupiedBefore;
    // Thin triangles, which the line test may hit farther away, go to every line query.
    std::vector<irr::u64> thinBits;
    // The heights where triangles' bounds begin or end, in order, and for
    // each piece of the Y axis they make (see levelPiece) the triangles whose
    // bounds meet it, `stride` words each.
    std::vector<irr::f32> levels;
    std::vector<irr::u64> levelBits;
    // The open stretch between levels that the last query fell in, if any.
    mutable irr::u32 lastStretch = 0;
    mutable irr::f32 lastStretchBelow = 0;
    mutable irr::f32 lastStretchAbove = 0;

    // Scratch space, sized once, so that a query allocates nothing.
    mutable std::vector<irr::u64> gathered;
    mutable irr::u32 query = 0;
    mutable std::vector<irr::u32> nodeTested;
    mutable std::vector<irr::u8> nodeMeetsLine;
    struct Candidate {
        irr::f64 bound;
        irr::u32 rank;
    };
    mutable std::vector<Candidate> candidates;
    // Each triangle's earlier twin, if any (see index), and each triangle's
    // bound as last worked out, with the query it was worked out for.
    static constexpr irr::u32 NO_TWIN = ~0u;
    std::vector<irr::u32> earlierTwin;
    mutable std::vector<irr::u32> boundQuery;
    mutable std::vector<irr::f64> boundOf;
    // The node's transformation as last read, whether it is exactly the
    // identity, and its inverse.
    mutable irr::core::matrix4 cachedTransformation;
    mutable bool placementIsIdentity = false;
    mutable irr::core::matrix4 cachedInverse;
    mutable bool placementValid = false;
    mutable irr::core::matrix4 cachedCallerTransform;
    mutable irr::core::matrix4 cachedProduct;
    mutable bool productValid = false;
};

} // namespace modules
