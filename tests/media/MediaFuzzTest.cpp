/*
 * Feeds damaged copies of the meshes, the GUI layout and a font to the file checks and to the
 * Irrlicht engine. A Mutator holds one intact file and yields one damage per case; the matching
 * check sees the bytes first, and only bytes it accepts go on to the engine. The fixture sorts
 * each case into refused, loaded or failed, and reports the failures in TearDown. The seeds are
 * fixed, so a case number names the same damage in each run of the same build, and one more random
 * draw changes the cases after it.
 */
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "CaseGuard.h"
#include "media/B3DCheck.h"
#include "media/FontFileCheck.h"
#include "media/GuiLayoutCheck.h"
#include "support/B3DBytes.h"

namespace fs = std::filesystem;
using namespace b3d;
using namespace irr;

// Damages each media file a few thousand ways, as truncation, wrong lengths,
// renamed tags, indices out of range and random bytes would, and requires for
// each damage that the check refuses the file or the engine loads it cleanly.
namespace {

constexpr int CASES_PER_FILE = 2000;
// Far above what one load takes, even under the sanitizers.
constexpr std::chrono::seconds CASE_BOUND(20);

// The bytes are a full copy of the damaged file, and the description becomes part of the label
// that names the case in a failure.
struct Mutation {
    Bytes bytes;
    std::string description;
};

// Damages start from the constant original, so they do not pile up from case to case, and offsets
// measured once in the original stay valid for the whole test.
class Mutator {
public:
    Mutator(Bytes original, unsigned seed) : original(std::move(original)), random(seed) {}

    // Gives 0 to limit - 1, so the limit must be at least 1: with 0 the distribution would get the
    // invalid range 0 to -1.
    int below(int limit) { return std::uniform_int_distribution<int>(0, limit - 1)(random); }
    std::int32_t anyInt() { return static_cast<std::int32_t>(random()); }
    template <typename T>
    const T& pick(const std::vector<T>& from)
    {
        // Returns a reference into `from`, which must not be empty. When `from` is a temporary,
        // the result may be used only within the same full expression.
        return from[below(static_cast<int>(from.size()))];
    }

    Mutation truncated()
    {
        // The length is below the full size, so at least one byte is lost, and a length of 0 gives
        // an empty file.
        const int length = below(static_cast<int>(original.size()));
        return {Bytes(original.begin(), original.begin() + length), "cut at " + std::to_string(length) + " bytes"};
    }

    Mutation randomBytes()
    {
        Mutation mutation{original, "random bytes at"};
        // One to eight bytes are overwritten. An offset can come up twice and a new byte can equal
        // the old one, so a case may change fewer bytes than it lists, or none.
        for (int count = 1 + below(8); count > 0; --count) {
            const int offset = below(static_cast<int>(original.size()));
            mutation.bytes[offset] = static_cast<std::uint8_t>(random());
            mutation.description += " " + std::to_string(offset);
        }
        return mutation;
    }

    Mutation intAt(std::size_t offset, std::int32_t value, const std::string& what)
    {
        Mutation mutation{original, what + " at byte " + std::to_string(offset) + " set to " + std::to_string(value)};
        putInt(mutation.bytes, offset, value);
        return mutation;
    }

