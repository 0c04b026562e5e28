/*
 * Loads media files into memory through the engine's file system and hands the bytes to the check
 * for their format, turning what it finds into one line that names the file. Meshes, layouts and
 * fonts each follow the same path: read(), then the format's check, then the message. A font goes
 * one step further, since the textures it names are known only after its own check has passed.
 */
#include "media/MediaFileCheck.h"

#include <algorithm>
#include <filesystem>

#include "media/B3DCheck.h"
#include "media/FontFileCheck.h"
#include "media/GuiLayoutCheck.h"
#include "media/PngCheck.h"

using namespace irr;

namespace modules {

namespace {

// For messages only; the files themselves are opened by their bare name.
std::string inMediaFolder(const io::path& name)
{
    return std::string("media/") + name.c_str();
}

} // namespace

// Keeps the pointer without taking a reference, so the file system must outlive this object.
MediaFileCheck::MediaFileCheck(io::IFileSystem* fileSystem) : fileSystem(fileSystem) {}

std::string MediaFileCheck::irregularFileIn(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // A link counts as what it leads to; one that leads nowhere is a missing file.
        const fs::file_status status = fs::status(entry->path(), error);
        // A failed lookup concerns this entry alone and must not count as an error of the walk.
        error.clear();
        if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status))
            return "the media file " + entry->path().generic_string() + " is not a regular file (a pipe or a device?)";
    }
    return "";
}

std::string MediaFileCheck::meshProblem(const io::path& name, bool needsTriangles) const
{
    std::vector<std::uint8_t> bytes;
    if (!read(name, B3DCheck::MAX_FILE_SIZE, bytes))
        return "cannot load the mesh " + inMediaFolder(name) + ": the file is missing";
    // The check keeps a reference to `bytes`, so the buffer has to be declared before it and stay
    // unchanged while it is in use.
    const B3DCheck check(bytes);
    if (!check.problem().empty())
        return "cannot load the mesh " + inMediaFolder(name) + ": " + check.problem();
    if (needsTriangles && check.triangleCount() == 0)
        return "the mesh " + inMediaFolder(name) + " holds no triangles";
    return "";
}

std::string MediaFileCheck::layoutProblem(const io::path& name) const
{
    std::vector<std::uint8_t> bytes;
    if (!read(name, XmlCheck::MAX_FILE_SIZE, bytes))
        return "cannot load the panel layout " + inMediaFolder(name) + ": the file is missing";
    const std::string problem = GuiLayoutCheck().check(bytes);
    return problem.empty() ? "" : "cannot load the panel layout " + inMediaFolder(name) + ": " + problem;
}

std::string MediaFileCheck::fontProblem(const io::path& path) const
{
    std::vector<std::uint8_t> bytes;
    if (!read(path, XmlCheck::MAX_FILE_SIZE, bytes))
        return std::string("cannot load the font ") + path.c_str() + ": the file is missing";
    FontFileCheck font;
    const std::string problem = font.check(bytes);
    if (!problem.empty())
        return std::string("cannot load the font ") + path.c_str() + ": " + problem;
    // Stops at the first texture with a fault, so the caller gets a single line.
    for (const std::string& texture : font.textureFiles()) {
        const std::string textureFault = textureProblem(path, texture);
        if (!textureFault.empty())
            return textureFault;
    }
    return "";
}

std::string MediaFileCheck::textureProblem(const io::path& fontPath, const std::string& name) const
{
    // The engine looks for a font's textures from the font's folder.
    const io::path fontFolder = fileSystem->getFileDir(fontPath);
    const std::string shownName = std::string(fontFolder.c_str()) + "/" + name;
    // A relative texture name is resolved from the working directory, so that is switched for the
    // one read. It is put back before any return, or later relative paths would start from the
    // font's folder.
    const io::path workingDirectory = fileSystem->getWorkingDirectory();
    fileSystem->changeWorkingDirectoryTo(fontFolder);
    std::vector<std::uint8_t> bytes;
    const bool found = read(name.c_str(), MAX_IMAGE_FILE_SIZE, bytes);
    fileSystem->changeWorkingDirectoryTo(workingDirectory);
    if (!found)
        return "cannot load the font texture " + shownName + ": the file is missing";
    // Must come before decoding: a 20 MiB file arrives cut to 16 MiB and one byte, and the cut
    // would otherwise be reported as damage.
    if (bytes.size() > MAX_IMAGE_FILE_SIZE)
        return "cannot load the font texture " + shownName + ": it is larger than " +
               std::to_string(MAX_IMAGE_FILE_SIZE >> 20) + " MiB";
    const PngCheck check(bytes);
    return check.problem().empty() ? "" : "cannot load the font texture " + shownName + ": " + check.problem();
}

bool MediaFileCheck::read(const io::path& name, std::size_t limit, std::vector<std::uint8_t>& bytes) const
{
    io::IReadFile* file = fileSystem->createAndOpenFile(name);
    if (!file)
        return false;
    const long size = file->getSize();
    // An unknown size, reported as negative, gives an empty buffer. A file that opens but yields
    // no bytes still returns true, leaving the format's check to refuse it.
    bytes.resize(size < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(size), limit + 1));
    const s32 got = bytes.empty() ? 0 : file->read(bytes.data(), static_cast<u32>(bytes.size()));
    // A short read shrinks the buffer, so no check sees bytes that were not in the file.
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    file->drop();
    return true;
}

} // namespace modules
