#pragma once

#include <cstddef>
#include <cstdint>
#include <irrlicht.h>
#include <string>
#include <vector>

namespace modules {

// Checks media files before the engine reads them. Each file is read through
// the engine's file system, so the bytes checked are the ones its loader would
// get. A missing file is refused too, before the engine's loader adds a
// message of its own.
class MediaFileCheck {
public:
    explicit MediaFileCheck(irr::io::IFileSystem* fileSystem);

    // Empty when every file in the folder, at any depth, is a regular file;
    // otherwise one line naming one that is not. The engine would block on
    // opening a FIFO, or read a device for ever.
    static std::string irregularFileIn(const std::string& folder);

    // Each returns empty when the file may be read; otherwise one line naming
    // the file and what is wrong with it. Meshes and the layout are named as
    // the engine finds them in the media folder, the font by its path.
    std::string meshProblem(const irr::io::path& name, bool needsTriangles) const;
    std::string layoutProblem(const irr::io::path& name) const;
    // The font's textures too, each named by its path.
    std::string fontProblem(const irr::io::path& path) const;

    // Images are read whole; the program's are a few kilobytes.
    static constexpr std::size_t MAX_IMAGE_FILE_SIZE = 16u << 20;

private:
    std::string textureProblem(const irr::io::path& fontPath, const std::string& name) const;

    // False when the file cannot be opened. Reads at most one byte more than
    // `limit`, enough for a check to see that the file is too large.
    bool read(const irr::io::path& name, std::size_t limit, std::vector<std::uint8_t>& bytes) const;

    irr::io::IFileSystem* fileSystem;
};

} // namespace modules
