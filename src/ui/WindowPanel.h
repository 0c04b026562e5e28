#pragma once

#include <optional>

#include "shell/Panel.h"

namespace modules {

class Dashboard;
class GUI;
class ScreenLog;

// The window's panel: the log, the control panel with its parameters and
// keys, and the run's overlays (Dashboard).
class WindowPanel : public Panel {
public:
    ScreenLog* screenLog = nullptr;
    GUI* gui = nullptr;
    Dashboard* dashboard = nullptr;

    // A text size (TextSize) for the overlays; none leaves it to the screen.
    explicit WindowPanel(std::optional<int> textSize = std::nullopt);
    ~WindowPanel() override;
    WindowPanel(const WindowPanel&) = delete;
    WindowPanel& operator=(const WindowPanel&) = delete;

    std::string open(const StartOptions& options) override;
    void countSteps(long steps) override;
    void drawOverScene(const HeldWorld& hold) override;
    void writeLine(const wchar_t* line) override;
    void closing() override;

    // What the engine's start-up takes to give the window its panel.
    static PanelMaker maker(std::optional<int> textSize = std::nullopt);

private:
    std::optional<int> textSize;
};

// The engine's panel while it has the window's, else null.
WindowPanel* windowPanel();

} // namespace modules
