#pragma once

#include <irrlicht.h>
#include <vector>

namespace modules {

// The partition that the engine's octree triangle selector makes of the same
// triangles, rebuilt so that a faster selector can answer exactly as it does.
// Two things of that partition show in the engine's answers: the depth-first
// order of its nodes is the order in which triangles are listed (and of two
// equally near hits the earlier one wins), and a line query skips a whole node
// when the node's box misses the line, even a triangle the line touches at the
// edge of what rounding allows. The rule, node by node:
//   - the node's box is the bounding box of all its triangles;
//   - unless that box is empty (a point) or the node holds no more than the
//     minimal count, each of the eight boxes between the centre and a corner
//     (in the order of aabbox3d::getEdges) takes, in list order, the
//     remaining triangles that lie totally inside it, and becomes a child;
//   - the node lists its remaining triangles, then its children's in order.
class TriangleOctree {
public:
    // Index of a triangle in depth-first order.
    using Rank = irr::u32;

    TriangleOctree(const std::vector<irr::core::triangle3df>& triangles, irr::s32 minimalPolysPerNode);

    // The triangles in depth-first order.
    const std::vector<irr::core::triangle3df>& orderedTriangles() const { return ordered; }
    const std::vector<irr::core::aabbox3df>& nodeBoxes() const { return boxes; }
    // The nodes from the root down to the one that lists the triangle.
    const irr::u32* pathBegin(Rank rank) const { return paths.data() + pathStarts[rank]; }
    const irr::u32* pathEnd(Rank rank) const { return paths.data() + pathStarts[rank + 1]; }

private:
    struct Node {
        std::vector<irr::u32> triangles;
        std::vector<irr::u32> children;
    };

    irr::u32 build(std::vector<irr::u32> members, const std::vector<irr::core::triangle3df>& triangles,
                   irr::s32 minimalPolysPerNode);
    void list(irr::u32 node, std::vector<irr::u32>& path, const std::vector<irr::core::triangle3df>& triangles);

    std::vector<Node> nodes;
    std::vector<irr::core::aabbox3df> boxes;
    std::vector<irr::core::triangle3df> ordered;
    std::vector<irr::u32> pathStarts;
    std::vector<irr::u32> paths;
};

} // namespace modules
