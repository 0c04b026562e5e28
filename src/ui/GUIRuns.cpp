// What the panel's run and file actions do: the boxes read, Start,
// Continue and Stop, Load and the plan line, the saves, and the log lines
// that answer them.
#include "ui/GUI.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/FitnessHistoryFile.h"
#include "platform/UserDataFolder.h"
#include "run/StartPlan.h"
#include "shell/Engine.h"
#include "ui/Dashboard.h"
#include "ui/ScreenLog.h"
#include "ui/StaticTextFit.h"
#include "ui/WindowPanel.h"
#include "ui/WindowTitle.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

// From this many cars on, a run's start says how to hide the sensor lines.
constexpr int MANY_CARS = 300;

} // namespace

void GUI::parametersEdited()
{
    const std::string refusal = form.read();
    if (!refusal.empty()) {
        layout.statusLine->setText(core::stringw(refusal.c_str()).c_str());
        logLines(refusal, "The boxes show the stored values again.");
    } else if (form.editTaken()) {
        layout.statusLine->setText(L"");
    }
    showPlan();
}

void GUI::startRun()
{
    if (runs.running())
        return;
    if (const std::optional<TwoLines> refusal = runs.startRefusal(form.parameters)) {
        logLines(refusal->first, refusal->second);
        return;
    }
    if (*layout.statusLine->getText()) {
        logLine("Starting with the stored values shown in the boxes.");
        layout.statusLine->setText(L"");
    }
    beginRun([this] { return runs.start(form.parameters, form.seed, engine.timer->getTime()); });
    showPlan();
    if (windowPanel()->dashboard)
        windowPanel()->dashboard->runStarted();
}

void GUI::continueRun()
{
    if (runs.running() || !runs.canContinue())
        return;
    // The run's own values, whatever the boxes were changed to since Stop.
    form.parameters = runs.stopped()->parameters;
    updateGuiContents();
    beginRun([this] { return runs.continueStopped(engine.timer->getTime()); });
}

template <typename Begin>
void GUI::beginRun(Begin begin)
{
    PanelLayout::hide(layout.parameterWindow);
    layout.cameraWindow->setVisible(true);
    layout.runWindow->setVisible(true);
    engine.pause.reset();
    layout.pauseButton->setText(L"Pause");
    logLine(begin());
    // Hundreds of cars' red sensor lines cover the arena and every car.
    if (engine.world->vehicleCount > MANY_CARS)
        logLine("With " + std::to_string(engine.world->vehicleCount) +
                " cars the sensor lines cover the arena: L hides them.");
    if (windowPanel()->dashboard)
        windowPanel()->dashboard->randomSource = core::stringw(runs.randomSource().c_str());
    engine.device->setWindowCaption(WindowTitle::text(runs.randomSource()).c_str());
    // The run's seed stays in its box through Stop and Continue, so that
    // Start repeats the run.
    form.seed = runs.runSeed();
    form.write();
}

void GUI::stopRun()
{
    layout.parameterWindow->setVisible(true);
    PanelLayout::hide(layout.cameraWindow);
    PanelLayout::hide(layout.runWindow);
    const std::string kept = runs.stop();
    // The run's cars went: the camera and the panel let go of them now.
    engine.takeWorldEvents();
    engine.device->setWindowCaption(WindowTitle::text(runs.randomSource()).c_str());
    engine.pause.reset();
    windowPanel()->screenLog->clear();
    if (!kept.empty())
        logLine(kept);
    showPlan();
}

void GUI::openLoadDialog()
{
    std::string problem;
    const std::string folder = UserDataFolder::path(problem);
    if (folder.empty()) {
        const std::string refusal = "No data folder to list: " + problem;
        StaticTextFit::show(layout.planText, refusal);
        logLine(refusal);
        return;
    }
    loadDialog.open(folder);
}

void GUI::loadPopulation(const std::string& path)
{
    if (path.empty() || runs.running())
        return;
    loadDialog.close();
    const std::string problem = runs.load(path);
    if (!problem.empty()) {
        // The log has it whole; the panel names the file alone, and
        // shortens the refusal as far as what Start will do still, as
        // before the refusal, shows whole after it.
        logLine("Not loaded: " + problem);
        std::string refusal = problem;
        if (problem.rfind(path, 0) == 0)
            refusal = std::filesystem::path(path).filename().string() + problem.substr(path.size());
        StaticTextFit::showAbove(layout.planText, "Not loaded: " + refusal, planFor(), runs.startingPopulationName);
        return;
    }
    form.parameters = runs.startingPopulation->parameters;
    updateGuiContents();
}

StaticTextFit::Compose GUI::planFor() const
{
    return [this](const std::string& name) {
        return StartPlan::describe(runs.startingPopulation.get(), name, form.parameters);
    };
}

void GUI::showPlan()
{
    StaticTextFit::showNaming(layout.planText, planFor(), runs.startingPopulationName);
    layout.continueButton->setVisible(runs.canContinue());
    layout.newPopulationButton->setVisible(runs.startingPopulation != nullptr);
}

void GUI::setStartingPopulation(const SavedPopulation& population, const std::string& fileName)
{
    runs.startFrom(population, fileName);
    form.parameters = population.parameters;
    updateGuiContents();
}

void GUI::savePopulation()
{
    const TwoLines said = runs.save();
    if (said.second.empty())
        logLine(said.first);
    else
        logLines(said.first, said.second);
}

void GUI::saveFitnessHistory()
{
    if (!windowPanel()->dashboard)
        return;
    const std::vector<std::string> said =
        FitnessHistoryFile::saveInDataFolder(windowPanel()->dashboard->recorder.history, std::time(nullptr));
    if (said.size() == 1)
        logLine(said[0]);
    else
        logLines(said[0], said[1]);
}

void GUI::logLine(const std::string& line)
{
    windowPanel()->screenLog->writeLine(core::stringw(line.c_str()).c_str());
}

void GUI::logLines(const std::string& first, const std::string& second)
{
    windowPanel()->screenLog->writeLines(core::stringw(first.c_str()).c_str(), core::stringw(second.c_str()).c_str());
}

void GUI::updateGuiContents()
{
    form.write();
    showPlan();
}

} // namespace modules
