#pragma once

#include <array>
#include <irrlicht.h>
#include <string>

#include "parameters/ParameterTexts.h"

namespace modules {

// The control panel as "gui.xml" lays it out: loads the font and the layout,
// checks every element the program needs against GUIElementIDs, and holds
// them. The engine's GUI environment owns the elements.
class PanelLayout {
public:
    // The font by its path, the layout by its name in the media folder.
    static constexpr const char* FONT_PATH = "media/font1/font.xml";
    static constexpr const char* LAYOUT_NAME = "gui.xml";

    // The edit boxes in the order of ParameterTexts::BoxIndex.
    using EditBoxes = std::array<irr::gui::IGUIElement*, ParameterTexts::BOX_COUNT>;

    irr::gui::IGUIWindow* parameterWindow = nullptr;
    irr::gui::IGUIWindow* cameraWindow = nullptr;
    irr::gui::IGUIWindow* fastModeWindow = nullptr;
    irr::gui::IGUIWindow* runWindow = nullptr;
    irr::gui::IGUIElement* generationTimeBox = nullptr;
    irr::gui::IGUIElement* itemCountBox = nullptr;
    irr::gui::IGUIElement* populationSizeBox = nullptr;
    irr::gui::IGUIElement* eliteCountBox = nullptr;
    irr::gui::IGUIComboBox* selectorBox = nullptr;
    irr::gui::IGUIElement* crossoverRateBox = nullptr;
    irr::gui::IGUIElement* mutationRateBox = nullptr;
    irr::gui::IGUIElement* mutationMagnitudeBox = nullptr;
    irr::gui::IGUIElement* hiddenNeuronCountBox = nullptr;
    irr::gui::IGUIElement* weightRangeBox = nullptr;
    irr::gui::IGUIButton* graphButton = nullptr;
    irr::gui::IGUIElement* seedBox = nullptr;
    irr::gui::IGUIElement* planText = nullptr;
    irr::gui::IGUIButton* continueButton = nullptr;
    irr::gui::IGUIButton* newPopulationButton = nullptr;
    irr::gui::IGUIButton* pauseButton = nullptr;
    // Says why the last edit was refused, until an edit is taken or a run starts.
    irr::gui::IGUIStaticText* statusLine = nullptr;

    // Loads the font and the layout, finds the elements and shows the
    // parameter window alone, centred; empty on success, otherwise what failed.
    std::string load();
    EditBoxes editBoxes() const;

    // An element acts only while it and every window around it can be seen.
    static bool isShown(irr::gui::IGUIElement* element);
    // Hides the window, and takes the focus and the tooltip from what it holds.
    static void hide(irr::gui::IGUIWindow* window);
};

} // namespace modules
