/*
 * Checks how the search for an element by its number walks the GUI: from the root when the start
 * is null, otherwise from the given element, which is itself a candidate. Before each test the
 * fixture starts the engine and builds one small tree in which number 3 occurs twice and one
 * element is hidden, so the result shows the order of the walk.
 */
#include <gtest/gtest.h>

#include "shell/Engine.h"
#include "support/NullEngine.h"
#include "ui/GUIElementIDs.h"

using irr::core::rect;
using irr::gui::IGUIElement;
using modules::engine;
using modules::GUIElementIDs;

namespace {

// root
// ├── outer (1)
// │   ├── deep (2)
// │   │   └── shared (3)   met first in pre-order, though deeper
// │   └── hidden (4)
// └── shallow (3)
//     └── leaf (5)
class GetElementFromIDTest : public ::testing::Test {
protected:
    NullEngine env;
    IGUIElement* outer = nullptr;
    IGUIElement* deep = nullptr;
    IGUIElement* deepShared = nullptr;
    IGUIElement* hidden = nullptr;
    IGUIElement* shallow = nullptr;
    IGUIElement* leaf = nullptr;

    void SetUp() override
    {
        // The elements are made through the global engine, so nothing may be built if env did not
        // start. A failure here also skips the test body.
        ASSERT_TRUE(env.started);
        irr::gui::IGUIEnvironment* gui = engine.guiEnvironment;
        const rect<irr::s32> area(0, 0, 10, 10);
        outer = gui->addStaticText(L"", area, false, false, nullptr, 1);
        deep = gui->addStaticText(L"", area, false, false, outer, 2);
        deepShared = gui->addStaticText(L"", area, false, false, deep, 3);
        hidden = gui->addStaticText(L"", area, false, false, outer, 4);
        hidden->setVisible(false);
        shallow = gui->addStaticText(L"", area, false, false, nullptr, 3);
        leaf = gui->addStaticText(L"", area, false, false, shallow, 5);
    }
};

} // namespace

TEST_F(GetElementFromIDTest, SearchesTheWholeGuiDepthFirst)
{
    EXPECT_EQ(GUIElementIDs::getElementFromID(1, nullptr), outer);
    // A level-by-level search would return shallow here.
    EXPECT_EQ(GUIElementIDs::getElementFromID(3, nullptr), deepShared);
    // Being invisible does not hide an element from the search.
    EXPECT_EQ(GUIElementIDs::getElementFromID(4, nullptr), hidden);
    EXPECT_EQ(GUIElementIDs::getElementFromID(5, nullptr), leaf);
    EXPECT_EQ(GUIElementIDs::getElementFromID(99, nullptr), nullptr);
}

TEST_F(GetElementFromIDTest, SearchesOnlyTheSubtreeOfAGivenStart)
{
    EXPECT_EQ(GUIElementIDs::getElementFromID(3, shallow), shallow);
    EXPECT_EQ(GUIElementIDs::getElementFromID(5, shallow), leaf);
    // Number 2 exists under outer, so null shows that the search never falls back to the root.
    EXPECT_EQ(GUIElementIDs::getElementFromID(2, shallow), nullptr);
    EXPECT_EQ(GUIElementIDs::getElementFromID(3, deep), deepShared);
    EXPECT_EQ(GUIElementIDs::getElementFromID(1, deep), nullptr);
    EXPECT_EQ(GUIElementIDs::getElementFromID(5, leaf), leaf);
}
