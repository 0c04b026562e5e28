/*
 * Turns polygons, boxes and wheels into indexed triangles with flat normals. The shapes are broken
 * down into planar polygons, and addPolygon() orients each one, computes its normal and splits it
 * into a fan. The vertices form one list shared by all parts, while each part holds its own
 * indices into it. beginPart() must come before the first face, since triangles go to the part
 * begun last.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mediagen {

namespace {

Vec3 minus(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 cross(Vec3 u, Vec3 v)
{
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

float dot(Vec3 u, Vec3 v)
{
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

// The length must not be zero, or the division yields no usable direction.
Vec3 normalised(Vec3 v)
{
    const float length = std::sqrt(dot(v, v));
    return {v.x / length, v.y / length, v.z / length};
}

Vec3 negated(Vec3 v)
{
    return {-v.x, -v.y, -v.z};
}

// Corners of an octagon with a flat bottom edge, as (cos, sin) of the angle
// measured from straight down; fixed digits keep the output identical on
// every machine.
constexpr float OCTAGON[8][2] = {
    {0.92387953f, 0.38268343f},  {0.38268343f, 0.92387953f},   {-0.38268343f, 0.92387953f},
    {-0.92387953f, 0.38268343f}, {-0.92387953f, -0.38268343f}, {-0.38268343f, -0.92387953f},
    {0.38268343f, -0.92387953f}, {0.92387953f, -0.38268343f},
};

} // namespace

// Always appends a new part, even under a name used before. The vertex list carries on, so indices
// do not restart at 0.
void MeshBuilder::beginPart(const std::string& name, Colour colour)
{
    parts_.push_back({name, colour, {}});
}

// Corners are shared only if position and normal match exactly, without tolerance. Faces at an
// angle therefore keep separate vertices at their common edge, which keeps the shading flat: a
// one-sided box has 24 vertices, not 8.
std::uint32_t MeshBuilder::addVertex(Vec3 position, Vec3 normal)
{
    const std::array<float, 6> key = {position.x, position.y, position.z, normal.x, normal.y, normal.z};
    const auto found = vertexIndex_.find(key);
    if (found != vertexIndex_.end())
        return found->second;
    const auto index = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({position, normal});
    vertexIndex_.emplace(key, index);
    return index;
}

void MeshBuilder::addPolygon(const std::vector<Vec3>& corners, Vec3 facing)
{
    if (parts_.empty())
        throw std::logic_error("MeshBuilder: a face was added before any part");
    if (corners.size() < 3)
        throw std::logic_error("MeshBuilder: a polygon needs three corners");

    // The plane comes from the first three corners alone, so they must not lie on one line. The
    // other corners are not checked against it.
    Vec3 normal = cross(minus(corners[1], corners[0]), minus(corners[2], corners[0]));
    std::vector<Vec3> ordered = corners;
    // Only the sign counts, so facing may have any length and need not be perpendicular to the
    // polygon.
    if (dot(normal, facing) < 0.0f) {
        // Reversed around the same first corner, so that a polygon added both
        // ways is split along the same diagonal into mirrored triangles.
        std::reverse(ordered.begin() + 1, ordered.end());
        normal = negated(normal);
    }
    normal = normalised(normal);

    std::vector<std::uint32_t> ids;
    for (const Vec3& corner : ordered)
        ids.push_back(addVertex(corner, normal));
    auto& indices = parts_.back().indices;
    // A fan around the first corner: n corners give n - 2 triangles, and a quad becomes (0, 1, 2)
    // and (0, 2, 3). This fills the outline correctly only if the polygon is convex.
    for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
        indices.push_back(ids[0]);
        indices.push_back(ids[i]);
        indices.push_back(ids[i + 1]);
    }
}

void MeshBuilder::addTwoSidedPolygon(const std::vector<Vec3>& corners, Vec3 facing)
{
    addPolygon(corners, facing);
    addPolygon(corners, negated(facing));
}

// Needs min below max on every axis, as a flat box would have faces without a normal. Six quads
// make 12 triangles, or 24 when two-sided.
void MeshBuilder::addBox(Vec3 min, Vec3 max, bool twoSided)
{
    const float x0 = min.x, y0 = min.y, z0 = min.z;
    const float x1 = max.x, y1 = max.y, z1 = max.z;
    const std::vector<std::pair<std::vector<Vec3>, Vec3>> faces = {
        {{{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, {1, 0, 0}},
        {{{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, {-1, 0, 0}},
        {{{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, {0, 1, 0}},
        {{{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, {0, -1, 0}},
        {{{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, {0, 0, 1}},
        {{{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, {0, 0, -1}},
    };
    for (const auto& [corners, facing] : faces) {
        if (twoSided)
            addTwoSidedPolygon(corners, facing);
        else
            addPolygon(corners, facing);
    }
}

void MeshBuilder::addTaperedBox(Vec3 min, Vec3 max, float frontTopInset, float rearTopInset)
{
    const float x0 = min.x, y0 = min.y, z0 = min.z;
    const float x1 = max.x, y1 = max.y, z1 = max.z;
    // Only the top edges move; the bottom keeps its full length. With z from 0 to 4 and insets of
    // 1 and 0.5, the top runs from 1 to 3.5. The insets together must stay below the length, or
    // the top vanishes or turns over.
    const float topFront = z0 + frontTopInset;
    const float topRear = z1 - rearTopInset;
    const float midX = (x0 + x1) * 0.5f;
    const float midY = (y0 + y1) * 0.5f;
    const float midZ = (z0 + z1) * 0.5f;
    // Side faces point away from the middle of the box.
    auto outwards = [&](const std::vector<Vec3>& corners) {
        // The average of the corners minus the middle of the box gives a direction that is good
        // enough for addPolygon() to choose the side, even for the slanted ends.
        Vec3 centre{0, 0, 0};
        for (const Vec3& c : corners)
            centre = {centre.x + c.x, centre.y + c.y, centre.z + c.z};
        const float n = static_cast<float>(corners.size());
        return Vec3{centre.x / n - midX, centre.y / n - midY, centre.z / n - midZ};
    };
    const std::vector<std::vector<Vec3>> faces = {
        {{x1, y0, z0}, {x1, y1, topFront}, {x1, y1, topRear}, {x1, y0, z1}},
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, topRear}, {x0, y1, topFront}},
        {{x0, y1, topFront}, {x0, y1, topRear}, {x1, y1, topRear}, {x1, y1, topFront}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, topRear}, {x0, y1, topRear}},
        {{x0, y0, z0}, {x0, y1, topFront}, {x1, y1, topFront}, {x1, y0, z0}},
    };
    for (const auto& corners : faces)
        addPolygon(corners, outwards(corners));
}

void MeshBuilder::addWheel(float minX, float maxX, float bottomY, float centreZ, float radius)
{
    // The lowest edge of the octagon lies at OCTAGON[i][0] == cos 22.5 deg.
    const float centreY = bottomY + radius * OCTAGON[0][0];
    std::vector<Vec3> left, right;
    for (const auto& corner : OCTAGON) {
        const float y = centreY - radius * corner[0];
        const float z = centreZ + radius * corner[1];
        left.push_back({minX, y, z});
        right.push_back({maxX, y, z});
    }
    addPolygon(left, {-1, 0, 0});
    addPolygon(right, {1, 0, 0});
    for (std::size_t i = 0; i < 8; ++i) {
        // Wraps from corner 7 to corner 0; that last side is the flat one the wheel stands on.
        const std::size_t j = (i + 1) % 8;
        // Points from the axis to the middle of the side, and so outwards.
        const Vec3 facing{0, (left[i].y + left[j].y) * 0.5f - centreY, (left[i].z + left[j].z) * 0.5f - centreZ};
        addPolygon({left[i], left[j], right[j], right[i]}, facing);
    }
}

} // namespace mediagen
