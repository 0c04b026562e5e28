/*
 * Checks the shipped meshes as the engine loads them: their extents, the vehicle's first material,
 * the ground's orientation and colours, and the walls' faces. Each test loads its mesh through the
 * fixture and inspects its buffers. The geometry tests first turn buffers into triangles, then use
 * a triangle's normal or a key for its winding. A missing mesh ends the test before it is used.
 */
#include "MediaTestSupport.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

using irr::core::vector3df;

namespace {

using Triangle = std::array<vector3df, 3>;

// Takes the indices three at a time as 16-bit values. Writing i + 2 < count, not i < count - 2,
// matters because the count is unsigned and 0 - 2 would wrap to a huge number.
std::vector<Triangle> trianglesOf(const irr::scene::IMeshBuffer* buffer)
{
    std::vector<Triangle> triangles;
    const irr::u16* indices = buffer->getIndices();
    for (irr::u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3) {
        triangles.push_back({buffer->getPosition(indices[i]), buffer->getPosition(indices[i + 1]),
                             buffer->getPosition(indices[i + 2])});
    }
    return triangles;
}

// The side a triangle is drawn from and whose motion it blocks.
vector3df facing(const Triangle& t)
{
    // The corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), a face turned up. The result is not
    // normalized, and a triangle without area gives the zero vector.
    return (t[1] - t[0]).crossProduct(t[2] - t[0]);
}

// The same three corners in the same turning order compare equal, whichever
// corner comes first.
std::array<float, 9> windingKey(Triangle t)
{
    auto lowest = std::min_element(t.begin(), t.end(), [](const vector3df& a, const vector3df& b) {
        return a.X != b.X ? a.X < b.X : a.Y != b.Y ? a.Y < b.Y : a.Z < b.Z;
    });
    // Rotating keeps the turning order, which sorting would lose. With A lowest, B C A becomes A B
    // C, while the opposite winding C B A becomes A C B. Coordinates are compared exactly, so
    // corners that differ by a rounding error give different keys.
    std::rotate(t.begin(), lowest, t.end());
    return {t[0].X, t[0].Y, t[0].Z, t[1].X, t[1].Y, t[1].Z, t[2].X, t[2].Y, t[2].Z};
}

struct MeshCase {
    const char* file;
    vector3df min;
    vector3df max;
};

class MediaMeshes : public MediaTest {};

} // namespace

TEST_F(MediaMeshes, MeshesLoadWithTheirIntendedExtent)
{
    const MeshCase cases[] = {
        {"ground.b3d", {-200, -0.005f, -200}, {200, 0, 200}},
        {"walls.b3d", {-4.65f, -0.2f, -4.65f}, {4.65f, 0.3f, 4.65f}},
        {"vehicle.b3d", {-0.06f, 0, -0.1f}, {0.06f, 0.07f, 0.1f}},
    };
    for (const MeshCase& c : cases) {
        SCOPED_TRACE(c.file);
        irr::scene::IAnimatedMesh* mesh = loadMesh(c.file);
        ASSERT_NE(mesh, nullptr);
        EXPECT_GE(mesh->getMeshBufferCount(), 1u);
        const irr::core::aabbox3df box = mesh->getBoundingBox();
        // The ground reaches down only 0.005, fifty times this tolerance, so a lost offset would
        // still show.
        EXPECT_TRUE(box.MinEdge.equals(c.min, 1e-4f)) << box.MinEdge.X << " " << box.MinEdge.Y << " " << box.MinEdge.Z;
        EXPECT_TRUE(box.MaxEdge.equals(c.max, 1e-4f)) << box.MaxEdge.X << " " << box.MaxEdge.Y << " " << box.MaxEdge.Z;
    }
}