    const Bytes original;
    std::mt19937 random;
};

// Values around every limit a count, length or index has.
std::vector<std::int32_t> around(std::int32_t value, std::int32_t count)
{
    // Adds in 64 bits because INT_MAX + 1 would overflow a 32-bit int; the cast back then wraps it
    // to INT_MIN, which is one more extreme to try.
    auto shifted = [value](int by) { return static_cast<std::int32_t>(std::int64_t(value) + by); };
    return {shifted(1), shifted(-1), shifted(4), shifted(-4), shifted(8), shifted(-8), 0,         -1,
            -2,         count,       count - 1,  count + 1,   INT_MAX,    INT_MIN,     0x7ffffff0};
}

// The chunks must come from chunksOf the mutator's original, since their offsets are used on it
// unchecked. Seven kinds of damage have a case, and the eighth draw falls to the default.
Mutation mutateMesh(Mutator& m, const std::vector<ChunkAt>& chunks)
{
    static const std::vector<std::string> TAGS = {"BB3D", "TEXS", "BRUS", "NODE", "MESH", "VRTS",
                                                  "TRIS", "ANIM", "KEYS", "BONE", "BRUX", std::string(4, '\0')};
    const ChunkAt& chunk = m.pick(chunks);
    // Qualified, because this intAt reads a number from bytes while the Mutator's member of the
    // same name writes one into a copy. The length stands right after the four-byte tag.
    const std::int32_t length = b3d::intAt(m.original, chunk.start + 4);
    switch (m.below(8)) {
    case 0: return m.truncated();
    // For a length of 100 and a random count of 37, the candidates include 99, 101, 104, 36, 37,
    // 38, 0 and -1. The vector is a temporary, but intAt takes the number by value before it is
    // gone.
    case 1: return m.intAt(chunk.start + 4, m.pick(around(length, m.below(1000))), chunk.tag + " length");
    case 2: {
        Mutation mutation{m.original, chunk.tag + " at byte " + std::to_string(chunk.start) + " renamed"};
        const std::string& tag = m.pick(TAGS);
        // Copies exactly four characters, so each entry of TAGS must have four. The draw may hit
        // the chunk's own tag and leave the file as it was.
        std::copy(tag.begin(), tag.begin() + 4, mutation.bytes.begin() + chunk.start);
        return mutation;
    }
    case 3: {
        // A field of the chunk's own: a brush, a count, a flag or a vertex index.
        const std::size_t fields = (std::min(chunk.children, chunk.end) - chunk.payload()) / 4;
        // A chunk with less than four bytes of its own before its first child has no field to
        // pick, and below must not be called with 0.
        if (fields == 0)
            return m.randomBytes();
        const std::size_t offset = chunk.payload() + 4 * std::size_t(m.below(static_cast<int>(fields)));
        const std::int32_t value = b3d::intAt(m.original, offset);
        return m.intAt(offset, m.pick(around(value, m.below(600))), chunk.tag + " field");
    }
    case 4: {
        // A number that stays in range, so that the engine gets to load odd geometry.
        const std::size_t fields = (chunk.end - chunk.payload()) / 4;
        // Here the range runs to the chunk's end, so the number may also land in a nested chunk,
        // even on its tag or length.
        if (fields == 0)
            return m.randomBytes();
        const std::size_t offset = chunk.payload() + 4 * std::size_t(m.below(static_cast<int>(fields)));
        const float values[] = {0.0f, -1.0f, 1e30f, -1e-30f, 0.5f, NAN, INFINITY, 3.0f};
        std::int32_t bits;
        // Carries the float's bit pattern over unchanged, as intAt writes integers: 0.5f goes in
        // as 0x3F000000. A cast would turn it into 0.
        std::memcpy(&bits, &values[m.below(8)], sizeof bits);
        return m.intAt(offset, bits, chunk.tag + " number");
    }
    case 5: {
        Mutation mutation{without(m.original, chunk.tag), "without its " + chunk.tag + " chunks"};
        return mutation;
    }
    case 6: {
        // The chunk's bytes copied once more after themselves, its parents unchanged.
        Mutation mutation{m.original, chunk.tag + " at byte " + std::to_string(chunk.start) + " repeated"};
        // Copies from the original because insert must not be given iterators into the vector it
        // grows. Enclosing chunks keep their old lengths, so their last bytes, as many as were
        // inserted, now lie beyond their stated end.
        mutation.bytes.insert(mutation.bytes.begin() + chunk.end, m.original.begin() + chunk.start,
                              m.original.begin() + chunk.end);
        return mutation;
    }
    default: return m.randomBytes();
    }
}

// Where each quoted value starts, grouped by what it sets: the entry's name
// for the layout's name="..." value="..." pairs, otherwise the attribute's.
std::vector<std::vector<std::size_t>> valuesByName(const std::string& text)
{
    // The map is ordered by key, so the groups come out in the same order each time and a seed
    // picks the same values again.
    std::map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t at = text.find("=\""); at != std::string::npos; at = text.find("=\"", at + 1)) {
        std::size_t keyStart = at;
        while (keyStart > 0 && std::isalnum(static_cast<unsigned char>(text[keyStart - 1])))
            --keyStart;
        std::string key = text.substr(keyStart, at - keyStart);
        // The name counts only if it starts after the last '<', that is, within the same tag. In
        // <int name="Id" value="7"/> the offset of Id goes to the group "name" and that of 7 to
        // the group "Id". A value written before its name stays in the group "value".
        const std::size_t name = text.rfind("name=\"", at);
        if (key == "value" && name != std::string::npos && name > text.rfind('<', at))
            key = text.substr(name + 6, text.find('"', name + 6) - name - 6);
        // Skips the equals sign and the opening quote, so the offset is that of the value's first
        // character, or of the closing quote if the value is empty.
        groups[key].push_back(at + 2);
    }
    std::vector<std::vector<std::size_t>> values;
    for (const auto& group : groups)
        values.push_back(group.second);
    return values;
}

