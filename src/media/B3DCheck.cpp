/*
 * Walks a B3D model held in memory, chunk by chunk, and keeps a description of the first damage
 * found. The constructor runs the whole check: the nested checks throw Damage, and it turns that
 * into the stored problem. Each level first splits its chunk into children that lie inside it,
 * then checks each child by its tag. Brushes and vertices are counted on the way, so an index can
 * refer only to something that stands earlier in the file.
 */
#include "media/B3DCheck.h"

#include <cmath>
#include <cstring>

namespace modules {

namespace {

// A four-character tag and a four-byte length, which does not count these eight bytes.
constexpr std::size_t HEADER_SIZE = 8;
// Position, scale and rotation.
constexpr int NODE_FLOATS = 10;
// Red, green, blue, alpha, shininess, then blend and fx.
constexpr std::size_t BRUSH_FIXED_SIZE = 7 * 4;
// The loader refuses more texture coordinate sets, or larger ones.
constexpr std::int32_t MAX_TEXTURE_COORDINATE_SETS = 2;
constexpr std::int32_t MAX_TEXTURE_COORDINATE_SET_SIZE = 3;
// Bits of a VRTS chunk's flags; other bits are ignored here.
constexpr std::int32_t VERTEX_NORMALS = 1;
constexpr std::int32_t VERTEX_COLOURS = 2;
// The index that stands for no brush or no texture.
constexpr std::int32_t NONE = -1;

} // namespace

B3DCheck::B3DCheck(const std::vector<std::uint8_t>& bytes) : bytes(bytes)
{
    try {
        checkFile();
    } catch (const Damage& damage) {
        problemFound = damage.what;
    }
}

void B3DCheck::checkFile()
{
    if (bytes.size() > MAX_FILE_SIZE)
        throw Damage{"it is larger than " + std::to_string(MAX_FILE_SIZE >> 20) + " MiB"};
    // The size is tested first, so that memcmp does not read beyond a shorter file.
    if (bytes.size() < HEADER_SIZE || std::memcmp(bytes.data(), "BB3D", 4) != 0)
        throw Damage{"it does not start with a BB3D chunk"};
    // The root's own end is unknown until its length is read, so the whole file serves as the
    // bounds for that read.
    const Chunk file{"file", 0, bytes.size()};
    const std::int32_t length = intAt(4, file);
    Chunk root{"BB3D", 0, 0};
    // The length is compared with the room left, not added to an offset first, so nothing can
    // overflow. In a file of 100 bytes it may be at most 92, and the test after this one then
    // accepts no less.
    if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - HEADER_SIZE)
        throw Damage{describe(root) + " runs past the end of the file (" + std::to_string(bytes.size()) + " bytes)"};
    root.end = HEADER_SIZE + static_cast<std::size_t>(length);
    if (root.end != bytes.size())
        throw Damage{"the file goes on for " + std::to_string(bytes.size() - root.end) + " bytes after its BB3D chunk"};

    // The version, which the loader ignores.
    intAt(HEADER_SIZE, root);
    for (const Chunk& chunk : childrenOf(root, HEADER_SIZE + 4)) {
        if (chunk.tag == "BRUS")
            checkBrushes(chunk);
        else if (chunk.tag == "NODE")
            checkNode(chunk, 1);
        else
            throw Damage{describe(chunk) + " is not allowed in " + describe(root) +
                         ", which holds BRUS and NODE chunks"};
    }
}

