/*
 * Serialises a mesh into a byte vector of nested B3D chunks. Encoding fills one local writer from
 * front to back: the brushes, then the node that holds the mesh, its vertices and its triangle
 * lists. The put helpers append little-endian data to the shared buffer, while the chunk helpers
 * keep a stack of size fields to patch, so chunks must close in the reverse of the order they
 * opened.
 */
#include "B3DWriter.h"

#include "MeshBuilder.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace mediagen {

namespace {

constexpr std::int32_t VERTEX_HAS_NORMAL = 1;
constexpr std::int32_t NO_BRUSH = -1;
// Plain alpha blending and no effects: lit, with the brush colour as ambient
// and diffuse colour, so that the program can tint the ambient colour.
constexpr std::int32_t BLEND_ALPHA = 1;
constexpr std::int32_t NO_EFFECTS = 0;

} // namespace

void B3DWriter::beginChunk(const char tag[4])
{
    bytes_.insert(bytes_.end(), tag, tag + 4);
    // The length is unknown until the chunk closes, so the offset of its size field is remembered
    // and a zero holds the place.
    openChunks_.push_back(bytes_.size());
    putInt(0);
}

void B3DWriter::endChunk()
{
    // The size leaves out the tag and itself but includes nested chunks. With a tag at offset 0
    // the size field is at 4, so one integer of payload ends at 12 and gives 12 - 4 - 4 = 4. A
    // chunk must be open here.
    const std::size_t sizeAt = openChunks_.back();
    openChunks_.pop_back();
    const std::size_t payload = bytes_.size() - sizeAt - 4;
    if (payload > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("B3DWriter: chunk too large");
    const auto size = static_cast<std::uint32_t>(payload);
    for (int i = 0; i < 4; ++i)
        bytes_[sizeAt + i] = static_cast<std::uint8_t>(size >> (8 * i));
}

void B3DWriter::putInt(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void B3DWriter::putFloat(float value)
{
    std::uint32_t bits;
    static_assert(sizeof bits == sizeof value, "B3D floats are 32-bit IEEE-754");
    std::memcpy(&bits, &value, sizeof bits);
    putInt(static_cast<std::int32_t>(bits));
}

void B3DWriter::putString(const std::string& text)
{
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
}

std::vector<std::uint8_t> B3DWriter::encode(const MeshBuilder& mesh, const std::string& nodeName)
{
    // Each part becomes a 16-bit indexed buffer holding the vertices it uses.
    if (mesh.vertices().size() > 65535)
        throw std::length_error("B3DWriter: too many vertices for one mesh");

    B3DWriter out;
    out.beginChunk("BB3D");
    out.putInt(1);

    out.beginChunk("BRUS");
    out.putInt(0);
    for (const MeshPart& part : mesh.parts()) {
        out.putString(part.name);
        out.putFloat(part.colour.r);
        out.putFloat(part.colour.g);
        out.putFloat(part.colour.b);
        out.putFloat(part.colour.a);
        // Any shininess would add white highlights.
        out.putFloat(0.0f);
        out.putInt(BLEND_ALPHA);
        out.putInt(NO_EFFECTS);
    }
    out.endChunk();

    out.beginChunk("NODE");
    out.putString(nodeName);
    // Position, scale, then the rotation quaternion with w first.
    for (float value : {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f})
        out.putFloat(value);

    out.beginChunk("MESH");
    out.putInt(NO_BRUSH);

    out.beginChunk("VRTS");
    out.putInt(VERTEX_HAS_NORMAL);
    out.putInt(0);
    out.putInt(0);
    for (const MeshBuilder::Vertex& vertex : mesh.vertices()) {
        for (float value : {vertex.position.x, vertex.position.y, vertex.position.z, vertex.normal.x, vertex.normal.y,
                            vertex.normal.z})
            out.putFloat(value);
    }
    out.endChunk();

    // Triangle lists refer to brushes by position, so this loop must walk the parts in the same
    // order as the brush loop above.
    std::int32_t brush = 0;
    for (const MeshPart& part : mesh.parts()) {
        out.beginChunk("TRIS");
        out.putInt(brush++);
        for (std::uint32_t index : part.indices)
            out.putInt(static_cast<std::int32_t>(index));
        out.endChunk();
    }

    out.endChunk(); // MESH
    out.endChunk(); // NODE
    out.endChunk(); // BB3D
    return out.bytes_;
}

} // namespace mediagen
