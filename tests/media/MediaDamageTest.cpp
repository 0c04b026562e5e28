/*
 * Starts the engine on deliberately damaged copies of the media folder and checks what it prints.
 * Each table row pairs a damage, which is a function made by a small factory or written in place,
 * with text the message must contain. The row runs on a fresh copy that is the working directory
 * while the engine starts, so the copy must be made and damaged first. Damage to the walls,
 * vehicle, layout or font must end start-up with one line, whereas a damaged ground must leave the
 * engine started with one warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "CaseGuard.h"
#include "support/B3DBytes.h"
#include "support/NullEngine.h"

namespace fs = std::filesystem;
using namespace b3d;
using irr::scene::ESNT_ANIMATED_MESH;
using modules::engine;

namespace {

// A copy of the media folder, as the working directory, for one damage.
class DamagedMedia {
public:
    // The process id keeps test processes that run side by side apart, but two objects in one
    // process would share the folder, so only one may exist at a time. A folder left over under
    // the same id is removed first.
    DamagedMedia()
        : previous(fs::current_path()),
          root(fs::temp_directory_path() / ("velmora-damaged-media-" + std::to_string(getpid())))
    {
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(fs::path(VELMORA_SOURCE_DIR) / "media", root / "media", fs::copy_options::recursive);
        fs::current_path(root);
    }
    ~DamagedMedia()
    {
        // Leaves the folder before deleting it, as it is the current directory until then.
        fs::current_path(previous);
        fs::remove_all(root);
    }

    Bytes bytes(const std::string& name) const { return readFile((root / "media" / name).string()); }
    void write(const std::string& name, const Bytes& bytes) const
    {
        writeFile((root / "media" / name).string(), bytes);
    }
    std::string text(const std::string& name) const
    {
        const Bytes content = bytes(name);
        return std::string(content.begin(), content.end());
    }
    void write(const std::string& name, const std::string& text) const { write(name, Bytes(text.begin(), text.end())); }

private:
    fs::path previous;
    fs::path root;
};

using Damage = std::function<void(const DamagedMedia&)>;

// The length must not exceed the file's size. The returned function keeps the name as a bare
// pointer, so the name must outlive it, as a string literal does.
Damage cutAt(const char* name, std::size_t length)
{
    return [=](const DamagedMedia& media) {
        const Bytes whole = media.bytes(name);
        media.write(name, Bytes(whole.begin(), whole.begin() + length));
    };
}

// Sets an int field at `offset` bytes into the first chunk with the tag.
Damage setField(const char* name, const char* tag, std::size_t offset, std::int32_t value)
{
    return [=](const DamagedMedia& media) {
        Bytes bytes = media.bytes(name);
        // A chunk is a 4-byte tag, a 4-byte length and then the payload, so offset 4 is the length
        // and, in a TRIS chunk, offset 8 is the brush index. The file must hold the tag, since
        // front() needs a match.
        putInt(bytes, chunksTagged(bytes, tag).front().start + offset, value);
        media.write(name, bytes);
    };
}

Damage lengthOneByteTooLarge(const char* name, const char* tag)
{
    return [=](const DamagedMedia& media) {
        Bytes bytes = media.bytes(name);
        // Takes the last chunk with the tag; its length then claims the byte after its payload as
        // well.
        const std::size_t field = chunksTagged(bytes, tag).back().start + 4;
        putInt(bytes, field, intAt(bytes, field) + 1);
        media.write(name, bytes);
    };
}

Damage renameBrushes(const char* name)
{
    return [=](const DamagedMedia& media) {
        Bytes bytes = media.bytes(name);
        // BRUS becomes BRUX while the length stays right, so the chunks after it can still be
        // found.
        bytes[chunksTagged(bytes, "BRUS").front().start + 3] = 'X';
        media.write(name, bytes);
    };
}

// The first node's name replaced by `length` letters.
Damage longNodeName(const char* name, std::size_t length)
{
    return [=](const DamagedMedia& media) {
        const Bytes bytes = media.bytes(name);
        const ChunkAt node = chunksTagged(bytes, "NODE").front();
        std::size_t nameEnd = node.payload();
        while (bytes[nameEnd] != 0)
            ++nameEnd;
        Bytes longer(bytes.begin(), bytes.begin() + node.payload());
        longer.insert(longer.end(), length, 'n');
        longer.insert(longer.end(), bytes.begin() + nameEnd, bytes.end());
        // If the old name has 5 letters, a new one of 4 MiB adds 4194304 - 5 = 4194299 bytes; the
        // zero that ends the name is kept. Both length fields lie before the name, so their
        // offsets still hold in the longer file.
        const std::size_t grown = length - (nameEnd - node.payload());
        // Every chunk that holds the node grows with it: the BB3D and the node itself.
        for (const std::size_t field : {std::size_t(4), node.start + 4})
            putInt(longer, field, intAt(longer, field) + static_cast<std::int32_t>(grown));
        media.write(name, longer);
    };
}

// `count` empty nodes added at the end of the file.
Damage extraNodes(const char* name, std::size_t count)
{
    return [=](const DamagedMedia& media) {
        Bytes bytes = media.bytes(name);
        // Position 0, scale 1 and the identity rotation, with w first. The b3d:: is needed because
        // the parameter called name hides the function.
        const Bytes empty = chunk("NODE", b3d::name("n") + floats({0, 0, 0, 1, 1, 1, 1, 0, 0, 0}));
        for (std::size_t i = 0; i < count; ++i)
            bytes.insert(bytes.end(), empty.begin(), empty.end());
        // The length at offset 4 leaves out the first 8 bytes, the file's tag and the length
        // itself. Without the new value, the added nodes would lie outside the outer chunk.
        putInt(bytes, 4, static_cast<std::int32_t>(bytes.size() - 8));
        media.write(name, bytes);
    };
}

// Computes the CRC-32 that PNG uses, up to but not including `to`. For each bit, 0 - (crc & 1) is
// all ones when the low bit is set and zero otherwise, so the polynomial is mixed in only when it
// is set.
std::uint32_t crc32(const Bytes& bytes, std::size_t from, std::size_t to)
{
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers highest byte first: 4097, which is 0x1001, becomes 00 00 10 01.
void putBigEndian(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// The image's header says `width` x `height`, with a sound checksum.
Damage imageSize(const char* name, std::uint32_t width, std::uint32_t height)
{
    return [=](const DamagedMedia& media) {
        Bytes bytes = media.bytes(name);
        // The signature, then IHDR: length, tag, width, height, 5 bytes, checksum.
        constexpr std::size_t tag = 12, widthAt = 16, checksum = 29;
        putBigEndian(bytes, widthAt, width);
        putBigEndian(bytes, widthAt + 4, height);
        // Has to come after both sizes, since the checksum covers offsets 12 to 28, from the tag
        // to the last header byte. As it matches, a refusal cannot come from the header's
        // checksum.
        putBigEndian(bytes, checksum, crc32(bytes, tag, checksum));
        media.write(name, bytes);
    };
}

Damage replaceInLayout(const std::string& from, const std::string& to)
{
    return [=](const DamagedMedia& media) {
        std::string layout = media.text("gui.xml");
        const std::size_t at = layout.find(from);
        // Reports a layout whose wording has changed, which would otherwise stay undamaged. A
        // failure here leaves only this function, not the test that called it. Only the first
        // match is replaced.
        ASSERT_NE(at, std::string::npos) << from;
        media.write("gui.xml", layout.replace(at, from.size(), to));
    };
}

std::string nestedElements(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<element type=\"window\">";
    for (int i = 0; i < depth; ++i)
        text += "</element>";
    return text;
}

struct DamageCase {
    const char* what;
    Damage damage;
    // The file the one line must name.
    const char* file;
};

// Counts direct children of the scene's root only, and needs a started engine, as it reads the
// global one.
int countArenaNodes()
{
    int count = 0;
    for (irr::scene::ISceneNode* child : engine.sceneManager->getRootSceneNode()->getChildren())
        count += child->getType() == ESNT_ANIMATED_MESH;
    return count;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline gives no extra line, but a blank line in the output counts, so it fails the
    // tests that ask for exactly one.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// Each of these hung, crashed or aborted the program before its media were
// checked; now each ends start-up with one line naming the file.
TEST(DamagedMedia, EndsStartUpWithOneLineNamingTheFile)
{
    const std::string comboItems = "<int name=\"ItemCount\" value=\"2\" />";
    const DamageCase cases[] = {
        {"walls cut at 5,262 bytes", cutAt("walls.b3d", 5262), "media/walls.b3d"},
        {"a walls chunk length one byte too large", lengthOneByteTooLarge("walls.b3d", "TRIS"), "media/walls.b3d"},
        {"a vehicle brush index of 0x7fffffff", setField("vehicle.b3d", "TRIS", 8, 0x7fffffff), "media/vehicle.b3d"},
        {"a renamed BRUS tag in the walls", renameBrushes("walls.b3d"), "media/walls.b3d"},
        {"a renamed BRUS tag in the vehicle", renameBrushes("vehicle.b3d"), "media/vehicle.b3d"},
        {"a vertex chunk length of 0x7fffffff", setField("vehicle.b3d", "VRTS", 4, 0x7fffffff), "media/vehicle.b3d"},
        {"a triangle chunk length of 0x7fffffff", setField("walls.b3d", "TRIS", 4, 0x7fffffff), "media/walls.b3d"},
        {"walls without triangles",
         [](const DamagedMedia& media) { media.write("walls.b3d", without(media.bytes("walls.b3d"), "TRIS")); },
         "the mesh media/walls.b3d holds no triangles"},
        // The engine reads names and finds nodes' parents in quadratic time:
        // hours of start-up for these.
        {"a vehicle node name of 4 MiB", longNodeName("vehicle.b3d", 4u << 20), "media/vehicle.b3d"},
        {"300,000 nodes in the walls", extraNodes("walls.b3d", 300000), "media/walls.b3d"},
        {"the layout cut at 37,622 bytes", cutAt("gui.xml", 37622), "media/gui.xml"},
        {"an ItemCount of -5", replaceInLayout(comboItems, "<int name=\"ItemCount\" value=\"-5\" />"), "media/gui.xml"},
        {"an ItemCount of 2147483647", replaceInLayout(comboItems, "<int name=\"ItemCount\" value=\"2147483647\" />"),
         "media/gui.xml"},
        {"20,000 nested elements", replaceInLayout("</irr_gui>", nestedElements(20000) + "</irr_gui>"),
         "media/gui.xml"},
        {"the font cut short", cutAt("font1/font.xml", 1000), "media/font1/font.xml"},
        // The engine's image loader aborted the program on this one.
        {"a font texture of 65536x16384", imageSize("font1/font.png", 65536, 16384), "media/font1/font.png"},
        {"a font texture of 4097x16", imageSize("font1/font.png", 4097, 16), "media/font1/font.png"},
        {"the font texture cut short", cutAt("font1/font.png", 588), "media/font1/font.png"},
        {"a font texture that is text",
         [](const DamagedMedia& media) { media.write("font1/font.png", "not an image"); }, "media/font1/font.png"},
        {"a font texture with a broken checksum",
         [](const DamagedMedia& media) {
             Bytes bytes = media.bytes("font1/font.png");
             // XOR with 0xff changes the byte whatever its value, 0x3c to 0xc3 for example, and
             // keeps the file's length.
             bytes[bytes.size() / 2] ^= 0xff;
             media.write("font1/font.png", bytes);
         },
         "media/font1/font.png"},
        // The engine would block on opening these for ever.
        {"the walls a FIFO",
         [](const DamagedMedia&) {
             // The relative path leads into the copy because that is the working directory. The
             // file has to go first, as mkfifo fails on a name that exists.
             fs::remove("media/walls.b3d");
             ASSERT_EQ(mkfifo("media/walls.b3d", 0600), 0);
         },
         "media/walls.b3d"},
        {"the layout a FIFO",
         [](const DamagedMedia&) {
             fs::remove("media/gui.xml");
             ASSERT_EQ(mkfifo("media/gui.xml", 0600), 0);
         },
         "media/gui.xml"},
        {"the font texture missing", [](const DamagedMedia&) { fs::remove(fs::path("media/font1/font.png")); },
         "media/font1/font.png"},
    };
    CaseGuard guard(std::chrono::seconds(60));
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy each round keeps damages from adding up. Declared before the engine, it also
        // outlives it.
        DamagedMedia media;
        c.damage(media);
        guard.begin(c.what);
        testing::internal::CaptureStderr();
        {
            // The block destroys the engine before the output is read, so lines written while it
            // shuts down count too.
            NullEngine env(true);
            EXPECT_FALSE(env.started);
        }
        const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());
        guard.end();
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].rfind("velmora: ", 0), 0u) << lines[0];
        // The expected text can be more than a path: for the walls without triangles it is a
        // longer part of the message.
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
    }
}

TEST(DamagedMedia, ADamagedGroundIsLeftOutWithOneWarningLikeAMissingOne)
{
    const DamageCase cases[] = {
        {"a renamed BRUS tag in the ground", renameBrushes("ground.b3d"), "media/ground.b3d"},
        {"the ground cut short", cutAt("ground.b3d", 3000), "media/ground.b3d"},
        {"a ground chunk length one byte too large", lengthOneByteTooLarge("ground.b3d", "TRIS"), "media/ground.b3d"},
    };
    CaseGuard guard(std::chrono::seconds(60));
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        DamagedMedia media;
        c.damage(media);
        guard.begin(c.what);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Stays alive after the output is read, since the arena nodes are counted in its scene.
        NullEngine env;
        const std::string errors = testing::internal::GetCapturedStderr();
        // Joins both streams, so the single line allowed may come from either of them.
        const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStdout() + errors);
        guard.end();
        ASSERT_TRUE(env.started) << errors;
        EXPECT_EQ(countArenaNodes(), 1) << "the walls, without the ground";
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(c.file), std::string::npos) << lines[0];
    }
}