// Lists the chunks that lie back to back between `from` and the parent's end, looking only at
// their headers; tags and contents are left to the caller. The list is complete before any child
// is checked, so a bad length in a late child is reported ahead of damage inside an earlier one.
std::vector<B3DCheck::Chunk> B3DCheck::childrenOf(const Chunk& parent, std::size_t from) const
{
    std::vector<Chunk> children;
    std::size_t offset = from;
    while (offset < parent.end) {
        if (parent.end - offset < HEADER_SIZE) {
            throw Damage{describe(parent) + " ends with " + std::to_string(parent.end - offset) +
                         " bytes that hold no chunk"};
        }
        Chunk chunk{std::string(reinterpret_cast<const char*>(&bytes[offset]), 4), offset, 0};
        const std::int32_t length = intAt(offset + 4, parent);
        if (length < 0)
            throw Damage{describe(chunk) + " has a negative length"};
        // The subtraction cannot wrap, since room for a header was tested above. With 20 bytes
        // left, a length of 12 fits and 13 does not.
        if (static_cast<std::size_t>(length) > parent.end - offset - HEADER_SIZE)
            throw Damage{describe(chunk) + " runs past the end of " + describe(parent)};
        chunk.end = offset + HEADER_SIZE + static_cast<std::size_t>(length);
        children.push_back(chunk);
        // Moves on by at least the header's 8 bytes, so the loop ends even when every length is 0.
        offset = chunk.end;
    }
    return children;
}

// A node holds its name, ten floats and then its children, which may be nodes again. Nodes
// directly under the root have depth 1.
void B3DCheck::checkNode(const Chunk& node, int depth)
{
    // Tested before the node is read, so that the recursion, and the stack it takes, stays bounded
    // however deep the file nests.
    if (depth > MAX_NODE_DEPTH)
        throw Damage{describe(node) + " nests nodes deeper than " + std::to_string(MAX_NODE_DEPTH) + " levels"};
    if (++nodeCount > MAX_NODES)
        throw Damage{"it holds more than " + std::to_string(MAX_NODES) + " NODE chunks"};
    const std::size_t transform = skipName(node.start + HEADER_SIZE, node);
    checkFinite(transform, NODE_FLOATS, node);
    for (const Chunk& chunk : childrenOf(node, transform + NODE_FLOATS * 4)) {
        if (chunk.tag == "NODE")
            checkNode(chunk, depth + 1);
        else if (chunk.tag == "MESH")
            checkMesh(chunk);
        else
            throw Damage{describe(chunk) + " is not allowed in " + describe(node) +
                         ", which holds NODE and MESH chunks"};
    }
}

void B3DCheck::checkBrushes(const Chunk& brushes)
{
    std::size_t offset = brushes.start + HEADER_SIZE;
    // A negative count becomes at least 2147483648 and so asks for 8 GiB or more in the room test
    // below. That test multiplies in 64 bits, because 1073741824 slots times 4 would wrap to 0 in
    // 32.
    const std::uint32_t textureSlots = static_cast<std::uint32_t>(intAt(offset, brushes));
    offset += 4;
    for (int brush = 0; offset < brushes.end; ++brush) {
        offset = skipName(offset, brushes);
        checkColour(offset, 4, brushes);
        checkFinite(offset + 16, 1, brushes);
        // Blend and fx may hold any value. Reading the last of the fixed fields proves that all 28
        // bytes lie in the chunk, so the room left after them cannot wrap.
        intAt(offset + BRUSH_FIXED_SIZE - 4, brushes);
        offset += BRUSH_FIXED_SIZE;
        // The loader reads the slots one by one, however many the count says.
        if (std::uint64_t(textureSlots) * 4 > brushes.end - offset)
            throw Damage{describe(brushes) + " does not hold whole brushes"};
        for (std::uint32_t slot = 0; slot < textureSlots; ++slot, offset += 4) {
            const std::int32_t texture = intAt(offset, brushes);
            if (texture != NONE) {
                throw Damage{"brush " + std::to_string(brush) + " of " + describe(brushes) + " uses texture " +
                             std::to_string(texture) + ", but the file holds no textures"};
            }
        }
        ++brushCount;
    }
}

// A mesh holds a brush index and then its children in file order. Several VRTS chunks add up, and
// a TRIS may use only the vertices of those before it in the same mesh.
void B3DCheck::checkMesh(const Chunk& mesh)
{
    const std::size_t payload = mesh.start + HEADER_SIZE;
    checkBrushIndex(intAt(payload, mesh), mesh);
    // Triangles number the vertices of their own MESH, from 0.
    std::size_t meshVertices = 0;
    for (const Chunk& chunk : childrenOf(mesh, payload + 4)) {
        if (chunk.tag == "VRTS")
            checkVertices(chunk, meshVertices);
        else if (chunk.tag == "TRIS")
            checkTriangles(chunk, meshVertices);
        else
            throw Damage{describe(chunk) + " is not allowed in " + describe(mesh) +
                         ", which holds VRTS and TRIS chunks"};
    }
}