// `values` is valuesByName of the original text.
Mutation mutateXml(Mutator& m, const std::vector<std::vector<std::size_t>>& values)
{
    // Among these are both ends of the 32-bit range, a number beyond it, an empty value, text
    // where a number is due, lists of two and four numbers, and a character reference that XML
    // decodes to a newline.
    static const std::vector<std::string> VALUES = {"-5",   "2147483647", "-1",   "0",          "99999999999",
                                                    "",     "abc",        "1, 2", "0, 0, 0, 0", "-2147483648",
                                                    "1001", "15",         "&#10;"};
    static const std::vector<std::string> NAMES = {"element",      "attributes", "int",  "texture",
                                                   "stringwarray", "irr_gui",    "rect", "font",
                                                   "Texture",      "c",          "!--",  "?x"};
    static const std::vector<std::string> TEXTS = {"<",     ">",
                                                   "/",     "\"",
                                                   "'",     "=",
                                                   "&",     "<!--",
                                                   "-->",   "<![CDATA[",
                                                   "<?x",   "</",
                                                   "\n",    std::string(1, '\0'),
                                                   "&amp;", "<element type=\"window\">"};
    const std::string text(m.original.begin(), m.original.end());
    // Works on a fresh copy of the text. A length of 0 makes it an insertion, and an empty `by`
    // makes it a deletion.
    auto replaced = [&](std::size_t at, std::size_t length, const std::string& by, const std::string& what) {
        std::string changed = text;
        changed.replace(at, length, by);
        return Mutation{Bytes(changed.begin(), changed.end()), what + " at " + std::to_string(at)};
    };
    // Gives npos if the text does not occur, which callers must test before using it as an offset.
    auto someOccurrence = [&](const std::string& of) {
        std::vector<std::size_t> found;
        for (std::size_t at = text.find(of); at != std::string::npos; at = text.find(of, at + 1))
            found.push_back(at);
        return found.empty() ? std::string::npos : m.pick(found);
    };
    switch (m.below(8)) {
    case 0: return m.truncated();
    case 1:
    case 7: {
        // A value of a setting picked by its name, so that rare settings such
        // as a combo box's item count get their share.
        const std::size_t at = m.pick(m.pick(values));
        const std::string& value = m.pick(VALUES);
        // Replaces up to the closing quote, so the quotes stay and only the value changes. With
        // two of the eight draws, about 500 of 2000 cases damage a value.
        return replaced(at, text.find('"', at) - at, value, "value \"" + value + "\"");
    }
    case 2: {
        std::size_t at = someOccurrence("<");
        if (at == std::string::npos)
            return m.randomBytes();
        ++at;
        if (text[at] == '/')
            ++at;
        std::size_t end = at;
        // Only one tag is renamed, so an opening tag no longer matches its closing one. After "<?"
        // or "<!" no letter or digit follows directly, the range is empty, and the name is
        // inserted there instead.
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string& name = m.pick(NAMES);
        return replaced(at, end - at, name, "name " + name);
    }
    case 3: {
        const std::size_t at = static_cast<std::size_t>(m.below(static_cast<int>(text.size())));
        const std::string& inserted = m.pick(TEXTS);
        return replaced(at, 0, inserted, "inserted " + std::to_string(inserted.size()) + " characters");
    }
    case 4: {
        // A whole line dropped or doubled.
        const std::size_t start = text.rfind('\n', static_cast<std::size_t>(m.below(static_cast<int>(text.size()))));
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        const std::size_t end = text.find('\n', from);
        // The line includes its newline, so dropping or doubling it keeps the others whole. In
        // "a\nb\n", position 1 is a newline and picks "b\n"; position 3 is the last newline and
        // picks an empty line, which changes nothing.
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from + 1);
        return m.below(2) ? replaced(from, line.size(), "", "line dropped") : replaced(from, 0, line, "line doubled");
    }
    case 5: {
        std::string deep;
        const int depth = 1 + m.below(24);
        for (int i = 0; i < depth; ++i)
            deep += "<element type=\"staticText\">";
        for (int i = 0; i < depth; ++i)
            deep += "</element>";
        // The nest is balanced and goes in just before a closing tag, so it becomes the last child
        // of that element, 1 to 24 levels deep.
        const std::size_t at = someOccurrence("</element>");
        return at == std::string::npos ? m.randomBytes() : replaced(at, 0, deep, std::to_string(depth) + " nested");
    }
    default: return m.randomBytes();
    }
}

