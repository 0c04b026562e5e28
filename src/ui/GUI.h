#pragma once

#include <array>
#include <irrlicht.h>
#include <memory>
#include <optional>
#include <string>

#include "run/RunStarter.h"
#include "evolution/EvolutionParameters.h"
#include "parameters/ParameterTexts.h"
#include "ui/KeyBindings.h"
#include "ui/LoadDialog.h"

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
    irr::gui::IGUIElement* seedBox;
    irr::gui::IGUIElement* planText;
    irr::gui::IGUIButton* continueButton;
    irr::gui::IGUIButton* newPopulationButton;
    irr::gui::IGUIButton* pauseButton;

    // The seed box's value; none means a fresh seed for each run.
    std::optional<unsigned> seed;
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
    void setStartingPopulation(const SavedPopulation& population, const std::string& fileName);
    // Writes the last finished generation of the run under way as
    // last-run.txt into the user's data folder; returns what the user is
    // told, or an empty text without a run.
    std::string keepLastRun();

    // Reads no field, so it also serves where no panel exists.
    static irr::core::stringw numberToString(float value);

private:
    // The edit boxes in the order of ParameterTexts::BoxIndex.
    using EditBoxes = std::array<irr::gui::IGUIElement*, ParameterTexts::BOX_COUNT>;
    EditBoxes editBoxes() const;
    ParameterTexts::Edited editedBoxes() const;
    void buttonClicked(irr::s32 id);
    // Every key of the window; see KeyBindings.
    bool windowKey(const irr::SEvent::SKeyInput& key);
    void keyPressed(KeyAction action);
    void toggleView(bool& hidden, const wchar_t* hiddenLine, const wchar_t* shownLine);
    // True when the click is into the edit box being edited, whose whole
    // text it then selects.
    bool clickIntoFocusedBox(const irr::SEvent::SMouseInput& mouse);
    void toggleGraph();
    void togglePause();
    void startRun();
    void continueRun();
    void beginRun(const RunOrigin& origin);
    void stopRun();
    // The parameter window's line on what Start will do, and its buttons.
    void showPlan();
    void openLoadDialog();
    // Reads the file; on success Start goes on from it, otherwise the
    // parameter window says why and nothing changes.
    void loadPopulation(const std::string& path);
    // Writes the last finished generation into the user's data folder and
    // logs where, or why not.
    void savePopulation();
    // Writes the last finished generation into the user's data folder as
    // `name`; the folder, or empty with where it failed (":", or " in FILE:"
    // when the file was refused, to follow "not saved") and the reason.
    std::string saveInDataFolder(const std::string& name, std::string& where, std::string& problem);
    void logLines(const std::string& first, const std::string& second);

    // What updateGuiContents last wrote into the boxes, and which boxes the
    // user has entered since.
    ParameterTexts::Texts writtenTexts;
    ParameterTexts::Edited focusedSinceWritten{};

    std::shared_ptr<const SavedPopulation> startingPopulation;
    std::string startingPopulationName;
    // How the run under way began, and after Stop where Continue takes it up.
    std::optional<RunOrigin> currentRun;
    std::optional<RunOrigin> stoppedRun;
    LoadDialog loadDialog;
    // Watches the current run, if any.
    std::unique_ptr<PopulationRecorder> recorder;
};

} // namespace modules
