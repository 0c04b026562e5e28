/*
 * Checks media files and words the problem for the user, naming the file. Each check reads the
 * file through the engine's file system into memory and hands the bytes to the checker for its
 * format. An empty string means no problem was found, which is also the answer when the file
 * cannot be opened.
 */
#include "app/MediaFileCheck.h"

#include <algorithm>

#include "app/B3DCheck.h"
#include "app/FontFileCheck.h"
#include "app/GuiLayoutCheck.h"

using namespace irr;

namespace modules {

namespace {

std::string inMediaFolder(const io::path& name)
{
    return std::string("media/") + name.c_str();
}

} // namespace

MediaFileCheck::MediaFileCheck(io::IFileSystem* fileSystem) : fileSystem(fileSystem)
{
}

std::string MediaFileCheck::meshProblem(const io::path& name, bool needsTriangles) const
{
    std::vector<std::uint8_t> bytes;
    if (!read(name, B3DCheck::MAX_FILE_SIZE, bytes))
        return "";
    const B3DCheck check(bytes);
    if (!check.problem().empty())
        return "cannot load the mesh " + inMediaFolder(name) + ": " + check.problem();
    // The triangle count is asked for only after the check has found no problem.
    if (needsTriangles && check.triangleCount() == 0)
        return "the mesh " + inMediaFolder(name) + " holds no triangles";
    return "";
}

std::string MediaFileCheck::layoutProblem(const io::path& name) const
{
    std::vector<std::uint8_t> bytes;
    if (!read(name, XmlCheck::MAX_FILE_SIZE, bytes))
        return "";
    const std::string problem = GuiLayoutCheck().check(bytes);
    return problem.empty() ? "" : "cannot load the panel layout " + inMediaFolder(name) + ": " + problem;
}

std::string MediaFileCheck::fontProblem(const io::path& path) const
{
    std::vector<std::uint8_t> bytes;
    if (!read(path, XmlCheck::MAX_FILE_SIZE, bytes))
        return "";
    const std::string problem = FontFileCheck().check(bytes);
    return problem.empty() ? "" : std::string("cannot load the font ") + path.c_str() + ": " + problem;
}

bool MediaFileCheck::read(const io::path& name, std::size_t limit, std::vector<std::uint8_t>& bytes) const
{
    io::IReadFile* file = fileSystem->createAndOpenFile(name);
    if (!file)
        return false;
    const long size = file->getSize();
    // One byte more than the limit is enough to show that a file is too large, without loading all
    // of it. A negative size counts as an empty file.
    bytes.resize(size < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(size), limit + 1));
    const s32 got = bytes.empty() ? 0 : file->read(bytes.data(), static_cast<u32>(bytes.size()));
    // A short read leaves only the bytes that arrived.
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    file->drop();
    return true;
}

} // namespace modules
