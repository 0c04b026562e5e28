#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediagen {

class MeshBuilder;

// Encodes a static mesh in the B3D format that the engine loads: one brush per
// part, one node with the identity transform, and one MESH whose vertices
// carry normals and whose parts become one TRIS chunk each. Brushes sit on
// the TRIS chunks, since only those set the buffers' vertex colours.
class B3DWriter {
public:
    static std::vector<std::uint8_t> encode(const MeshBuilder& mesh, const std::string& nodeName);

private:
    void beginChunk(const char tag[4]);
    void endChunk();
    void putInt(std::int32_t value);
    void putFloat(float value);
    void putString(const std::string& text);

    std::vector<std::uint8_t> bytes_;
    // Offsets of the size fields of the chunks still open.
    std::vector<std::size_t> openChunks_;
};

} // namespace mediagen
