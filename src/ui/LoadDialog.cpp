#include "ui/LoadDialog.h"

#include <filesystem>

#include "shell/Engine.h"
#include "ui/PanelCanvas.h"
#include "ui/StaticTextFit.h"

using namespace irr;

namespace modules {

namespace {

const s32 WIDTH = 560;
const s32 HEIGHT = 300;
const s32 MARGIN = 10;
const s32 BUTTON_HEIGHT = 28;

// The engine draws its windows in the skin's see-through colours; what lies
// behind a dialog would show through and mix with its text. A backing in
// the skin's face colour, drawn before the window's elements, hides it.
void backWithFace(gui::IGUIElement* window)
{
    gui::IGUIEnvironment* environment = engine.guiEnvironment;
    const core::rect<s32>& area = window->getRelativePosition();
    // An engine window, whose bar the skin's font sets.
    const Box inside = PanelCanvas().insideWindow({0, 0, area.getWidth(), area.getHeight()}, true);
    gui::IGUIStaticText* backing = environment->addStaticText(
        L"", core::rect<s32>(inside.left, inside.top, inside.right, inside.bottom), false, false, window);
    video::SColor face = environment->getSkin()->getColor(gui::EGDC_3D_FACE);
    face.setAlpha(255);
    backing->setBackgroundColor(face);
    backing->setDrawBackground(true);
    backing->setSubElement(true);
    window->sendToBack(backing);
}

} // namespace

void LoadDialog::open(const std::string& dataFolder)
{
    close();
    folder = dataFolder;
    gui::IGUIEnvironment* environment = engine.guiEnvironment;
    const core::dimension2d<u32> screen = engine.driver->getScreenSize();
    const s32 left = static_cast<s32>(screen.Width) / 2 - WIDTH / 2;
    const s32 top = static_cast<s32>(screen.Height) / 2 - HEIGHT / 2;
    window = environment->addWindow(core::rect<s32>(left, top, left + WIDTH, top + HEIGHT), true, L"Load population",
                                    nullptr, WINDOW_ID);
    window->getCloseButton()->setVisible(false);
    backWithFace(window);
    const s32 buttonTop = HEIGHT - MARGIN - BUTTON_HEIGHT;
    list =
        environment->addListBox(core::rect<s32>(MARGIN, 28, WIDTH - MARGIN, buttonTop - MARGIN), window, LIST_ID, true);
    entries = PopulationList::scan(folder);
    // A row as wide as the list leaves beside its scroll bar, less the
    // inset of its text; a long name gives way to its generation and date.
    const s32 rowWidth =
        list->getRelativePosition().getWidth() - 2 - environment->getSkin()->getSize(gui::EGDS_SCROLLBAR_SIZE) - 6;
    for (const PopulationList::Entry& entry : entries) {
        const StaticTextFit::Compose describe = [&entry](const std::string& name) {
            PopulationList::Entry shown = entry;
            shown.name = name;
            return PopulationList::describe(shown);
        };
        list->addItem(StaticTextFit::fit(describe, entry.name, rowWidth, 1).c_str());
    }
    if (entries.empty())
        list->addItem(StaticTextFit::fit([](const std::string& name) { return "No population files in " + name; },
                                         folder, rowWidth, 1)
                          .c_str());
    else
        list->setSelected(0);
    const s32 third = (WIDTH - 4 * MARGIN) / 3;
    const wchar_t* captions[] = {L"Load", L"Other file...", L"Cancel"};
    const s32 ids[] = {LOAD_BUTTON_ID, OTHER_FILE_BUTTON_ID, CANCEL_BUTTON_ID};
    for (int i = 0; i < 3; ++i) {
        const s32 x = MARGIN + i * (third + MARGIN);
        environment->addButton(core::rect<s32>(x, buttonTop, x + third, buttonTop + BUTTON_HEIGHT), window, ids[i],
                               captions[i]);
    }
    environment->setFocus(list);
}

void LoadDialog::close()
{
    if (!window)
        return;
    window->remove();
    window = nullptr;
    list = nullptr;
    entries.clear();
}

std::string LoadDialog::chosenPath() const
{
    if (!list || list->getSelected() < 0 || static_cast<std::size_t>(list->getSelected()) >= entries.size())
        return std::string();
    return entries[static_cast<std::size_t>(list->getSelected())].path;
}

void LoadDialog::openOtherFile()
{
    const io::path start(folder.c_str());
    gui::IGUIFileOpenDialog* dialog = engine.guiEnvironment->addFileOpenDialog(
        L"Load a population file", true, nullptr, -1, true, const_cast<io::path::char_type*>(start.c_str()));
    backWithFace(dialog);
}

std::string LoadDialog::selectedPath(const SEvent::SGUIEvent& event)
{
    auto* dialog = static_cast<gui::IGUIFileOpenDialog*>(event.Caller);
    // The engine widens the system's names as plain characters.
    std::string name;
    for (const wchar_t* c = dialog->getFileName(); c && *c; ++c)
        name += static_cast<char>(*c);
    const std::filesystem::path path(name);
    if (path.is_absolute())
        return name;
    return (std::filesystem::path(dialog->getDirectoryName().c_str()) / path).string();
}

} // namespace modules
