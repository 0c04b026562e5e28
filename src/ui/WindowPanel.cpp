/*
 * Owns the log, control panel and dashboard of the window and passes the engine's calls on to
 * them. open checks the media files, then creates the three in order; until it gets that far the
 * pointers stay null, which is why the other methods test them first. A failed open returns its
 * problem as text, and an empty string means success.
 */
#include "ui/WindowPanel.h"

#include <cstdio>

#include "media/MediaFileCheck.h"
#include "monitor/TextSize.h"
#include "shell/Engine.h"
#include "ui/Dashboard.h"
#include "ui/GUI.h"
#include "ui/PanelTooltips.h"
#include "ui/ScreenLog.h"

namespace modules {

WindowPanel::WindowPanel(std::optional<int> textSize) : textSize(textSize) {}

WindowPanel::~WindowPanel()
{
    // The overlays watch the world and the control panel, so they go first.
    delete dashboard;
    dashboard = nullptr;
    delete gui;
    gui = nullptr;
    delete screenLog;
    screenLog = nullptr;
}

std::string WindowPanel::open(const StartOptions& options)
{
    // The engine's loaders trust their input: the fonts and layout are checked first.
    const MediaFileCheck media(engine.fileSystem);
    // The smallest text size's font is the panel's own.
    std::string problem;
    // Stops at the first problem, so a later size can't overwrite its message.
    for (int size = TextSize::SMALLEST; size <= TextSize::LARGEST && problem.empty(); ++size)
        problem = media.fontProblem(TextSize::fontPath(size).c_str());
    if (problem.empty())
        problem = media.layoutProblem(PanelLayout::LAYOUT_NAME);
    if (!problem.empty())
        return problem;
    screenLog = new ScreenLog(true);
    gui = new GUI(engine.world, engine.cameraController);
    // The log and the panel stay allocated on this return, and the destructor deletes them.
    if (!gui->loadError.empty())
        return gui->loadError;
    if (options.startingPopulation)
        gui->setStartingPopulation(*options.startingPopulation, options.startingPopulationName);
    gui->form.seed = options.seed;
    gui->updateGuiContents();
    dashboard = new Dashboard(*engine.world);
    if (textSize)
        dashboard->setTextSize(*textSize);
    return "";
}

void WindowPanel::countSteps(long steps)
{
    if (dashboard)
        dashboard->countSteps(steps);
}

void WindowPanel::drawOverScene(const HeldWorld&)
{
    if (dashboard)
        dashboard->draw();
    PanelTooltips::placeShown();
    // The order sets what covers what: the dashboard lies under the GUI elements, its help over
    // them.
    engine.guiEnvironment->drawAll();
    if (dashboard)
        dashboard->drawHelp();
}

void WindowPanel::writeLine(const wchar_t* line)
{
    if (screenLog)
        screenLog->writeLine(line);
}

void WindowPanel::closing()
{
    if (!gui)
        return;
    const std::string kept = gui->runs.keepLastRun();
    if (!kept.empty())
        std::printf("%s\n", kept.c_str());
}

PanelMaker WindowPanel::maker(std::optional<int> textSize)
{
    // Captures the size by value, so the maker stays usable after this call returns.
    return [textSize] { return std::make_unique<WindowPanel>(textSize); };
}

WindowPanel* windowPanel()
{
    // Gives null both for no panel and for a panel of another type.
    return dynamic_cast<WindowPanel*>(engine.panel);
}

} // namespace modules
