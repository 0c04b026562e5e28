#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace modules {

// Reads a B3D file the way the engine's loader does, without trusting it, and
// tells whether the loader can read it safely. The loader follows every length
// and index as it stands: a chunk running past its parent makes it loop or read
// out of bounds, a brush index out of range crashes it, a huge length makes it
// allocate without bound. What is accepted is the static, untextured mesh the
// program uses: BRUS and NODE chunks in BB3D, NODE and MESH in NODE, VRTS and
// TRIS in MESH; every count fits its chunk and every index is in range.
class B3DCheck {
public:
    // The loader's memory grows with the file; the program's meshes are far smaller.
    static constexpr std::size_t MAX_FILE_SIZE = 16u << 20;
    // The loader nests one call per NODE level.
    static constexpr int MAX_NODE_DEPTH = 32;
    // A mesh buffer numbers its vertices with 16 bits.
    static constexpr std::size_t MAX_VERTICES_PER_TRIS = 65536;
    // The loader grows a name one byte at a time, copying it each time.
    static constexpr std::size_t MAX_NAME_LENGTH = 255;
    // The engine finds each node's parent by comparing it with every other
    // node; the program's meshes hold one.
    static constexpr std::size_t MAX_NODES = 256;

    explicit B3DCheck(const std::vector<std::uint8_t>& bytes);

    // Empty when the loader can read the file; otherwise what is wrong with
    // it, in words for a message.
    const std::string& problem() const { return problemFound; }
    std::size_t triangleCount() const { return triangles; }

private:
    struct Chunk {
        std::string tag;
        std::size_t start;
        std::size_t end;
    };
    struct Damage {
        std::string what;
    };

    void checkFile();
    // The chunks that tile [from, parent.end), each lying inside it.
    std::vector<Chunk> childrenOf(const Chunk& parent, std::size_t from) const;
    void checkNode(const Chunk& node, int depth);
    void checkBrushes(const Chunk& brushes);
    void checkMesh(const Chunk& mesh);
    void checkVertices(const Chunk& vertices, std::size_t& meshVertices);
    void checkTriangles(const Chunk& triangles, std::size_t meshVertices);
    void checkBrushIndex(std::int32_t brush, const Chunk& user) const;

    std::int32_t intAt(std::size_t offset, const Chunk& within) const;
    float floatAt(std::size_t offset, const Chunk& within) const;
    void checkFinite(std::size_t offset, int count, const Chunk& within) const;
    void checkColour(std::size_t offset, int count, const Chunk& within) const;
    // The offset just past the name's terminating zero.
    std::size_t skipName(std::size_t offset, const Chunk& within) const;

    static std::string describe(const Chunk& chunk);
    static std::string printable(const std::string& tag);

    const std::vector<std::uint8_t>& bytes;
    std::string problemFound;
    std::size_t brushCount = 0;
    std::size_t nodeCount = 0;
    std::size_t triangles = 0;
    // Marks each vertex of the current MESH with the last TRIS chunk that
    // used it, so that no chunk has to clear a list of its own.
    std::vector<std::uint32_t> vertexLastUsedBy;
    std::uint32_t trianglesChunkNumber = 0;
};

} // namespace modules
