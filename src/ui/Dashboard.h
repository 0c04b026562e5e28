#pragma once

#include <cstdint>
#include <vector>

#include "monitor/MonitorLayout.h"
#include "monitor/TextSize.h"
#include "monitor/ThroughputMeter.h"
#include "ui/FitnessGraph.h"
#include "ui/FitnessRecorder.h"
#include "ui/GenerationProgress.h"
#include "ui/NetworkPanel.h"
#include "ui/PanelCanvas.h"

namespace modules {

class World;

// What the window shows of a run besides the arena: the generation's
// progress, the fitness graph and the followed car's network. It watches the
// world from outside, as one of its generation observers, and is drawn over
// the scene, under the panel's windows.
class Dashboard {
public:
    MonitorLayout layout;
    // One history column for every two pixel columns of the graph panel.
    FitnessRecorder recorder;
    // What the user asked for; a panel shows only while it can.
    bool graphShown;
    bool networkShown;
    // The run's seed as the progress panel names it.
    irr::core::stringw randomSource;
    // Key F1, in every state.
    bool helpShown;
    // The size the overlays and the log write in (TextSize).
    int textSize;

    // Lays the panels out clear of the panel's run windows and the log, which
    // must exist by now, in the screen's text size. Every size's font must
    // have passed its check.
    explicit Dashboard(World& world);
    ~Dashboard();
    Dashboard(const Dashboard&) = delete;
    Dashboard& operator=(const Dashboard&) = delete;

    // A new run, begun or taken up in the world: a new graph from the
    // world's next generation, fresh counts.
    void runStarted();
    // The world's steps since the last count.
    void countSteps(long taken);
    void draw();
    // Over the panel's windows too.
    void drawHelp();

    // Writes the overlays and the log in that size and lays them out anew.
    void setTextSize(int size);
    // The size the screen calls for (TextSize::forScreen).
    int screenTextSize() const;
    // The font of a size; the panel's own should that one not have loaded.
    irr::gui::IGUIFont* font(int size) const;
    // The size the help is written in: the chosen one, or the largest
    // smaller one that the help fits the screen in.
    int helpTextSize() const;

    bool progressVisible() const;
    bool graphVisible() const;
    // Only while the camera follows a car.
    bool networkVisible() const;
    // Whether a shown panel, or the help, lies under this point of the screen.
    bool covers(int x, int y) const;

private:
    // Its number, fitness and rank under the progress line.
    void drawFollowedCar();

    World& world;
    irr::gui::IGUIFont* fonts[TextSize::COUNT];
    PanelCanvas canvas;
    GenerationProgress progress;
    FitnessGraph graph;
    NetworkPanel networkPanel;
    ThroughputMeter meter;
    std::uint64_t steps;
    bool meteringFastMode;
    // The cars' fitness, kept from frame to frame, for the followed car's rank.
    std::vector<float> fitness;
};

} // namespace modules
