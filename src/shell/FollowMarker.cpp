#include "shell/FollowMarker.h"

#include <algorithm>
#include <cmath>

using namespace irr;

namespace modules {

const video::SColor FollowMarker::RING_COLOUR(0xFF00E5FF);
const video::SColor FollowMarker::EDGE_COLOUR(0xFF101418);

namespace {

const int SEGMENTS = 36;
// A share of the camera's distance: about 3 % of the screen's height across.
const f32 SCREEN_SHARE = 0.04f;
// Never inside the car, which is 0.2 long.
const f32 SMALLEST_RADIUS = 0.16f;
// Just above the floor, so that the ring lies under the car's middle.
const f32 HEIGHT = 0.005f;

void addBand(scene::SMeshBuffer& buffer, f32 inner, f32 outer, video::SColor colour)
{
    const u16 first = static_cast<u16>(buffer.Vertices.size());
    for (int i = 0; i <= SEGMENTS; ++i) {
        const f32 angle = 2 * core::PI * i / SEGMENTS;
        const f32 x = std::cos(angle);
        const f32 z = std::sin(angle);
        buffer.Vertices.push_back(video::S3DVertex(x * inner, HEIGHT, z * inner, 0, 1, 0, colour, 0, 0));
        buffer.Vertices.push_back(video::S3DVertex(x * outer, HEIGHT, z * outer, 0, 1, 0, colour, 0, 0));
    }
    for (int i = 0; i < SEGMENTS; ++i) {
        const u16 a = static_cast<u16>(first + 2 * i);
        for (u16 corner : {0, 1, 3, 0, 3, 2})
            buffer.Indices.push_back(static_cast<u16>(a + corner));
    }
}

// A tick from `inner` to `outer` along (dx, dz), `width` across.
void addTick(scene::SMeshBuffer& buffer, f32 dx, f32 dz, f32 inner, f32 outer, f32 width, video::SColor colour)
{
    const u16 first = static_cast<u16>(buffer.Vertices.size());
    const f32 sideX = -dz * width / 2;
    const f32 sideZ = dx * width / 2;
    for (f32 along : {inner, outer}) {
        for (f32 side : {-1.0f, 1.0f}) {
            buffer.Vertices.push_back(
                video::S3DVertex(dx * along + sideX * side, HEIGHT, dz * along + sideZ * side, 0, 1, 0, colour, 0, 0));
        }
    }
    for (u16 corner : {0, 1, 3, 0, 3, 2})
        buffer.Indices.push_back(static_cast<u16>(first + corner));
}

} // namespace

FollowMarker::FollowMarker() : ring(new scene::SMeshBuffer())
{
    // Of radius 1; drawn in this order, each part over the ones before.
    addBand(*ring, 0.6f, 1.0f, EDGE_COLOUR);
    for (const core::vector2df& way :
         {core::vector2df(1, 0), core::vector2df(0, 1), core::vector2df(-1, 0), core::vector2df(0, -1)})
        addTick(*ring, way.X, way.Y, 0.9f, 1.55f, 0.26f, EDGE_COLOUR);
    addBand(*ring, 0.68f, 0.92f, RING_COLOUR);
    for (const core::vector2df& way :
         {core::vector2df(1, 0), core::vector2df(0, 1), core::vector2df(-1, 0), core::vector2df(0, -1)})
        addTick(*ring, way.X, way.Y, 0.9f, 1.47f, 0.12f, RING_COLOUR);
    ring->recalculateBoundingBox();

    material.Lighting = false;
    material.BackfaceCulling = false;
    // Over everything in the arena: a car in front must not hide it.
    material.ZBuffer = video::ECFN_ALWAYS;
    material.ZWriteEnable = false;
}

FollowMarker::~FollowMarker()
{
    ring->drop();
}

f32 FollowMarker::radiusFor(f32 eyeDistance)
{
    return std::max(SMALLEST_RADIUS, eyeDistance * SCREEN_SHARE);
}

void FollowMarker::draw(video::IVideoDriver& driver, const core::vector3df& carPosition, const core::vector3df& eye)
{
    const f32 radius = radiusFor(eye.getDistanceFrom(carPosition));
    core::matrix4 placement;
    placement.setTranslation(carPosition);
    placement.setScale(core::vector3df(radius, 1, radius));
    driver.setTransform(video::ETS_WORLD, placement);
    driver.setMaterial(material);
    driver.drawMeshBuffer(ring);
}

} // namespace modules
