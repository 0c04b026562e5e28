#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

namespace modules {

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
    struct CellRange {
        irr::s32 minX, minZ, maxX, maxZ;
    };

    bool index(irr::scene::IMesh* mesh, irr::s32 minimalPolysPerNode, irr::f32 cellSize);
    bool answersFromGrid() const;
    irr::s32 cellX(irr::f32 x) const;
    irr::s32 cellZ(irr::f32 z) const;
    CellRange cellsCovering(irr::f32 minX, irr::f32 minZ, irr::f32 maxX, irr::f32 maxZ) const;
    // Fills candidates with every triangle listed in the cells, each once, in depth-first order.
    void gatherCandidates(const CellRange& cells) const;
    void startQuery() const;
    bool pathMeetsLine(irr::u32 rank, const irr::core::line3df& meshLine) const;
    const irr::core::matrix4& inverseTransformation() const;
    const irr::core::matrix4& outputTransformation(const irr::core::matrix4* transform) const;

    irr::scene::ISceneNode* node;
    irr::scene::ITriangleSelector* octree;
    bool indexed = false;
    std::unique_ptr<TriangleOctree> layout;

    // The grid: cellStarts[c]..cellStarts[c + 1] index cellTriangles, which
    // holds depth-first ranks in ascending order.
    irr::f32 originX = 0, originZ = 0, inverseCellSize = 1;
    irr::s32 columns = 0, rows = 0;
    std::vector<irr::u32> cellStarts;
    std::vector<irr::u32> cellTriangles;

    // Scratch space, sized once, so that a query allocates nothing.
    mutable irr::u32 query = 0;
    mutable std::vector<irr::u32> triangleSeen;
    mutable std::vector<irr::u32> nodeTested;
    mutable std::vector<irr::u8> nodeMeetsLine;
    mutable std::vector<irr::u32> candidates;
    mutable irr::core::matrix4 cachedTransformation;
    mutable irr::core::matrix4 cachedInverse;
    mutable bool inverseValid = false;
    mutable irr::core::matrix4 cachedCallerTransform;
    mutable irr::core::matrix4 cachedProductPlacement;
    mutable irr::core::matrix4 cachedProduct;
    mutable bool productValid = false;
};

} // namespace modules
