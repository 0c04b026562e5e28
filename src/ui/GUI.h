#pragma once

#include <irrlicht.h>
#include <string>

#include "run/RunControl.h"
#include "ui/KeyBindings.h"
#include "ui/LoadDialog.h"
#include "ui/PanelLayout.h"
#include "ui/ParameterForm.h"
#include "ui/StaticTextFit.h"

namespace modules {

class World;
class CameraController;
class Vehicle;
class SavedPopulation;

// The window's only event receiver: routes every click, key and edit of the
// control panel to the layout, the parameter form and the run control.
class GUI : public irr::IEventReceiver {
public:
    World* world;
    CameraController* cameraController;

    PanelLayout layout;
    ParameterForm form;
    RunControl runs;

    // Empty when the font and the whole layout loaded; otherwise what failed,
    // for the one line the program prints before it exits.
    std::string loadError;

    GUI(World* world, CameraController* cameraController);

    bool OnEvent(const irr::SEvent& event) override;
    // Shows the values in the boxes and what Start will do.
    void updateGuiContents();
    // Shows the population's values in the panel; every Start then goes on
    // from it instead of a random population.
    void setStartingPopulation(const SavedPopulation& population, const std::string& fileName);

private:
    void buttonClicked(irr::s32 id);
    // Every key of the window; see KeyBindings.
    bool windowKey(const irr::SEvent::SKeyInput& key);
    void keyPressed(KeyAction action);
    void toggleView(bool& hidden, const wchar_t* hiddenLine, const wchar_t* shownLine);
    // Ctrl+Plus, Ctrl+Minus and Ctrl+0; says the new size in the log.
    void changeTextSize(KeyAction action);
    // True when the click is into the edit box being edited, whose whole
    // text it then selects.
    bool clickIntoFocusedBox(const irr::SEvent::SMouseInput& mouse);
    // The wheel zooms the camera; a left click on a car follows it. Not
    // over the panel's windows and the log, nor over the run's panels.
    bool mouseOnArena(const irr::SEvent::SMouseInput& mouse);
    // Null when the click is on no car.
    Vehicle* carAt(irr::s32 x, irr::s32 y) const;
    void parametersEdited();
    void toggleGraph();
    // Key N; says in the log why the panel does not show in the top-down camera.
    void toggleNetwork();
    void togglePause();
    void startRun();
    void continueRun();
    // Shows the run's windows, then lets `begin` begin the run and logs its line.
    template <typename Begin>
    void beginRun(Begin begin);
    void stopRun();
    // The parameter window's line on what Start will do, and its buttons.
    void showPlan();
    // What Start will do, around the name of the population it goes on from.
    StaticTextFit::Compose planFor() const;
    void openLoadDialog();
    void loadPopulation(const std::string& path);
    void savePopulation();
    // Writes what the fitness graph shows as CSV into the data folder.
    void saveFitnessHistory();
    void logLine(const std::string& line);
    void logLines(const std::string& first, const std::string& second);

    LoadDialog loadDialog;
};

} // namespace modules