TEST_F(MediaMeshes, VehicleBodyIsMaterialZeroAndCanTurnRed)
{
    irr::scene::IAnimatedMesh* mesh = loadMesh("vehicle.b3d");
    ASSERT_NE(mesh, nullptr);
    ASSERT_GE(mesh->getMeshBufferCount(), 1u);
    const irr::video::SMaterial& body = mesh->getMeshBuffer(0)->getMaterial();
    // The highlight writes red into this ambient colour: it must start
    // elsewhere, and lighting must read it from the material.
    EXPECT_NE(body.AmbientColor.color & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_GT(body.AmbientColor.getBlue(), body.AmbientColor.getRed());
    EXPECT_TRUE(body.Lighting);
    // In these two modes the engine takes the ambient colour from the vertices when lighting is
    // on, and a change to the material's colour would not be seen.
    EXPECT_NE(body.ColorMaterial, irr::video::ECM_AMBIENT);
    EXPECT_NE(body.ColorMaterial, irr::video::ECM_DIFFUSE_AND_AMBIENT);
    // Zero shininess turns specular highlights off in Irrlicht.
    EXPECT_EQ(body.Shininess, 0.0f);
}

TEST_F(MediaMeshes, GroundFacesUpAndSetsTheArenaFloorApart)
{
    irr::scene::IAnimatedMesh* mesh = loadMesh("ground.b3d");
    ASSERT_NE(mesh, nullptr);
    std::vector<irr::video::SColor> floorColours, groundColours;
    for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        for (const Triangle& triangle : trianglesOf(buffer))
            ASSERT_GT(facing(triangle).Y, 0.0f) << "buffer " << b << " has a face turned down";
        const irr::core::aabbox3df box = buffer->getBoundingBox();
        // The exact height 0 tells floor buffers from the surrounding ground, which must lie
        // wholly below it.
        if (box.MaxEdge.Y == 0.0f) {
            // The arena floor reaches the walls and no further.
            EXPECT_TRUE(box.MinEdge.equals({-4.55f, 0, -4.55f}, 1e-4f));
            EXPECT_TRUE(box.MaxEdge.equals({4.55f, 0, 4.55f}, 1e-4f));
            floorColours.push_back(buffer->getMaterial().DiffuseColor);
        } else {
            EXPECT_LT(box.MaxEdge.Y, 0.0f);
            groundColours.push_back(buffer->getMaterial().DiffuseColor);
        }
    }
    // With either list empty, the loops below would compare nothing and pass.
    ASSERT_FALSE(floorColours.empty());
    ASSERT_FALSE(groundColours.empty());
    for (irr::video::SColor floor : floorColours) {
        for (irr::video::SColor ground : groundColours)
            EXPECT_NE(floor.color, ground.color);
    }
}

TEST_F(MediaMeshes, TheArenaFloorIsDarkSoThatItemsAndCarsStandOut)
{
    irr::scene::IAnimatedMesh* mesh = loadMesh("ground.b3d");
    ASSERT_NE(mesh, nullptr);
    int floorParts = 0;
    for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const irr::scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (buffer->getBoundingBox().MaxEdge.Y != 0.0f)
            continue;
        ++floorParts;
        // The white items and the cars' pale cabins are lit alike.
        const irr::video::SColor colour = buffer->getMaterial().DiffuseColor;
        // The weights add up to 1, so the result runs from 0 to 1. A grey of 76 gives 0.298 and
        // passes, while 77 gives 0.302 and fails.
        const float luminance =
            (0.2126f * colour.getRed() + 0.7152f * colour.getGreen() + 0.0722f * colour.getBlue()) / 255;
        EXPECT_LT(luminance, 0.3f) << "floor part " << b;
    }
    // Without a buffer at height 0 the loop would skip everything and prove nothing.
    EXPECT_GT(floorParts, 0);
}

TEST_F(MediaMeshes, EveryWallFaceExistsInBothWindings)
{
    irr::scene::IAnimatedMesh* mesh = loadMesh("walls.b3d");
    ASSERT_NE(mesh, nullptr);
    std::map<std::array<float, 9>, int> faces;
    for (irr::u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        for (const Triangle& triangle : trianglesOf(mesh->getMeshBuffer(b)))
            ++faces[windingKey(triangle)];
    }
    ASSERT_FALSE(faces.empty());
    for (const auto& [key, count] : faces) {
        // Swapping the second and third corner reverses the turning order. Since a face blocks
        // motion from one side only, a wall needs both windings to stop bodies from either side.
        const Triangle reversed = {vector3df(key[0], key[1], key[2]), vector3df(key[6], key[7], key[8]),
                                   vector3df(key[3], key[4], key[5])};
        EXPECT_EQ(faces.count(windingKey(reversed)), 1u)
            << "a face at " << key[0] << " " << key[1] << " " << key[2] << " has only one winding";
    }
}
