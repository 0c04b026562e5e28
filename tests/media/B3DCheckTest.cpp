/*
 * Builds small B3D files in memory and checks which of them B3DCheck accepts, what it says about
 * the others and how many triangles it counts. The helpers nest like the format itself: brushes
 * and nodes go into a file, meshes into nodes, vertices and triangles into meshes. Damaged files
 * are made either by passing a helper a bad value or by overwriting bytes of a good file. The
 * limits are tested from both sides, with a file exactly at the limit accepted and one just past
 * it refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "media/B3DCheck.h"
#include "support/B3DBytes.h"

using namespace b3d;
using modules::B3DCheck;

namespace {

// Ten floats in the order the format stores them: position 0, scale 1, then a rotation quaternion
// with its w first.
const Bytes IDENTITY = floats({0, 0, 0, 1, 1, 1, 1, 0, 0, 0});

// The tag, the length and the version take 4 bytes each, so the first chunk inside starts at byte
// 12, the offset that several expected messages name.
Bytes file(const Bytes& chunks)
{
    return chunk("BB3D", ints({1}) + chunks);
}

// One brush with the given texture slots.
Bytes brushes(std::initializer_list<std::int32_t> textures = {-1}, float red = 0.2f)
{
    // The slot count is written once, ahead of the brush, and is taken from the list, so the two
    // agree; a wrong count has to be patched in afterwards. A slot of -1 holds no texture.
    return chunk("BRUS", ints({static_cast<std::int32_t>(textures.size())}) + name("body") +
                             floats({red, 0.4f, 0.8f, 1, 0}) + ints({1, 0}) + ints(textures));
}

// The transform and the name can be replaced to test a value that is not finite or a name at its
// length limit; the children follow both, as the format requires.
Bytes node(const Bytes& children, const Bytes& transform = IDENTITY, const std::string& nodeName = "part")
{
    return chunk("NODE", name(nodeName) + transform + children);
}

// Puts the nodes side by side at the top level, so that their number grows while the nesting depth
// stays the same.
Bytes siblings(std::size_t count)
{
    Bytes nodes;
    const Bytes one = node(Bytes());
    for (std::size_t i = 0; i < count; ++i)
        nodes.insert(nodes.end(), one.begin(), one.end());
    return file(nodes);
}

// A brush of -1 means the mesh has none; any other number must refer to a brush defined earlier in
// the file.
Bytes mesh(std::int32_t brush, const Bytes& children)
{
    return chunk("MESH", ints({brush}) + children);
}

// `count` vertices of positions only, spread along X.
Bytes vertices(int count, std::int32_t sets = 0, std::int32_t setSize = 0)
{
    Bytes data = ints({0, sets, setSize});
    for (int i = 0; i < count; ++i) {
        // Z alternates between 0 and 1, so three vertices, (0,0,0), (1,0,1) and (2,0,0), do not
        // lie on one line.
        const Bytes position = floats({static_cast<float>(i), 0, static_cast<float>(i % 2)});
        data.insert(data.end(), position.begin(), position.end());
        // Writes the numbers the header announces: 2 sets of 3 add 6 floats to the 3 of the
        // position, 36 bytes a vertex. With a count of 0 only the header is written, which lets a
        // test give a negative set count or size.
        for (int n = 0; n < sets * setSize; ++n) {
            const Bytes coordinate = floats({0.5f});
            data.insert(data.end(), coordinate.begin(), coordinate.end());
        }
    }
    return chunk("VRTS", data);
}

// The corners are written as given, without a check, so that tests can pass indices out of range
// or a list that is not a multiple of three.
Bytes triangles(std::int32_t brush, std::initializer_list<std::int32_t> corners)
{
    return chunk("TRIS", ints({brush}) + ints(corners));
}

// The smallest complete file, and the frame for most mesh cases: the caller replaces only what the
// mesh holds. The brush comes before the node, so that brush 0 is defined when the mesh and its
// triangles use it.
Bytes oneTriangle(const Bytes& meshChildren = vertices(3) + triangles(0, {0, 1, 2}))
{
    return file(brushes() + node(mesh(0, meshChildren)));
}

// Takes its bytes by value, so the good file stays intact for the next case. The size does not
// change, which leaves a patched length in conflict with the data around it.
Bytes withInt(Bytes bytes, std::size_t offset, std::int32_t value)
{
    putInt(bytes, offset, value);
    return bytes;
}

// The mesh is the innermost part and each turn wraps one more node around it, so the depth given
// is the number of nodes on the way to the mesh.
Bytes nested(int depth)
{
    Bytes inner = mesh(-1, vertices(3) + triangles(-1, {0, 1, 2}));
    for (int level = 0; level < depth; ++level)
        inner = node(inner);
    return file(inner);
}

std::string problemOf(const Bytes& bytes)
{
    return B3DCheck(bytes).problem();
}

// The description appears only when a case fails. The expected text is a part of the message, so a
// case can leave out offsets that do not matter to it.
struct DamageCase {
    const char* what;
    Bytes bytes;
    const char* expected;
};

} // namespace

TEST(B3DCheck, AcceptsTheProgramsMeshesAndCountsTheirTriangles)
{
    for (const char* name : {"ground.b3d", "walls.b3d", "vehicle.b3d"}) {
        const B3DCheck check(readFile(std::string(VELMORA_SOURCE_DIR) + "/media/" + name));
        EXPECT_EQ(check.problem(), "") << name;
        // A count above zero shows that the check reached the triangles, and did not accept a mesh
        // it had found empty.
        EXPECT_GT(check.triangleCount(), 0u) << name;
    }
}

TEST(B3DCheck, AcceptsWhatTheLoaderReadsSafely)
{
    const Bytes accepted[] = {
        oneTriangle(),
        file(Bytes()),
        // Texture coordinates at the loader's limits, and slots without a texture.
        file(brushes({-1, -1, -1, -1, -1, -1}) + node(mesh(0, vertices(3, 2, 3) + triangles(-1, {0, 1, 2})))),
        // Vertices from two VRTS chunks, numbered on from the first.
        oneTriangle(vertices(2) + vertices(1) + triangles(0, {0, 1, 2})),
        // An empty TRIS still gives a mesh buffer.
        oneTriangle(vertices(3) + triangles(0, {})),
        nested(B3DCheck::MAX_NODE_DEPTH),
        file(node(Bytes(), IDENTITY, std::string(B3DCheck::MAX_NAME_LENGTH, 'n'))),
        siblings(B3DCheck::MAX_NODES),
    };
    for (const Bytes& bytes : accepted)
        EXPECT_EQ(problemOf(bytes), "");
    // Triangles add up over the TRIS chunks of a mesh: 3 corners make one and 6 make two, 3 in
    // all. Corner 3 is valid because the mesh has 4 vertices.
    EXPECT_EQ(B3DCheck(oneTriangle(vertices(4) + triangles(0, {0, 1, 2}) + triangles(-1, {1, 2, 3, 3, 2, 0})))
                  .triangleCount(),
              3u);
    // Vertices alone are accepted and count as no triangles.
    EXPECT_EQ(B3DCheck(file(brushes() + node(mesh(0, vertices(3))))).triangleCount(), 0u);
}

TEST(B3DCheck, RefusesWhatWouldMakeTheLoaderLoopCrashOrAllocateWithoutBound)
{
    const Bytes good = oneTriangle();
    const std::vector<ChunkAt> chunks = chunksOf(good);
    // Finds the first chunk with a tag. When there is none it records a failure and still returns
    // a chunk, since the lambda has to return a value.
    auto at = [&](const char* tag) {
        for (const ChunkAt& chunk : chunks) {
            if (chunk.tag == tag)
                return chunk;
        }
        ADD_FAILURE() << "no " << tag;
        return chunks.front();
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bytes renamed = good;
    // Changes the fourth letter of the tag, BRUS to BRUX, and leaves every length right, so that
    // only the tag can be refused.
    renamed[at("BRUS").start + 3] = 'X';

    // Most cases hold a single fault, so the expected text shows which rule refused the file. A
    // length of 0x7fffffff added to any offset above 0 no longer fits a signed 32-bit number, yet
    // must be reported as running past the end. Brushes count only when defined earlier in the
    // file, and vertices only when earlier in the same mesh: index 1 fails in a second mesh with
    // one vertex, although the first has three. The oversized file is all zeros, so its size has
    // to be refused before its missing tag.
    const DamageCase cases[] = {
        {"an empty file", Bytes(), "does not start with a BB3D chunk"},
        {"another format", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 1, 0, 0, 0}, "does not start with a BB3D chunk"},
        {"a truncated file", Bytes(good.begin(), good.end() - 5),
         "the BB3D chunk at byte 0 runs past the end of the file"},
        {"a BB3D length one byte too large", withInt(good, 4, intAt(good, 4) + 1), "runs past the end of the file"},
        {"bytes after the BB3D chunk", good + Bytes{0}, "goes on for 1 bytes after its BB3D chunk"},
        {"a BB3D without its version", chunk("BB3D", Bytes()), "too short"},
        {"a NODE length one byte too large", withInt(good, at("NODE").start + 4, intAt(good, at("NODE").start + 4) + 1),
         "runs past the end of the BB3D chunk at byte 0"},
        {"a VRTS length of 0x7fffffff", withInt(good, at("VRTS").start + 4, 0x7fffffff),
         "runs past the end of the MESH"},
        {"a TRIS length of 0x7fffffff", withInt(good, at("TRIS").start + 4, 0x7fffffff),
         "runs past the end of the MESH"},
        {"a negative length", withInt(good, at("TRIS").start + 4, -8), "has a negative length"},
        {"bytes too few for a chunk", file(brushes() + node(Bytes{1, 2, 3})), "ends with 3 bytes that hold no chunk"},
        {"a renamed BRUS tag", renamed, "the BRUX chunk at byte 12 is not allowed in the BB3D chunk"},
        {"a tag of control bytes", file(chunk("\x01\x02\x03\x04", Bytes())), "the \\x01\\x02\\x03\\x04 chunk"},
        {"textures", file(chunk("TEXS", name("a.png") + ints({1, 2}) + floats({0, 0, 1, 1, 0}))), "TEXS chunk"},
        {"animation keys", file(node(chunk("KEYS", ints({1, 0}) + floats({0, 0, 0})))), "KEYS chunk"},
        {"bone weights", file(node(chunk("BONE", ints({0}) + floats({1})))), "BONE chunk"},
        {"a MESH outside a node", file(mesh(-1, vertices(3))), "MESH chunk at byte 12 is not allowed in the BB3D"},
        {"a VRTS outside a mesh", file(node(vertices(3))), "VRTS chunk"},
        {"a name without its end", file(chunk("NODE", Bytes{'a', 'b', 'c'})),
         "holds a name without its terminating zero"},
        {"a node too short for its transform", file(chunk("NODE", name("n") + floats({0, 0}))), "too short"},
        {"a node at infinity", file(node(Bytes(), floats({INFINITY, 0, 0, 1, 1, 1, 1, 0, 0, 0}))), "not finite"},
        {"a vertex that is not a number", oneTriangle(chunk("VRTS", ints({0, 0, 0}) + floats({nan, 0, 0}))),
         "not finite"},
        {"a brush colour above 1", file(brushes({-1}, 2.0f)), "colour outside 0 to 1"},
        {"a vertex colour below 0", oneTriangle(chunk("VRTS", ints({2, 0, 0}) + floats({0, 0, 0, -1, 0, 0, 1}))),
         "colour outside 0 to 1"},
        {"a brush naming a texture", file(brushes({0})), "brush 0 of the BRUS chunk at byte 12 uses texture 0"},
        {"a texture slot count of 0x7fffffff", withInt(good, at("BRUS").payload(), 0x7fffffff),
         "does not hold whole brushes"},
        {"a mesh brush out of range", file(brushes() + node(mesh(1, vertices(3)))), "uses brush 1"},
        {"a triangle brush of 0x7fffffff", oneTriangle(vertices(3) + triangles(0x7fffffff, {0, 1, 2})),
         "uses brush 2147483647, but the file defines 1 brushes before it"},
        {"a triangle brush of -2", oneTriangle(vertices(3) + triangles(-2, {0, 1, 2})), "uses brush -2"},
        {"a brush used before its BRUS", file(node(mesh(-1, vertices(3) + triangles(0, {0, 1, 2}))) + brushes()),
         "defines 0 brushes before it"},
        {"three texture coordinate sets", oneTriangle(vertices(3, 3, 2) + triangles(0, {0, 1, 2})),
         "has 3 texture coordinate sets, where the engine reads 0 to 2"},
        {"a negative set count", oneTriangle(vertices(0, -1, 3)), "has -1 texture coordinate sets"},
        {"sets of four numbers", oneTriangle(vertices(3, 1, 4) + triangles(0, {0, 1, 2})),
         "texture coordinate sets of 4 numbers"},
        {"a negative set size", oneTriangle(vertices(0, 1, -3)), "texture coordinate sets of -3 numbers"},
        {"part of a vertex", oneTriangle(vertices(3) + chunk("VRTS", ints({0, 0, 0}) + floats({1}))),
         "does not hold whole vertices"},
        {"part of a triangle", oneTriangle(vertices(3) + triangles(0, {0, 1})), "does not hold whole triangles"},
        {"a vertex index past the mesh", oneTriangle(vertices(3) + triangles(0, {0, 1, 3})),
         "triangle 0 of the TRIS chunk at byte"},
        {"a negative vertex index", oneTriangle(vertices(3) + triangles(0, {0, 1, 2, 0, -1, 2})),
         "triangle 1 of the TRIS chunk"},
        {"a vertex index of 0x7fffffff", oneTriangle(vertices(3) + triangles(0, {0x7fffffff, 1, 2})),
         "uses vertex 2147483647, but its mesh has 3 vertices"},
        {"triangles before their vertices", oneTriangle(triangles(0, {0, 1, 2}) + vertices(3)),
         "but its mesh has 0 vertices"},
        {"a vertex of an earlier mesh",
         file(brushes() + node(mesh(0, vertices(3)) + mesh(0, vertices(1) + triangles(0, {0, 1, 2})))),
         "but its mesh has 1 vertices"},
        {"nodes nested too deep", nested(B3DCheck::MAX_NODE_DEPTH + 1), "nests nodes deeper than 32 levels"},
        {"a node name of 256 bytes", file(node(Bytes(), IDENTITY, std::string(256, 'n'))),
         "holds a name longer than 255 bytes"},
        {"a brush name of 1 MiB",
         file(chunk("BRUS", ints({0}) + name(std::string(1 << 20, 'b')) + floats({1, 1, 1, 1, 0}) + ints({1, 0}))),
         "the BRUS chunk at byte 12 holds a name longer than 255 bytes"},
        {"more nodes than the limit", siblings(B3DCheck::MAX_NODES + 1), "holds more than 256 NODE chunks"},
        {"a file larger than the limit", Bytes(B3DCheck::MAX_FILE_SIZE + 1), "larger than 16 MiB"},
    };
    for (const DamageCase& c : cases) {
        const std::string problem = problemOf(c.bytes);
        // An accepted file gives an empty problem, which contains none of the expected texts and
        // so fails too. EXPECT lets the remaining cases run after a failure.
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.what << ": \"" << problem << "\"";
    }
}

// Uses every vertex once and clamps the last triangle to the last vertex. For 65536 vertices that
// triangle is 65535 three times; for 65537 it is 65535, 65536, 65536, and the added vertex takes
// the chunk over the limit.
TEST(B3DCheck, RefusesATrianglesChunkWithMoreVerticesThanABufferCanNumber)
{
    auto trianglesOver = [](int vertexCount) {
        // Collected as bytes because the triangles helper takes only a list written out in the
        // code.
        Bytes corners;
        for (int v = 0; v < vertexCount; v += 3) {
            const Bytes triangle = ints({v, std::min(v + 1, vertexCount - 1), std::min(v + 2, vertexCount - 1)});
            corners.insert(corners.end(), triangle.begin(), triangle.end());
        }
        return oneTriangle(vertices(vertexCount) + chunk("TRIS", ints({0}) + corners));
    };
    const int limit = static_cast<int>(B3DCheck::MAX_VERTICES_PER_TRIS);
    // Both sides of the limit are tested, so a bound that is off by one in either direction fails
    // here.
    EXPECT_EQ(problemOf(trianglesOver(limit)), "");
    EXPECT_NE(problemOf(trianglesOver(limit + 1)).find("uses more than 65536 vertices"), std::string::npos);
}