class MediaFuzz : public ::testing::Test {
protected:
    // The device owns the three interfaces below; they are not dropped on their own and are
    // invalid once it is gone.
    IrrlichtDevice* device = nullptr;
    scene::ISceneManager* sceneManager = nullptr;
    gui::IGUIEnvironment* guiEnvironment = nullptr;
    io::IFileSystem* fileSystem = nullptr;
    std::vector<std::string> failures;
    int refused = 0;
    int loaded = 0;

    void SetUp() override
    {
        SIrrlichtCreationParameters parameters;
        parameters.DriverType = video::EDT_NULL;
        parameters.WindowSize = core::dimension2du(1280, 720);
        // Accepted files may still be odd enough for the engine to remark on.
        parameters.LoggingLevel = ELL_NONE;
        device = createDeviceEx(parameters);
        ASSERT_NE(device, nullptr);
        sceneManager = device->getSceneManager();
        guiEnvironment = device->getGUIEnvironment();
        fileSystem = device->getFileSystem();
    }

    void TearDown() override
    {
        // TearDown runs even when SetUp failed, and the device is null then.
        if (device)
            device->drop();
        // Reports ten failures at most, so one fault that hits hundreds of cases does not flood
        // the log.
        const std::size_t shown = std::min<std::size_t>(failures.size(), 10);
        for (std::size_t i = 0; i < shown; ++i)
            ADD_FAILURE() << failures[i];
    }

    static Bytes media(const std::string& name) { return readFile(std::string(VELMORA_SOURCE_DIR) + "/media/" + name); }

    io::IReadFile* inMemory(Bytes& bytes, const char* name)
    {
        // The last argument keeps the reader from freeing the memory. It reads straight from
        // `bytes`, which must outlive it and keep its size.
        return fileSystem->createMemoryReadFile(bytes.data(), static_cast<s32>(bytes.size()), name, false);
    }

    // Loads the mesh as the program does: a scene node for it and, for the
    // walls, the selector the cars collide with.
    bool loadMesh(Bytes& bytes, bool isWalls)
    {
        io::IReadFile* file = inMemory(bytes, "fuzz.b3d");
        scene::IAnimatedMesh* mesh = sceneManager->getMesh(file);
        file->drop();
        if (!mesh)
            return false;
        scene::IAnimatedMeshSceneNode* node = sceneManager->addAnimatedMeshSceneNode(mesh);
        // Runs one animation pass, since a mesh that was read without trouble may still break when
        // it is used.
        node->OnAnimate(1);
        if (isWalls) {
            scene::ITriangleSelector* selector =
                sceneManager->createOctreeTriangleSelector(mesh->getMesh(0, 255, -1, -1), node, 1);
            core::vector3df point;
            core::triangle3df triangle;
            scene::ISceneNode* hit = nullptr;
            // The result is ignored; what matters is that the walk through the octree gets along
            // with the accepted geometry.
            sceneManager->getSceneCollisionManager()->getCollisionPoint(core::line3df(0, 0.05f, 0, 9, 0.05f, 0.3f),
                                                                        selector, point, triangle, hit);
            selector->drop();
        }
        node->remove();
        // The engine caches meshes by file name, and each case uses "fuzz.b3d". If this one
        // stayed, the next getMesh would return it without reading the new bytes.
        sceneManager->getMeshCache()->removeMesh(mesh);
        return true;
    }

    void expectRefusedOrLoaded(const std::string& label, const std::string& problem, bool loadedCleanly)
    {
        // A refusal counts whatever the third argument says, because the engine was not asked
        // then. Only an accepted file that did not load is a failure.
        if (!problem.empty())
            ++refused;
        else if (loadedCleanly)
            ++loaded;
        else
            failures.push_back(label + ": accepted, but the engine did not load it");
    }
};

} // namespace

