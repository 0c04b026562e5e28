#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mediagen {

struct Vec3 {
    float x, y, z;
};

struct Colour {
    float r, g, b, a;
};

// Triangles of one colour; it becomes one mesh buffer with its own brush.
struct MeshPart {
    std::string name;
    Colour colour;
    std::vector<std::uint32_t> indices;
};

// Collects flat-shaded geometry for a static mesh. Every face gets the normal
// of its own plane, so that lighting shows the edges of boxes.
//
// A triangle (a, b, c) faces the side that (b - a) x (c - a) points to: that
// is the side it is drawn from and the side whose motion it blocks.
class MeshBuilder {
public:
    struct Vertex {
        Vec3 position;
        Vec3 normal;
    };

    // Starts a new part; the faces added after it belong to it.
    void beginPart(const std::string& name, Colour colour);

    // A planar convex polygon, corners in order around it, turned so that it
    // faces `facing`.
    void addPolygon(const std::vector<Vec3>& corners, Vec3 facing);
    // The same polygon twice, facing both ways.
    void addTwoSidedPolygon(const std::vector<Vec3>& corners, Vec3 facing);

    // An axis-aligned box with its six faces turned outwards; with `twoSided`
    // each face is also added facing inwards.
    void addBox(Vec3 min, Vec3 max, bool twoSided = false);
    // A box whose top is narrowed towards +Z and -Z by the given insets.
    void addTaperedBox(Vec3 min, Vec3 max, float frontTopInset, float rearTopInset);
    // An eight-sided prism lying along X, standing on its lowest face.
    void addWheel(float minX, float maxX, float bottomY, float centreZ, float radius);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<MeshPart>& parts() const { return parts_; }

private:
    std::uint32_t addVertex(Vec3 position, Vec3 normal);

    std::vector<Vertex> vertices_;
    std::vector<MeshPart> parts_;
    // Identical vertices are stored once; the key is position and normal.
    std::map<std::array<float, 6>, std::uint32_t> vertexIndex_;
};

} // namespace mediagen
