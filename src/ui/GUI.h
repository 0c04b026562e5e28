#pragma once

#include <array>
#include <irrlicht.h>
#include <memory>
#include <string>

#include "evolution/EvolutionParameters.h"
#include "parameters/ParameterTexts.h"
#include "ui/KeyBindings.h"

namespace modules {

class World;
class CameraController;
class PopulationRecorder;
class SavedPopulation;

// The control panel loaded from "gui.xml", the ten evolution parameters, and
// the program's only event receiver.
class GUI : public irr::IEventReceiver {
public:
    // The font by its path, the layout by its name in the media folder.
    static constexpr const char* FONT_PATH = "media/font1/font.xml";
    static constexpr const char* LAYOUT_NAME = "gui.xml";

    World* world;
    CameraController* cameraController;

    // The values the next run starts with; the panel's defaults at first.
    EvolutionParameters parameters;

    irr::gui::IGUIWindow* parameterWindow;
    irr::gui::IGUIWindow* cameraWindow;
    irr::gui::IGUIWindow* fastModeWindow;
    irr::gui::IGUIWindow* runWindow;
    irr::gui::IGUIElement* generationTimeBox;
    irr::gui::IGUIElement* itemCountBox;
    irr::gui::IGUIElement* populationSizeBox;
    irr::gui::IGUIElement* eliteCountBox;
    irr::gui::IGUIComboBox* selectorBox;
    irr::gui::IGUIElement* crossoverRateBox;
    irr::gui::IGUIElement* mutationRateBox;
    irr::gui::IGUIElement* mutationMagnitudeBox;
    irr::gui::IGUIElement* hiddenNeuronCountBox;
    irr::gui::IGUIElement* weightRangeBox;
    irr::gui::IGUIButton* graphButton;
    // Says why the last edit was refused, until an edit is taken or a run starts.
    irr::gui::IGUIStaticText* statusLine;

    // Empty when the font and the whole layout loaded; otherwise what failed,
    // for the one line the program prints before it exits.
    std::string loadError;

    GUI(World* world, CameraController* cameraController);
    virtual ~GUI();

    bool OnEvent(const irr::SEvent& event) override;
    void updateGuiContents();
    void evolutionParamsChanged();
    // Shows the population's values in the panel; every Start then goes on
    // from it instead of a random population.
    void setStartingPopulation(const SavedPopulation& population);

    // Reads no field, so it also serves where no panel exists.
    static irr::core::stringw numberToString(float value);

private:
    // The edit boxes in the order of ParameterTexts::BoxIndex.
    using EditBoxes = std::array<irr::gui::IGUIElement*, ParameterTexts::BOX_COUNT>;
    EditBoxes editBoxes() const;
    ParameterTexts::Edited editedBoxes() const;
    void buttonClicked(irr::s32 id);
    // Every key of the window; see KeyBindings.
    bool panelKey(const irr::SEvent::SKeyInput& key);
    void keyPressed(KeyAction action);
    void toggleView(bool& hidden, const wchar_t* hiddenLine, const wchar_t* shownLine);
    void toggleGraph();
    void startRun();
    void stopRun();
    // Writes the last finished generation into the user's data folder and
    // logs where, or why not.
    void savePopulation();
    void logLines(const std::string& first, const std::string& second);

    // What updateGuiContents last wrote into the boxes, and which boxes the
    // user has entered since.
    ParameterTexts::Texts writtenTexts;
    ParameterTexts::Edited focusedSinceWritten{};

    std::unique_ptr<SavedPopulation> startingPopulation;
    // Watches the current run, if any.
    std::unique_ptr<PopulationRecorder> recorder;
};

} // namespace modules
