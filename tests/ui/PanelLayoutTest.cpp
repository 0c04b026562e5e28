/*
 * Loads the panel from layout and font files and checks the error text it reports, or where its
 * windows end up. Each test has its own PanelFromFiles, which starts an engine and a temporary
 * folder; write puts files there, and load mounts the folder and builds the GUI from it. Files
 * therefore have to be written, and the media hidden, before load is called. The layouts come from
 * LayoutFileWriter, whose complete layout a test may change before turning it into XML.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "shell/Engine.h"
#include "support/NullEngine.h"
#include "ui/GUI.h"
#include "ui/LayoutFileWriter.h"

using irr::s32;
using irr::core::rect;
using modules::engine;
using modules::GUI;

namespace {

// Builds the panel from files written by the test, which the engine's file
// system finds before the program's own media.
class PanelFromFiles {
public:
    explicit PanelFromFiles(irr::u32 width = 1280, irr::u32 height = 720) : env(false, width, height)
    {
        // The counter keeps folders apart within one process, where the loops below build many
        // panels, and the process id keeps apart test programs running side by side.
        static int made = 0;
        folder = (std::filesystem::temp_directory_path() /
                  ("velmora-panel-" + std::to_string(getpid()) + "-" + std::to_string(++made)))
                     .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~PanelFromFiles()
    {
        // env is a member and so outlives this body: the device is still there when the GUI is
        // deleted. Clearing the receiver first keeps an event from reaching a deleted panel.
        if (env.started)
            engine.device->setEventReceiver(nullptr);
        gui.reset();
        std::filesystem::remove_all(folder);
    }

    void write(const std::string& name, const std::string& content) { std::ofstream(folder + "/" + name) << content; }

    // Without the program's media, only the test's files can be found.
    void hideMedia()
    {
        // Removing archive 0 moves the others down, so the loop ends when none is left. This has
        // to run before load, or it would take out the test's folder as well.
        while (engine.fileSystem->getFileArchiveCount() > 0)
            engine.fileSystem->removeFileArchive(0u);
    }

    GUI& load()
    {
        irr::io::IFileSystem* files = engine.fileSystem;
        // The second true makes the archive ignore paths, so a file written as gui.xml answers a
        // request for media/gui.xml.
        files->addFileArchive(folder.c_str(), true, true, irr::io::EFAT_FOLDER);
        const irr::u32 last = files->getFileArchiveCount() - 1;
        // The move is relative and archives are searched from the front. With three archives the
        // new one has index 2, and moving it by -2 puts it at 0.
        files->moveFileArchive(last, -static_cast<s32>(last));
        gui = std::make_unique<GUI>(engine.world, engine.cameraController);
        return *gui;
    }

    // Declared before gui, so that the engine exists before the panel and outlives it.
    NullEngine env;
    std::string folder;
    std::unique_ptr<GUI> gui;
};

struct Spoiled {
    const char* expectedError;
    void (*spoil)(LayoutFileWriter&);
};

struct Centring {
    irr::u32 screenWidth, screenHeight;
    int windowWidth, windowHeight;
    rect<s32> expected;
};

} // namespace

TEST(PanelLayout, LoadsAGeneratedCompleteLayout)
{
    PanelFromFiles panel;
    ASSERT_TRUE(panel.env.started);
    panel.write("gui.xml", LayoutFileWriter().xml());
    GUI& gui = panel.load();
    EXPECT_EQ(gui.loadError, "");
    EXPECT_EQ(gui.layout.parameterWindow->getID(), 100);
    EXPECT_EQ(gui.layout.weightRangeBox->getID(), 111);
}

TEST(PanelLayout, NamesWhatIsWrongWithTheLayout)
{
    // The changes pick controls by position and so depend on the writer's order. In window 100,
    // index 3 is ID 104, index 5 is 106, and the last three are 118, 120 and 112. Window 400
    // begins with 401, 403, 404 and ends with 406, 402.
    const Spoiled cases[] = {
        {"media/gui.xml has no population size box (ID 104)",
         [](LayoutFileWriter& l) { l.window(100).controls.erase(l.window(100).controls.begin() + 3); }},
        {"media/gui.xml has no run window (ID 400)", [](LayoutFileWriter& l) { l.windows.pop_back(); }},
        {"media/gui.xml has no stop button (ID 402)", [](LayoutFileWriter& l) { l.window(400).controls.pop_back(); }},
        {"media/gui.xml has no save population button (ID 403)",
         [](LayoutFileWriter& l) { l.window(400).controls.erase(l.window(400).controls.begin() + 1); }},
        {"media/gui.xml has no defaults button (ID 118)",
         [](LayoutFileWriter& l) { l.window(100).controls.erase(l.window(100).controls.end() - 3); }},
        {"media/gui.xml has no save fitness history button (ID 406)",
         [](LayoutFileWriter& l) { l.window(400).controls.erase(l.window(400).controls.end() - 2); }},
        {"media/gui.xml has no graph button (ID 404)",
         [](LayoutFileWriter& l) { l.window(400).controls.erase(l.window(400).controls.begin() + 2); }},
        {"the population size box (ID 104) in media/gui.xml is not an edit box",
         [](LayoutFileWriter& l) { l.window(100).controls[3].type = "staticText"; }},
        {"the selector box (ID 106) in media/gui.xml is not a combo box",
         [](LayoutFileWriter& l) { l.window(100).controls[5].type = "editBox"; }},
        {"the parameter window (ID 100) in media/gui.xml is not a window",
         [](LayoutFileWriter& l) { l.window(100).type = "tab"; }},
        {"the quit button (ID 112) in media/gui.xml is not a button",
         [](LayoutFileWriter& l) { l.window(100).controls.back().type = "checkBox"; }},
        {"the status line (ID 120) in media/gui.xml is not a static text",
         [](LayoutFileWriter& l) { (l.window(100).controls.end() - 2)->type = "button"; }},
        {"media/gui.xml holds more than one element with ID 201",
         [](LayoutFileWriter& l) {
             l.window(400).controls.push_back({201, "button"});
         }},
        {"the camera window (ID 200) in media/gui.xml is not a top-level window",
         [](LayoutFileWriter& l) {
             // The copy comes first, because after the erase there is no window 200 left to copy.
             // The ID still occurs once, so what is wrong is its place.
             l.window(400).inner.push_back(l.window(200));
             l.windows.erase(l.windows.begin() + 1);
         }},
        {"the fast mode button (ID 401) in media/gui.xml does not lie inside window 400",
         [](LayoutFileWriter& l) {
             l.window(400).controls.erase(l.window(400).controls.begin());
             l.window(200).controls.push_back({401, "button"});
         }},
        {"the selector box (ID 106) in media/gui.xml must hold exactly 2 items, it holds 3",
         [](LayoutFileWriter& l) { l.comboItemCount = 3; }},
        {"the selector box (ID 106) in media/gui.xml must hold exactly 2 items, it holds 0",
         [](LayoutFileWriter& l) { l.comboItemCount = 0; }},
    };
    for (const Spoiled& c : cases) {
        PanelFromFiles panel;
        ASSERT_TRUE(panel.env.started);
        LayoutFileWriter layout;
        c.spoil(layout);
        panel.write("gui.xml", layout.xml());
        EXPECT_EQ(panel.load().loadError, c.expectedError);
    }
}

TEST(PanelLayout, NamesAMissingLayoutFile)
{
    PanelFromFiles panel;
    ASSERT_TRUE(panel.env.started);
    panel.hideMedia();
    EXPECT_EQ(panel.load().loadError, "cannot load the panel layout media/gui.xml");
}

TEST(PanelLayout, NamesAFontThatDoesNotLoad)
{
    PanelFromFiles panel;
    ASSERT_TRUE(panel.env.started);
    // This font.xml is found in place of the program's own, while gui.xml still comes from the
    // media. The font is well formed, but its texture does not exist.
    panel.write("font.xml", "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">"
                            "<Texture index=\"0\" filename=\"absent.png\" hasAlpha=\"true\" />"
                            "<c c=\" \" r=\"0, 0, 4, 14\" /></font>\n");
    const std::filesystem::path before = std::filesystem::current_path();
    GUI& gui = panel.load();
    EXPECT_EQ(gui.loadError, "cannot load the font media/font1/font.xml");
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_EQ(engine.guiEnvironment->getSkin()->getFont(), engine.guiEnvironment->getBuiltInFont());
}

TEST(PanelLayout, CentresTheParameterWindowOnce)
{
    // Screen and window are halved separately in whole pixels: 1366 / 2 - 301 / 2 = 683 - 150 =
    // 533. In the fourth case centring would give a top of 300 - 249 = 51 and a bottom of 550,
    // below the log's start at 510, so the window moves up to end at 506. In the last, the top
    // would be 240 - 300 = -60 and is held at 0, while the left edge stays at -80.
    const Centring cases[] = {
        {1280, 1024, 300, 400, {490, 312, 790, 712}},
        {1366, 768, 301, 400, {533, 184, 834, 584}},
        {1281, 721, 301, 201, {490, 260, 791, 461}},
        // Raised clear of the log, which begins 90 pixels above the bottom.
        {800, 600, 320, 499, {240, 7, 560, 506}},
        // Taller than the screen: its title bar stays on it.
        {640, 480, 800, 600, {-80, 0, 720, 600}},
    };
    for (const Centring& c : cases) {
        PanelFromFiles panel(c.screenWidth, c.screenHeight);
        ASSERT_TRUE(panel.env.started);
        LayoutFileWriter layout;
        layout.window(100).width = c.windowWidth;
        layout.window(100).height = c.windowHeight;
        panel.write("gui.xml", layout.xml());
        GUI& gui = panel.load();
        ASSERT_EQ(gui.loadError, "");
        EXPECT_EQ(gui.layout.parameterWindow->getRelativePosition(), c.expected)
            << c.windowWidth << "x" << c.windowHeight << " on " << c.screenWidth << "x" << c.screenHeight;
        // Centred, a window 200 pixels wide would start at 540 on a screen of 1280, so this shows
        // that the camera window stays where the file puts it.
        EXPECT_EQ(gui.layout.cameraWindow->getRelativePosition(), rect<s32>(0, 0, 200, 80));
    }
}
