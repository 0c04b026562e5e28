#pragma once

#include <irrlicht.h>
#include <vector>

namespace modules {

// Many copies of one mesh, each at its own placement, drawn with one call per
// mesh buffer: a software renderer spends more on each call than on the few
// hundred vertices of a car or an item. The copies are placed here, so the
// buffers are drawn as they stand in the world; the mesh buffers' own
// materials draw them. Holds its vertices between frames, so that placing
// as many copies as before allocates nothing.
class MeshBatch {
public:
    explicit MeshBatch(const irr::scene::IMesh& mesh);

    // Forgets the copies placed so far.
    void clear();
    // One more copy of the mesh, turned and moved as the placement says.
    void add(const irr::core::matrix4& placement);
    size_t copies() const { return copyCount; }
    void draw(irr::video::IVideoDriver& driver) const;

    // What draw hands the driver for the mesh's buffer `part`: the vertices
    // of every copy so far, one after another, and their triangles.
    size_t partCount() const { return parts.size(); }
    const irr::video::S3DVertex* vertices(size_t part) const;
    size_t vertexCount(size_t part) const;
    const irr::u32* indices(size_t part) const;
    size_t triangleCount(size_t part) const;
    const irr::video::SMaterial& material(size_t part) const { return parts[part].material; }

private:
    struct Part {
        irr::video::SMaterial material;
        // The buffer's own vertices and triangles, in the mesh's space.
        std::vector<irr::video::S3DVertex> shape;
        std::vector<irr::u32> shapeIndices;
        // Every copy's vertices, placed, and their triangles; sized for the
        // most copies so far.
        std::vector<irr::video::S3DVertex> placed;
        std::vector<irr::u32> placedIndices;
    };
    std::vector<Part> parts;
    size_t copyCount;
};

} // namespace modules
