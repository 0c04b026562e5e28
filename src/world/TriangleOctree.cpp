/*
 * Sorts triangles into a tree of nested boxes, then flattens it. The constructor runs build(),
 * which numbers each parent before its children, then list(), which stores the triangles
 * depth-first, each with its path of node indices from the root.
 */
#include "world/TriangleOctree.h"

#include <cassert>

using namespace irr;

namespace modules {

TriangleOctree::TriangleOctree(const std::vector<core::triangle3df>& triangles, s32 minimalPolysPerNode)
{
    // The leading 0 gives pathStarts one entry more than there are triangles, so pathEnd() can
    // read rank + 1 for the last one.
    pathStarts.push_back(0);
    if (triangles.empty())
        return;
    std::vector<u32> all(triangles.size());
    for (u32 i = 0; i < all.size(); ++i)
        all[i] = i;
    const u32 root = build(std::move(all), triangles, minimalPolysPerNode);
    std::vector<u32> path;
    list(root, path, triangles);
    assert(ordered.size() == triangles.size());
}

u32 TriangleOctree::build(std::vector<u32> members, const std::vector<core::triangle3df>& triangles,
                          s32 minimalPolysPerNode)
{
    // Kept as an index because the recursive calls below grow nodes and may move its elements.
    // Each call pushes one box before any child is built, so boxes share this index.
    const u32 index = static_cast<u32>(nodes.size());
    nodes.emplace_back();
    // Needs at least one member; the constructor and the octant loop both rule out an empty list.
    core::aabbox3df box(triangles[members[0]].pointA);
    for (u32 member : members) {
        box.addInternalPoint(triangles[member].pointA);
        box.addInternalPoint(triangles[member].pointB);
        box.addInternalPoint(triangles[member].pointC);
    }
    boxes.push_back(box);

    std::vector<u32> children;
    if (!box.isEmpty() && static_cast<s32>(members.size()) > minimalPolysPerNode) {
        const core::vector3df middle = box.getCenter();
        core::vector3df corners[8];
        box.getEdges(corners);
        for (const core::vector3df& corner : corners) {
            core::aabbox3df octant(middle);
            octant.addInternalPoint(corner);
            std::vector<u32> inside;
            std::vector<u32> kept;
            for (u32 member : members)
                (triangles[member].isTotalInsideBox(octant) ? inside : kept).push_back(member);
            // Later corners see only what is left, so a triangle lying in the plane between two
            // octants goes to the first.
            members.swap(kept);
            if (!inside.empty())
                children.push_back(build(std::move(inside), triangles, minimalPolysPerNode));
        }
    }
    nodes[index].triangles = std::move(members);
    nodes[index].children = std::move(children);
    return index;
}

void TriangleOctree::list(u32 node, std::vector<u32>& path, const std::vector<core::triangle3df>& triangles)
{
    path.push_back(node);
    for (u32 triangle : nodes[node].triangles) {
        ordered.push_back(triangles[triangle]);
        paths.insert(paths.end(), path.begin(), path.end());
        pathStarts.push_back(static_cast<u32>(paths.size()));
    }
    for (u32 child : nodes[node].children)
        list(child, path, triangles);
    path.pop_back();
}

} // namespace modules
