/*
 * Loads the program's gui.xml into the engine's GUI environment and examines the elements that
 * come out: their ids, types and parents, their texts and states, and whether their rectangles fit
 * and keep apart. The setup runs anew for each test of the fixture and gathers the loaded elements
 * into one list, which the tests search by id or walk through. A table of expected ids drives the
 * checks on types, parents and edit boxes. The last test needs no engine and looks only at the
 * bytes of the two text files.
 */
#include "MediaTestSupport.h"

#include <fstream>
#include <iterator>
#include <vector>

using irr::gui::EGUI_ELEMENT_TYPE;
using irr::gui::IGUIElement;

namespace {

class MediaGuiLayout : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        // A fatal failure in the base class's SetUp only returns from that function, so without
        // this line the setup would carry on with an environment that may not exist.
        ASSERT_FALSE(HasFatalFailure());
        font = guiEnvironment->getFont(mediaPath("font1/font.xml").c_str());
        ASSERT_NE(font, nullptr);
        // The skin and the field share one font, so the caption test measures with the font set in
        // the skin.
        guiEnvironment->getSkin()->setFont(font);
        ASSERT_TRUE(guiEnvironment->loadGUI(mediaPath("gui.xml").c_str()));
        collect(guiEnvironment->getRootGUIElement());
    }

    // Every element loaded from the file; the windows' own title-bar buttons
    // are parts of the windows, not of the layout.
    void collect(IGUIElement* element)
    {
        // Goes depth first, a window before its controls. A skipped sub-element takes its whole
        // subtree with it, and the element passed in is not added, so the root stays out of the
        // list.
        for (IGUIElement* child : element->getChildren()) {
            if (child->isSubElement())
                continue;
            elements.push_back(child);
            collect(child);
        }
    }

    // Returns all matches, so that a caller can tell a missing id (none) from a doubled one (two
    // or more).
    std::vector<IGUIElement*> withId(irr::s32 id) const
    {
        std::vector<IGUIElement*> found;
        for (IGUIElement* element : elements) {
            if (element->getID() == id)
                found.push_back(element);
        }
        return found;
    }

    // Null stands for no match as well as for several. Labels, for example, share the id -1 and
    // cannot be fetched this way.
    IGUIElement* element(irr::s32 id) const
    {
        const std::vector<IGUIElement*> found = withId(id);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // Takes direct children only, unlike collect, so the rectangles are all relative to the same
    // window and can be compared.
    std::vector<IGUIElement*> controlsOf(IGUIElement* window) const
    {
        std::vector<IGUIElement*> controls;
        for (IGUIElement* child : window->getChildren()) {
            if (!child->isSubElement())
                controls.push_back(child);
        }
        return controls;
    }

    irr::gui::IGUIFont* font = nullptr;
    // Plain pointers, valid only while the GUI environment keeps the elements; a test that removes
    // one must not use its entry afterwards.
    std::vector<IGUIElement*> elements;
};

// A marker for the parent column, not an id to look up: rows with it are compared with the root
// element by pointer.
constexpr irr::s32 ROOT = -1000;

struct Expected {
    irr::s32 id;
    EGUI_ELEMENT_TYPE type;
    irr::s32 parent;
};

// An id added to gui.xml needs a row here to have its type and parent checked. A row for an edit
// box also brings that box into the single-line test.
const Expected LAYOUT[] = {
    {100, irr::gui::EGUIET_WINDOW, ROOT},     {101, irr::gui::EGUIET_BUTTON, 100},
    {102, irr::gui::EGUIET_EDIT_BOX, 100},    {103, irr::gui::EGUIET_EDIT_BOX, 100},
    {104, irr::gui::EGUIET_EDIT_BOX, 100},    {105, irr::gui::EGUIET_EDIT_BOX, 100},
    {106, irr::gui::EGUIET_COMBO_BOX, 100},   {107, irr::gui::EGUIET_EDIT_BOX, 100},
    {108, irr::gui::EGUIET_EDIT_BOX, 100},    {109, irr::gui::EGUIET_EDIT_BOX, 100},
    {110, irr::gui::EGUIET_EDIT_BOX, 100},    {111, irr::gui::EGUIET_EDIT_BOX, 100},
    {112, irr::gui::EGUIET_BUTTON, 100},      {113, irr::gui::EGUIET_EDIT_BOX, 100},
    {114, irr::gui::EGUIET_STATIC_TEXT, 100}, {115, irr::gui::EGUIET_BUTTON, 100},
    {116, irr::gui::EGUIET_BUTTON, 100},      {117, irr::gui::EGUIET_BUTTON, 100},
    {120, irr::gui::EGUIET_STATIC_TEXT, 100}, {200, irr::gui::EGUIET_WINDOW, ROOT},
    {201, irr::gui::EGUIET_BUTTON, 200},      {202, irr::gui::EGUIET_BUTTON, 200},
    {300, irr::gui::EGUIET_WINDOW, ROOT},     {301, irr::gui::EGUIET_BUTTON, 300},
    {400, irr::gui::EGUIET_WINDOW, ROOT},     {401, irr::gui::EGUIET_BUTTON, 400},
    {402, irr::gui::EGUIET_BUTTON, 400},      {403, irr::gui::EGUIET_BUTTON, 400},
    {404, irr::gui::EGUIET_BUTTON, 400},      {405, irr::gui::EGUIET_BUTTON, 400},
};

