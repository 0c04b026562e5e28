/*
 * Reads, edits and builds chunks: a four-letter tag, a 32-bit length that leaves out these eight
 * bytes, then the chunk's own fields and any nested chunks. chunksOf and without walk a file
 * through the same helpers in detail, recursing from the chunk at offset 0, one listing offsets
 * and the other copying. The builders work the other way, joining fields with + into a payload
 * that chunk wraps. The walks take the lengths as they stand, so they need a well-formed file.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/FileBytes.h"

// B3D files as bytes, for tests that damage the media or build small meshes:
// the chunks of a well-formed file, its little-endian fields, and chunks put
// together from their parts.
namespace b3d {

using filebytes::Bytes;
using filebytes::readFile;
using filebytes::writeFile;

// Puts the bytes together lowest first, whatever the machine's own order: 01 02 00 00 gives 513.
// at() throws std::out_of_range when the four bytes run past the end.
inline std::int32_t intAt(const Bytes& bytes, std::size_t offset)
{
    const std::uint32_t value = std::uint32_t(bytes.at(offset)) | std::uint32_t(bytes.at(offset + 1)) << 8 |
                                std::uint32_t(bytes.at(offset + 2)) << 16 | std::uint32_t(bytes.at(offset + 3)) << 24;
    std::int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

// Overwrites four bytes already there; it does not grow the vector, so callers make room first.
inline void putInt(Bytes& bytes, std::size_t offset, std::int32_t value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(bits >> (8 * i));
}

struct ChunkAt {
    std::string tag;
    std::size_t start;
    std::size_t end;
    // Where the chunk's own fields end and its nested chunks begin.
    std::size_t children;

    std::size_t payload() const { return start + 8; }
};

namespace detail {

// Where nested chunks begin depends on the tag. A NODE has a zero-terminated name and ten
// four-byte fields before them: with the payload at 20 and the name "a", they begin at 21 + 1 + 40
// = 62. For a tag not listed the result is end, which the walks take as no nested chunks.
inline std::size_t childrenStart(const Bytes& bytes, const std::string& tag, std::size_t payload, std::size_t end)
{
    if (tag == "BB3D" || tag == "MESH")
        return payload + 4;
    if (tag == "NODE") {
        std::size_t nameEnd = payload;
        while (bytes.at(nameEnd) != 0)
            ++nameEnd;
        return nameEnd + 1 + 10 * 4;
    }
    return end;
}

inline std::string tagAt(const Bytes& bytes, std::size_t start)
{
    return std::string(reinterpret_cast<const char*>(&bytes.at(start)), 4);
}

inline std::size_t endOf(const Bytes& bytes, std::size_t start)
{
    return start + 8 + static_cast<std::uint32_t>(intAt(bytes, start + 4));
}

inline void collect(const Bytes& bytes, std::size_t start, std::vector<ChunkAt>& chunks)
{
    const std::string tag = tagAt(bytes, start);
    const std::size_t end = endOf(bytes, start);
    const std::size_t children = childrenStart(bytes, tag, start + 8, end);
    chunks.push_back({tag, start, end, children});
    for (std::size_t child = children; child < end; child = endOf(bytes, child))
        collect(bytes, child, chunks);
}

// Copies the chunk at start and, in turn, its nested chunks except those tagged left, which go
// with all they contain. The outermost chunk is copied whatever its tag.
inline void copyWithout(const Bytes& bytes, std::size_t start, const std::string& left, Bytes& out)
{
    const std::size_t end = endOf(bytes, start);
    const std::size_t children = childrenStart(bytes, tagAt(bytes, start), start + 8, end);
    const std::size_t sizeField = out.size() + 4;
    out.insert(out.end(), bytes.begin() + start, bytes.begin() + children);
    for (std::size_t child = children; child < end; child = endOf(bytes, child)) {
        if (tagAt(bytes, child) != left)
            copyWithout(bytes, child, left, out);
    }
    // The old length was copied with the header; the new one is known only now that the nested
    // chunks are written. A size field at 16 with out ending at 40 gives 40 - 16 - 4 = 20.
    putInt(out, sizeField, static_cast<std::int32_t>(out.size() - sizeField - 4));
}

} // namespace detail

// The chunks of a well-formed file made of the chunks the program's meshes
// use, in file order, the BB3D chunk first.
inline std::vector<ChunkAt> chunksOf(const Bytes& bytes)
{
    std::vector<ChunkAt> chunks;
    detail::collect(bytes, 0, chunks);
    return chunks;
}

inline std::vector<ChunkAt> chunksTagged(const Bytes& bytes, const std::string& tag)
{
    std::vector<ChunkAt> tagged;
    for (const ChunkAt& chunk : chunksOf(bytes)) {
        if (chunk.tag == tag)
            tagged.push_back(chunk);
    }
    return tagged;
}

// The file without its chunks of one tag, the lengths around them shortened.
inline Bytes without(const Bytes& bytes, const std::string& tag)
{
    Bytes out;
    detail::copyWithout(bytes, 0, tag, out);
    return out;
}

// Bytes is a std::vector, so code outside this namespace needs a using to find this operator.
inline Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline Bytes ints(std::initializer_list<std::int32_t> values)
{
    Bytes out(values.size() * 4);
    std::size_t offset = 0;
    for (std::int32_t value : values) {
        putInt(out, offset, value);
        offset += 4;
    }
    return out;
}

inline Bytes floats(std::initializer_list<float> values)
{
    Bytes out(values.size() * 4);
    std::size_t offset = 0;
    for (float value : values) {
        std::int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        putInt(out, offset, bits);
        offset += 4;
    }
    return out;
}

// A name with its terminating zero.
inline Bytes name(const std::string& text)
{
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// The length counts the payload alone, so nested chunks are built from the inside out.
inline Bytes chunk(const char tag[4], const Bytes& payload)
{
    return Bytes(tag, tag + 4) + ints({static_cast<std::int32_t>(payload.size())}) + payload;
}

} // namespace b3d
