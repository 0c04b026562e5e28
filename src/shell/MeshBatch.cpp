/*
 * Copies a mesh's geometry once, then writes a transformed copy of it for each placement into
 * growing buffers that are drawn in one call per part. A frame runs clear, then add for each copy,
 * then draw. The copy count alone says how much of the buffers is current, because clear leaves
 * their contents standing.
 */
#include "shell/MeshBatch.h"

using namespace irr;

namespace modules {

MeshBatch::MeshBatch(const scene::IMesh& mesh) : copyCount(0)
{
    for (u32 b = 0; b < mesh.getMeshBufferCount(); ++b) {
        const scene::IMeshBuffer& buffer = *mesh.getMeshBuffer(b);
        Part part;
        part.material = buffer.getMaterial();
        const u32 pitch = video::getVertexPitchFromType(buffer.getVertexType());
        const u8* vertex = static_cast<const u8*>(buffer.getVertices());
        // Every vertex type begins as the standard one.
        for (u32 i = 0; i < buffer.getVertexCount(); ++i, vertex += pitch)
            part.shape.push_back(*reinterpret_cast<const video::S3DVertex*>(vertex));
        // The engine hands out 32-bit indices through the 16-bit type.
        const u16* indices16 = buffer.getIndices();
        // Both pointers view the same memory; the buffer's index type decides below which one is
        // read.
        const u32* indices32 = reinterpret_cast<const u32*>(indices16);
        for (u32 i = 0; i < buffer.getIndexCount(); ++i)
            part.shapeIndices.push_back(buffer.getIndexType() == video::EIT_16BIT ? indices16[i] : indices32[i]);
        // Only whole triangles.
        part.shapeIndices.resize(part.shapeIndices.size() / 3 * 3);
        parts.push_back(std::move(part));
    }
}

void MeshBatch::clear()
{
    // The old vertices stay, to be overwritten by the next copies; their indices are still right,
    // since they depend only on a copy's position in the order.
    copyCount = 0;
}

void MeshBatch::add(const core::matrix4& placement)
{
    for (Part& part : parts) {
        const size_t first = copyCount * part.shape.size();
        // True only when there are more copies than ever before, so vertices and indices grow
        // together. With 100 vertices in the shape, the third copy starts at 200 and its indices
        // are raised by 200.
        if (part.placed.size() < first + part.shape.size()) {
            part.placed.resize(first + part.shape.size());
            const u32 base = static_cast<u32>(first);
            for (u32 index : part.shapeIndices)
                part.placedIndices.push_back(base + index);
        }
        video::S3DVertex* out = &part.placed[first];
        for (const video::S3DVertex& vertex : part.shape) {
            *out = vertex;
            placement.transformVect(out->Pos);
            // Normals are directions, so they turn without being moved.
            placement.rotateVect(out->Normal);
            ++out;
        }
    }
    ++copyCount;
}

void MeshBatch::draw(video::IVideoDriver& driver) const
{
    if (copyCount == 0)
        return;
    // The vertices are already in world space; a transform left by an earlier draw would move them
    // again.
    driver.setTransform(video::ETS_WORLD, core::IdentityMatrix);
    for (size_t p = 0; p < parts.size(); ++p) {
        if (triangleCount(p) == 0)
            continue;
        driver.setMaterial(parts[p].material);
        driver.drawVertexPrimitiveList(vertices(p), static_cast<u32>(vertexCount(p)), indices(p),
                                       static_cast<u32>(triangleCount(p)), video::EVT_STANDARD, scene::EPT_TRIANGLES,
                                       video::EIT_32BIT);
    }
}

const video::S3DVertex* MeshBatch::vertices(size_t part) const
{
    return parts[part].placed.data();
}

size_t MeshBatch::vertexCount(size_t part) const
{
    // Counted from the copies, not from the buffer's size, which may still hold more from a fuller
    // frame.
    return copyCount * parts[part].shape.size();
}

const u32* MeshBatch::indices(size_t part) const
{
    return parts[part].placedIndices.data();
}

size_t MeshBatch::triangleCount(size_t part) const
{
    return copyCount * parts[part].shapeIndices.size() / 3;
}

} // namespace modules