const irr::s32 WINDOWS[] = {100, 200, 300, 400};

// The window title bar covers the top 20 pixels.
constexpr irr::s32 TITLE_BAR_BOTTOM = 20;

} // namespace

TEST_F(MediaGuiLayout, HoldsEveryIdOnceWithItsTypeAndWindow)
{
    for (const Expected& expected : LAYOUT) {
        SCOPED_TRACE(testing::Message() << "id " << expected.id);
        // Fatal, because element gives null unless there is exactly one match, and the lines below
        // use its result.
        ASSERT_EQ(withId(expected.id).size(), 1u);
        IGUIElement* found = element(expected.id);
        EXPECT_EQ(found->getType(), expected.type);
        IGUIElement* parent = found->getParent();
        if (expected.parent == ROOT)
            EXPECT_EQ(parent, guiEnvironment->getRootGUIElement());
        else
            EXPECT_EQ(parent->getID(), expected.parent);
    }
    for (IGUIElement* other : elements) {
        // The line on what Start will do and the status line are the texts the program writes.
        if (other->getType() == irr::gui::EGUIET_STATIC_TEXT && other->getID() != 114 && other->getID() != 120) {
            EXPECT_EQ(other->getID(), -1) << "a label carries an id";
        }
    }
}

TEST_F(MediaGuiLayout, EveryElementIsVisibleAndEnabled)
{
    for (IGUIElement* e : elements) {
        EXPECT_TRUE(e->isVisible()) << "id " << e->getID();
        EXPECT_TRUE(e->isEnabled()) << "id " << e->getID();
    }
}

TEST_F(MediaGuiLayout, SelectorOffersRouletteWheelThenTournament)
{
    auto* selector = static_cast<irr::gui::IGUIComboBox*>(element(106));
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->getItemCount(), 2u);
    EXPECT_STREQ(selector->getItem(0), L"Roulette wheel");
    EXPECT_STREQ(selector->getItem(1), L"Tournament");
    EXPECT_EQ(selector->getSelected(), 0);
    EXPECT_EQ(selector->getMaxSelectionRows(), 2u);
}

TEST_F(MediaGuiLayout, EditBoxesTakeOneLineOfNumbers)
{
    for (const Expected& expected : LAYOUT) {
        if (expected.type != irr::gui::EGUIET_EDIT_BOX)
            continue;
        SCOPED_TRACE(testing::Message() << "id " << expected.id);
        auto* box = static_cast<irr::gui::IGUIEditBox*>(element(expected.id));
        ASSERT_NE(box, nullptr);
        // Enter confirms an entry only in a single-line box.
        EXPECT_FALSE(box->isMultiLineEnabled());
        EXPECT_TRUE(box->isAutoScrollEnabled());
        // The engine reports 0 for a box without a limit, so such a box fails here as well.
        EXPECT_GE(box->getMax(), 8u);
    }
}

TEST_F(MediaGuiLayout, ControlsFitTheirWindowsWithoutOverlapping)
{
    for (irr::s32 windowId : WINDOWS) {
        IGUIElement* window = element(windowId);
        ASSERT_NE(window, nullptr);
        const irr::core::recti area = window->getRelativePosition();
        const std::vector<IGUIElement*> controls = controlsOf(window);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const irr::core::recti rect = controls[i]->getRelativePosition();
            SCOPED_TRACE(testing::Message() << "window " << windowId << ", control " << controls[i]->getID() << " '"
                                            << irr::core::stringc(controls[i]->getText()).c_str() << "'");
            EXPECT_GE(rect.UpperLeftCorner.X, 0);
            EXPECT_GE(rect.UpperLeftCorner.Y, TITLE_BAR_BOTTOM);
            EXPECT_LE(rect.LowerRightCorner.X, area.getWidth());
            EXPECT_LE(rect.LowerRightCorner.Y, area.getHeight());
            // Starting at i + 1 looks at each pair once. Rectangles that only share an edge do not
            // collide: one ending at x = 100 may stand beside one that starts there.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(rect.isRectCollided(controls[j]->getRelativePosition()))
                    << "overlaps " << controls[j]->getID();
        }
    }
}