// Adds this chunk's vertices to `meshVertices`, which the caller carries on to the chunks that
// follow.
void B3DCheck::checkVertices(const Chunk& vertices, std::size_t& meshVertices)
{
    const std::size_t payload = vertices.start + HEADER_SIZE;
    const std::int32_t flags = intAt(payload, vertices);
    const std::int32_t sets = intAt(payload + 4, vertices);
    const std::int32_t setSize = intAt(payload + 8, vertices);
    if (sets < 0 || sets > MAX_TEXTURE_COORDINATE_SETS) {
        throw Damage{describe(vertices) + " has " + std::to_string(sets) +
                     " texture coordinate sets, where the engine reads 0 to " +
                     std::to_string(MAX_TEXTURE_COORDINATE_SETS)};
    }
    if (setSize < 0 || setSize > MAX_TEXTURE_COORDINATE_SET_SIZE) {
        throw Damage{describe(vertices) + " has texture coordinate sets of " + std::to_string(setSize) +
                     " numbers, where the engine reads 0 to " + std::to_string(MAX_TEXTURE_COORDINATE_SET_SIZE)};
    }
    const int geometry = 3 + ((flags & VERTEX_NORMALS) ? 3 : 0);
    const int colours = (flags & VERTEX_COLOURS) ? 4 : 0;
    const int coordinates = sets * setSize;
    // Normals and one set of two coordinates make 4 * (6 + 0 + 2) = 32 bytes. The position is
    // always there, so the stride is at least 12 and the remainder below never divides by zero.
    const std::size_t stride = 4 * std::size_t(geometry + colours + coordinates);
    // The three reads above have shown that these 12 bytes lie in the chunk, so the end minus
    // `data` cannot wrap.
    const std::size_t data = payload + 12;
    if ((vertices.end - data) % stride != 0)
        throw Damage{describe(vertices) + " does not hold whole vertices"};
    for (std::size_t vertex = data; vertex < vertices.end; vertex += stride) {
        checkFinite(vertex, geometry, vertices);
        checkColour(vertex + 4 * geometry, colours, vertices);
        checkFinite(vertex + 4 * (geometry + colours), coordinates, vertices);
    }
    meshVertices += (vertices.end - data) / stride;
}

void B3DCheck::checkTriangles(const Chunk& triangleChunk, std::size_t meshVertices)
{
    const std::size_t payload = triangleChunk.start + HEADER_SIZE;
    checkBrushIndex(intAt(payload, triangleChunk), triangleChunk);
    const std::size_t data = payload + 4;
    if ((triangleChunk.end - data) % 12 != 0)
        throw Damage{describe(triangleChunk) + " does not hold whole triangles"};

    // Each TRIS becomes one mesh buffer, holding every vertex it uses once.
    ++trianglesChunkNumber;
    // Each entry holds the number of the last TRIS that used the vertex. Raising the number makes
    // all earlier marks stale at once, so the list needs no clearing between chunks or meshes and
    // only ever grows.
    if (vertexLastUsedBy.size() < meshVertices)
        vertexLastUsedBy.resize(meshVertices, 0);
    std::size_t usedCount = 0;
    for (std::size_t offset = data; offset < triangleChunk.end; offset += 4) {
        const std::int32_t vertex = intAt(offset, triangleChunk);
        // This range also keeps the lookup below inside the list, which has at least
        // `meshVertices` entries by now.
        if (vertex < 0 || static_cast<std::size_t>(vertex) >= meshVertices) {
            throw Damage{"triangle " + std::to_string((offset - data) / 12) + " of " + describe(triangleChunk) +
                         " uses vertex " + std::to_string(vertex) + ", but its mesh has " +
                         std::to_string(meshVertices) + " vertices"};
        }
        // Counts distinct vertices, not corners: triangles 0 1 2 and 2 1 3 name six corners but
        // use four vertices.
        if (vertexLastUsedBy[vertex] != trianglesChunkNumber) {
            vertexLastUsedBy[vertex] = trianglesChunkNumber;
            if (++usedCount > MAX_VERTICES_PER_TRIS) {
                throw Damage{describe(triangleChunk) + " uses more than " + std::to_string(MAX_VERTICES_PER_TRIS) +
                             " vertices"};
            }
        }
    }
    triangles += (triangleChunk.end - data) / 12;
}

