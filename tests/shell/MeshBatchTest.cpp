/*
 * Checks a mesh batched many times over against the same mesh placed copy by copy. A small mesh of
 * two unlike buffers goes into a MeshBatch, placement matrices are added, and the batch's vertices
 * and indices are read back per buffer, one copy after another. The first test compares them with
 * vertices transformed here by the same matrices; the second empties the batch, fills it again and
 * expects the storage to stay where it was.
 */
#include <gtest/gtest.h>

#include <irrlicht.h>

#include "shell/MeshBatch.h"

using namespace irr;
using modules::MeshBatch;

namespace {

// A mesh of two buffers: one triangle, and a quad of two triangles.
scene::SMesh* twoBufferMesh()
{
    scene::SMesh* mesh = new scene::SMesh();
    scene::SMeshBuffer* triangle = new scene::SMeshBuffer();
    triangle->Vertices.push_back(video::S3DVertex(0, 0, 0, 0, 1, 0, video::SColor(0xFF102030), 0, 0));
    triangle->Vertices.push_back(video::S3DVertex(1, 0, 0, 0, 1, 0, video::SColor(0xFF102030), 1, 0));
    // This normal lies along x while the other two point up, so it is the only one of the
    // triangle's that a turn about y changes.
    triangle->Vertices.push_back(video::S3DVertex(0, 0, 1, 1, 0, 0, video::SColor(0xFF102030), 0, 1));
    for (u16 index : {0, 1, 2})
        triangle->Indices.push_back(index);
    triangle->Material.AmbientColor = video::SColor(0xFF3366CC);
    mesh->addMeshBuffer(triangle);
    // The mesh holds its own reference from addMeshBuffer; this gives up the one from new, so
    // dropping the mesh frees the buffer.
    triangle->drop();
    scene::SMeshBuffer* quad = new scene::SMeshBuffer();
    for (int corner = 0; corner < 4; ++corner)
        quad->Vertices.push_back(
            video::S3DVertex(corner % 2, 1, corner / 2, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0));
    // Six indices over four vertices, so a mix-up of the two counts shows, which the triangle's
    // three and three would hide.
    for (u16 index : {0, 1, 2, 2, 1, 3})
        quad->Indices.push_back(index);
    mesh->addMeshBuffer(quad);
    quad->drop();
    return mesh;
}

core::matrix4 placement(const core::vector3df& position, f32 turnDegrees)
{
    core::matrix4 matrix;
    matrix.setRotationDegrees(core::vector3df(0, turnDegrees, 0));
    matrix.setTranslation(position);
    return matrix;
}

} // namespace

TEST(MeshBatch, PlacesEveryCopyAsItsNodeWouldDrawItWithTheMeshMaterials)
{
    scene::SMesh* mesh = twoBufferMesh();
    MeshBatch batch(*mesh);
    const core::matrix4 placements[] = {placement({0, 0, 0}, 0), placement({2, 0.5f, -3}, 90),
                                        placement({-1, 0, 4}, 33)};
    for (const core::matrix4& place : placements)
        batch.add(place);
    ASSERT_EQ(batch.copies(), 3u);
    ASSERT_EQ(batch.partCount(), 2u);
    for (size_t part = 0; part < 2; ++part) {
        const scene::IMeshBuffer& buffer = *mesh->getMeshBuffer(static_cast<u32>(part));
        const u32 vertices = buffer.getVertexCount();
        EXPECT_TRUE(batch.material(part) == buffer.getMaterial());
        ASSERT_EQ(batch.vertexCount(part), 3 * vertices);
        ASSERT_EQ(batch.triangleCount(part), 3 * buffer.getIndexCount() / 3);
        for (size_t copy = 0; copy < 3; ++copy) {
            for (u32 i = 0; i < vertices; ++i) {
                const video::S3DVertex& source = static_cast<const video::S3DVertex*>(buffer.getVertices())[i];
                const video::S3DVertex& placed = batch.vertices(part)[copy * vertices + i];
                core::vector3df position = source.Pos;
                core::vector3df normal = source.Normal;
                placements[copy].transformVect(position);
                // Turns without moving: a normal must not take up the translation.
                placements[copy].rotateVect(normal);
                EXPECT_EQ(placed.Pos, position) << "part " << part << ", copy " << copy << ", vertex " << i;
                EXPECT_EQ(placed.Normal, normal);
                EXPECT_EQ(placed.Color, source.Color);
                EXPECT_EQ(placed.TCoords, source.TCoords);
            }
            // Source indices count from 0, so the batch must shift them for each copy: index 3 of
            // the quad in copy 2 becomes 2 * 4 + 3 = 11.
            for (u32 i = 0; i < buffer.getIndexCount(); ++i)
                EXPECT_EQ(batch.indices(part)[copy * buffer.getIndexCount() + i],
                          copy * vertices + buffer.getIndices()[i]);
        }
    }
    mesh->drop();
}

TEST(MeshBatch, PlacesAsManyCopiesAgainWithoutNewStorage)
{
    scene::SMesh* mesh = twoBufferMesh();
    MeshBatch batch(*mesh);
    for (int copy = 0; copy < 50; ++copy)
        batch.add(placement({static_cast<f32>(copy), 0, 0}, 0));
    const video::S3DVertex* vertices = batch.vertices(1);
    const u32* indices = batch.indices(1);
    batch.clear();
    EXPECT_EQ(batch.copies(), 0u);
    EXPECT_EQ(batch.vertexCount(1), 0u);
    EXPECT_EQ(batch.triangleCount(1), 0u);
    for (int copy = 0; copy < 50; ++copy)
        batch.add(placement({0, 0, static_cast<f32>(copy)}, 0));
    // Equal addresses mean that the refill to the same 50 copies moved neither array.
    EXPECT_EQ(batch.vertices(1), vertices);
    EXPECT_EQ(batch.indices(1), indices);
    // Corner 0 of the last copy, vertex 196: (0, 1, 0) moved 49 along z. The first filling had
    // (49, 1, 0) there, so stale contents would fail.
    EXPECT_EQ(batch.vertices(1)[49 * 4].Pos, core::vector3df(0, 1, 49));
    mesh->drop();
}
