#include "ArenaMeshes.h"

#include <vector>

namespace mediagen {

namespace {

// The lamp is yellowish, so colours lean towards blue. The floor is a dark
// grey under the lamp, so that the pale items, the cars and the followed
// car's cyan ring stand out on it.
const Colour FLOOR_COLOUR{0.25f, 0.27f, 0.42f, 1.0f};
const Colour FLOOR_TILE_COLOUR{0.21f, 0.23f, 0.37f, 1.0f};
const Colour GROUND_COLOUR{0.85f, 1.0f, 0.8f, 1.0f};
const Colour WALL_COLOUR{0.78f, 0.64f, 0.56f, 1.0f};
// Blue, so that the red ambient of the highlighted car stands out.
const Colour BODY_COLOUR{0.2f, 0.4f, 0.8f, 1.0f};
const Colour CABIN_COLOUR{0.82f, 0.88f, 0.95f, 1.0f};
const Colour WHEEL_COLOUR{0.12f, 0.12f, 0.12f, 1.0f};
const Colour LAMP_COLOUR{1.0f, 0.95f, 0.55f, 1.0f};

// Lighting is computed per vertex, so the floor is a grid: the light's spot
// in the middle of the arena then shows. Outside the arena the grid lines
// spread out, since the light there barely changes.
std::vector<float> groundLines()
{
    constexpr int FLOOR_CELLS = 14;
    const std::vector<float> outer = {200.0f, 100.0f, 50.0f, 25.0f, 14.0f, 9.0f, 6.5f};
    std::vector<float> lines;
    for (float line : outer)
        lines.push_back(-line);
    lines.push_back(-ArenaMeshes::WALL_INNER);
    for (int i = 1; i < FLOOR_CELLS; ++i)
        lines.push_back(ArenaMeshes::WALL_INNER * static_cast<float>(2 * i - FLOOR_CELLS) / FLOOR_CELLS);
    // The floor's edges meet the walls exactly.
    lines.push_back(ArenaMeshes::WALL_INNER);
    for (auto line = outer.rbegin(); line != outer.rend(); ++line)
        lines.push_back(*line);
    return lines;
}

bool insideArena(float low, float high)
{
    return low >= -ArenaMeshes::WALL_INNER && high <= ArenaMeshes::WALL_INNER;
}

} // namespace

MeshBuilder ArenaMeshes::ground()
{
    const std::vector<float> lines = groundLines();
    const Vec3 up{0, 1, 0};
    enum class Area {
        LIGHT_TILES,
        DARK_TILES,
        GROUND
    };
    const struct {
        Area area;
        const char* name;
        Colour colour;
    } parts[] = {
        {Area::LIGHT_TILES, "floor", FLOOR_COLOUR},
        {Area::DARK_TILES, "floor tiles", FLOOR_TILE_COLOUR},
        {Area::GROUND, "ground", GROUND_COLOUR},
    };
    MeshBuilder mesh;
    for (const auto& part : parts) {
        mesh.beginPart(part.name, part.colour);
        // The arena floor and the ground never overlap, so they cannot
        // flicker in the depth buffer.
        const float y = part.area == Area::GROUND ? GROUND_Y : 0.0f;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
                const float x0 = lines[i], x1 = lines[i + 1];
                const float z0 = lines[j], z1 = lines[j + 1];
                // Tiles of two tones show how fast a followed car moves.
                Area area = Area::GROUND;
                if (insideArena(x0, x1) && insideArena(z0, z1))
                    area = (i + j) % 2 == 0 ? Area::LIGHT_TILES : Area::DARK_TILES;
                if (area == part.area)
                    mesh.addPolygon({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, up);
            }
        }
    }
    return mesh;
}

MeshBuilder ArenaMeshes::walls()
{
    const float in = WALL_INNER;
    const float out = WALL_INNER + WALL_THICKNESS;
    const float half = WALL_THICKNESS * 0.5f;
    struct Footprint {
        float minX, minZ, maxX, maxZ;
    };
    const Footprint footprints[] = {
        // The outer ring; the X walls also cover the corners.
        {in, -out, out, out},
        {-out, -out, -in, out},
        {-in, in, in, out},
        {-in, -out, in, -in},
        // Short inner walls, turned like the blades of a pinwheel so that the
        // axes through the centre stay open.
        {-2.5f - half, -3.0f, -2.5f + half, -1.0f},
        {1.0f, -2.5f - half, 3.0f, -2.5f + half},
        {2.5f - half, 1.0f, 2.5f + half, 3.0f},
        {-3.0f, 2.5f - half, -1.0f, 2.5f + half},
    };
    MeshBuilder mesh;
    mesh.beginPart("walls", WALL_COLOUR);
    for (const Footprint& f : footprints) {
        // Collision response blocks only faces turned towards the motion, so
        // every face is there both ways: nothing passes in either direction.
        mesh.addBox({f.minX, WALL_BOTTOM, f.minZ}, {f.maxX, WALL_TOP, f.maxZ}, true);
    }
    return mesh;
}

MeshBuilder ArenaMeshes::vehicle()
{
    MeshBuilder mesh;
    // 0.12 wide, 0.07 tall and 0.2 long, so that the collision ellipsoid
    // (half of each edge) suits items of radius 0.05.
    mesh.beginPart("body", BODY_COLOUR);
    mesh.addBox({-0.05f, 0.012f, -0.1f}, {0.05f, 0.04f, 0.1f});

    mesh.beginPart("cabin", CABIN_COLOUR);
    mesh.addTaperedBox({-0.042f, 0.04f, -0.025f}, {0.042f, 0.07f, 0.085f}, 0.025f, 0.012f);

    mesh.beginPart("wheels", WHEEL_COLOUR);
    for (float z : {-0.062f, 0.062f}) {
        mesh.addWheel(0.05f, 0.06f, 0.0f, z, 0.018f);
        mesh.addWheel(-0.06f, -0.05f, 0.0f, z, 0.018f);
    }

    // Lamps on the front corners of the bonnet show which way the car faces.
    mesh.beginPart("lamps", LAMP_COLOUR);
    mesh.addBox({0.022f, 0.04f, -0.1f}, {0.044f, 0.043f, -0.088f});
    mesh.addBox({-0.044f, 0.04f, -0.1f}, {-0.022f, 0.043f, -0.088f});
    return mesh;
}

} // namespace mediagen