void B3DCheck::checkBrushIndex(std::int32_t brush, const Chunk& user) const
{
    // The count grows as BRUS chunks are read. After two brushes, 0, 1 and -1 pass, while 2 fails
    // even if a later chunk would define it.
    if (brush == NONE || (brush >= 0 && static_cast<std::size_t>(brush) < brushCount))
        return;
    throw Damage{describe(user) + " uses brush " + std::to_string(brush) + ", but the file defines " +
                 std::to_string(brushCount) + " brushes before it"};
}

// Every number in the file is read through here, so this is where reads are held inside their
// chunk. It relies on the chunk's end lying within the file, which the length tests establish.
std::int32_t B3DCheck::intAt(std::size_t offset, const Chunk& within) const
{
    // The first half keeps the subtraction from wrapping when the offset is already beyond the
    // end.
    if (offset > within.end || within.end - offset < 4)
        throw Damage{describe(within) + " is too short for its contents"};
    // Puts the bytes together lowest first, whatever the machine's own order: 01 02 00 00 gives
    // 513. The copy below keeps the bit pattern, so four bytes of ff give -1.
    const std::uint32_t value = std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
                                std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

float B3DCheck::floatAt(std::size_t offset, const Chunk& within) const
{
    // The four bytes are a float's bit pattern, copied rather than converted: 00 00 80 3f gives
    // 1.0, not 1065353216.
    const std::int32_t bits = intAt(offset, within);
    float result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// Refuses infinities and NaN, and any run of floats that leaves the chunk. A count of 0 tests
// nothing, not even the offset.
void B3DCheck::checkFinite(std::size_t offset, int count, const Chunk& within) const
{
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(floatAt(offset + 4 * std::size_t(i), within)))
            throw Damage{describe(within) + " holds a number that is not finite at byte " +
                         std::to_string(offset + 4 * i)};
    }
}

void B3DCheck::checkColour(std::size_t offset, int count, const Chunk& within) const
{
    for (int i = 0; i < count; ++i) {
        const float component = floatAt(offset + 4 * std::size_t(i), within);
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(component >= 0.0f && component <= 1.0f)) {
            throw Damage{describe(within) + " holds a colour outside 0 to 1 at byte " + std::to_string(offset + 4 * i)};
        }
    }
}

// Returns the offset just after the name's terminating zero: "ab" at offset 20 gives 23. That may
// be the chunk's end, so what follows still needs its own bounds test.
std::size_t B3DCheck::skipName(std::size_t offset, const Chunk& within) const
{
    for (std::size_t i = offset; i < within.end; ++i) {
        if (bytes[i] == 0)
            return i + 1;
        // The zero is looked for first, so a name of exactly the maximum length still passes.
        if (i - offset == MAX_NAME_LENGTH)
            throw Damage{describe(within) + " holds a name longer than " + std::to_string(MAX_NAME_LENGTH) + " bytes"};
    }
    throw Damage{describe(within) + " holds a name without its terminating zero"};
}

std::string B3DCheck::describe(const Chunk& chunk)
{
    return "the " + printable(chunk.tag) + " chunk at byte " + std::to_string(chunk.start);
}

// A tag can be any four bytes of the file. Those outside printable ASCII are spelled in hex, a
// line feed as \x0a, so that a message stays readable on one line.
std::string B3DCheck::printable(const std::string& tag)
{
    static const char HEX[] = "0123456789abcdef";
    std::string shown;
    // Taken as unsigned, because a negative char would shift to a negative index into HEX.
    for (unsigned char c : tag) {
        if (c >= 0x20 && c < 0x7f) {
            shown += static_cast<char>(c);
        } else {
            shown += "\\x";
            shown += HEX[c >> 4];
            shown += HEX[c & 0xf];
        }
    }
    return shown;
}

} // namespace modules