TEST_F(MediaFuzz, EveryDamagedMeshIsRefusedOrLoadsCleanly)
{
    CaseGuard guard(CASE_BOUND);
    unsigned seed = 1;
    for (const char* name : {"walls.b3d", "vehicle.b3d", "ground.b3d"}) {
        Mutator mutator(media(name), seed++);
        const std::vector<ChunkAt> chunks = chunksOf(mutator.original);
        for (int i = 0; i < CASES_PER_FILE; ++i) {
            Mutation mutation = mutateMesh(mutator, chunks);
            const std::string label = std::string(name) + " case " + std::to_string(i) + ": " + mutation.description;
            guard.begin(label);
            const modules::B3DCheck check(mutation.bytes);
            // The && keeps a refused mesh away from the engine. The name is compared as a
            // std::string, since comparing two char pointers would compare addresses.
            const bool clean = check.problem().empty() && loadMesh(mutation.bytes, name == std::string("walls.b3d"));
            guard.end();
            expectRefusedOrLoaded(label, check.problem(), clean);
        }
    }
    // Both outcomes must be common, or the damages test too little.
    EXPECT_GT(refused, CASES_PER_FILE / 5);
    // The counts span all three meshes, so each outcome needs more than 400 of 6000 cases.
    EXPECT_GT(loaded, CASES_PER_FILE / 5);
}

TEST_F(MediaFuzz, EveryDamagedLayoutIsRefusedOrLoadsCleanly)
{
    CaseGuard guard(CASE_BOUND);
    Mutator mutator(media("gui.xml"), 4);
    // Computed once from the intact text; the offsets hold for each case because mutateXml starts
    // from that text again.
    const auto values = valuesByName(std::string(mutator.original.begin(), mutator.original.end()));
    for (int i = 0; i < CASES_PER_FILE; ++i) {
        Mutation mutation = mutateXml(mutator, values);
        const std::string label = "gui.xml case " + std::to_string(i) + ": " + mutation.description;
        guard.begin(label);
        const std::string problem = modules::GuiLayoutCheck().check(mutation.bytes);
        bool clean = false;
        if (problem.empty()) {
            io::IReadFile* file = inMemory(mutation.bytes, "fuzz.xml");
            clean = guiEnvironment->loadGUI(file);
            file->drop();
            // Draws once, so that the elements just built are used and not merely created.
            guiEnvironment->drawAll();
            // Removes the elements of this case, which would otherwise still be there when the
            // next layout loads.
            guiEnvironment->clear();
        }
        guard.end();
        expectRefusedOrLoaded(label, problem, clean);
    }
    EXPECT_GT(refused, CASES_PER_FILE / 5);
    EXPECT_GT(loaded, CASES_PER_FILE / 5);
}

// The engine reads a font only by its path, next to its texture.
TEST_F(MediaFuzz, EveryDamagedFontIsRefusedOrLoadsCleanly)
{
    // The process id keeps test programs that run at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("velmora-font-fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    fs::copy_file(fs::path(VELMORA_SOURCE_DIR) / "media" / "font1" / "font.png", folder / "font.png",
                  fs::copy_options::overwrite_existing);
    const std::string path = (folder / "font.xml").string();
    CaseGuard guard(CASE_BOUND);
    Mutator mutator(media("font1/font.xml"), 5);
    const auto values = valuesByName(std::string(mutator.original.begin(), mutator.original.end()));
    for (int i = 0; i < CASES_PER_FILE; ++i) {
        const Mutation mutation = mutateXml(mutator, values);
        const std::string label = "font.xml case " + std::to_string(i) + ": " + mutation.description;
        guard.begin(label);
        const std::string problem = modules::FontFileCheck().check(mutation.bytes);
        bool clean = false;
        if (problem.empty()) {
            // Each accepted case overwrites the same file, while the texture beside it stays
            // intact throughout.
            writeFile(path, mutation.bytes);
            gui::IGUIFont* font = guiEnvironment->getFont(path.c_str());
            // A texture renamed away fails the font cleanly, and the program says so.
            const std::string text(mutation.bytes.begin(), mutation.bytes.end());
            // No font is acceptable only if the text no longer names font.png exactly so. With
            // that attribute still in place, an accepted file must give a font.
            clean = font != nullptr || text.find("filename=\"font.png\"") == std::string::npos;
            if (font) {
                // Measuring and drawing look up glyphs, which loading alone does not do.
                font->getDimension(L"Velmora 0.5 ~");
                font->draw(L"Velmora 0.5 ~", core::rect<s32>(0, 0, 200, 20), video::SColor(255, 255, 255, 255));
                // The environment keeps fonts by path, and the path is the same for each case.
                // Without this, the next getFont would return the old font and not read the new
                // file.
                guiEnvironment->removeFont(font);
            }
        }
        guard.end();
        expectRefusedOrLoaded(label, problem, clean);
    }
    fs::remove_all(folder);
    EXPECT_GT(refused, CASES_PER_FILE / 5);
    EXPECT_GT(loaded, CASES_PER_FILE / 5);
}
