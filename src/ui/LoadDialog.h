#pragma once

#include <irrlicht.h>
#include <string>
#include <vector>

#include "ui/PopulationList.h"

namespace modules {

// The window of Load population: the population files of the data folder,
// newest first, and the engine's file-open dialog for any other file.
class LoadDialog {
public:
    static constexpr irr::s32 WINDOW_ID = 500;
    static constexpr irr::s32 LIST_ID = 501;
    static constexpr irr::s32 LOAD_BUTTON_ID = 502;
    static constexpr irr::s32 OTHER_FILE_BUTTON_ID = 503;
    static constexpr irr::s32 CANCEL_BUTTON_ID = 504;

    // Opens the window over the panel, listing `folder`.
    void open(const std::string& folder);
    void close();
    bool isOpen() const { return window != nullptr; }
    // The chosen file of the list; empty when none is chosen.
    std::string chosenPath() const;
    // Opens the engine's dialog, which gives the working directory back when it closes.
    void openOtherFile();
    // The file the engine's dialog reports, as a path this program opens.
    static std::string selectedPath(const irr::SEvent::SGUIEvent& event);

private:
    irr::gui::IGUIWindow* window = nullptr;
    irr::gui::IGUIListBox* list = nullptr;
    std::vector<PopulationList::Entry> entries;
    std::string folder;
};

} // namespace modules