TEST_F(MediaGuiLayout, CaptionsFitInTheSkinFont)
{
    for (IGUIElement* e : elements) {
        const bool captioned = e->getType() == irr::gui::EGUIET_STATIC_TEXT ||
                               e->getType() == irr::gui::EGUIET_BUTTON || e->getType() == irr::gui::EGUIET_WINDOW;
        if (!captioned)
            continue;
        SCOPED_TRACE(irr::core::stringc(e->getText()).c_str());
        // The status line is empty until the program writes into it.
        if (e->getID() != 120) {
            EXPECT_GT(irr::core::stringw(e->getText()).size(), 0u);
        }
        const irr::core::dimension2du text = font->getDimension(e->getText());
        // In a width of 100, a text may take 95 pixels at most. The cast keeps the comparison
        // signed, since the right side falls below zero for an element narrower than 4.
        EXPECT_LT(static_cast<irr::s32>(text.Width), e->getRelativePosition().getWidth() - 4);
    }
}

TEST_F(MediaGuiLayout, EveryBoxHasALabelBesideIt)
{
    IGUIElement* window = element(100);
    ASSERT_NE(window, nullptr);
    const std::vector<IGUIElement*> controls = controlsOf(window);
    for (IGUIElement* box : controls) {
        const EGUI_ELEMENT_TYPE type = box->getType();
        if (type != irr::gui::EGUIET_EDIT_BOX && type != irr::gui::EGUIET_COMBO_BOX)
            continue;
        const irr::core::recti boxRect = box->getRelativePosition();
        // A label counts when it ends at or before the box's left edge and the two overlap in
        // height. Two labelled boxes side by side would fail, as the right one would count both
        // labels.
        int labels = 0;
        for (IGUIElement* label : controls) {
            const irr::core::recti labelRect = label->getRelativePosition();
            if (label->getType() == irr::gui::EGUIET_STATIC_TEXT &&
                labelRect.LowerRightCorner.X <= boxRect.UpperLeftCorner.X &&
                labelRect.UpperLeftCorner.Y < boxRect.LowerRightCorner.Y &&
                boxRect.UpperLeftCorner.Y < labelRect.LowerRightCorner.Y)
                ++labels;
        }
        EXPECT_EQ(labels, 1) << "box " << box->getID();
    }
}

TEST_F(MediaGuiLayout, WindowsFitASmallScreenAndRunWindowsKeepToTheTopLeft)
{
    // The smallest screen worth supporting, with the log's 90 pixels at the
    // bottom left.
    const irr::core::recti screen(0, 0, 800, 600);
    // Gives 510. Window 100 is held only to its size, at most 800 by 510, while the others must
    // also end left of x = 400 and above y = 150.
    const irr::s32 logTop = screen.getHeight() - 90;
    for (irr::s32 id : WINDOWS) {
        const irr::core::recti rect = element(id)->getRelativePosition();
        EXPECT_LE(rect.getWidth(), screen.getWidth()) << "window " << id;
        EXPECT_LE(rect.getHeight(), screen.getHeight() - 90) << "window " << id;
        if (id == 100)
            continue;
        EXPECT_LT(rect.LowerRightCorner.Y, logTop) << "window " << id;
        EXPECT_LT(rect.LowerRightCorner.X, screen.getWidth() / 2) << "window " << id;
        EXPECT_LT(rect.LowerRightCorner.Y, screen.getHeight() / 4) << "window " << id;
    }
    // Shown together during a run.
    EXPECT_FALSE(element(200)->getRelativePosition().isRectCollided(element(400)->getRelativePosition()));
}

TEST(MediaTextFiles, ArePureAscii)
{
    for (const char* name : {"gui.xml", "font1/font.xml"}) {
        std::ifstream file(std::string(VELMORA_SOURCE_DIR) + "/media/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_FALSE(bytes.empty()) << name;
        // The cast gives a byte such as 0xC3 its value 195 even where plain char is signed. A
        // UTF-8 byte order mark fails here, although GuiLayoutCheck accepts one. The fatal check
        // stops at the first such byte instead of reporting each.
        for (char byte : bytes)
            ASSERT_LT(static_cast<unsigned char>(byte), 128u) << name;
    }
}
