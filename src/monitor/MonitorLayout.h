#pragma once

#include "monitor/Box.h"

namespace modules {

// Where the run's panels go on the screen: the generation's progress and the
// fitness graph below it at the top right, the followed car's network at the
// bottom right. They grow with the screen, keep clear of the run windows at
// the top left and of the log at the bottom left, and never overlap.
class MonitorLayout {
public:
    static constexpr int MARGIN = 10;
    static constexpr int GAP = 8;
    // Three rows of text and the bar: the generation and seed on one, the
    // time, the speed or the pause on the next, the followed car on the last.
    static constexpr int PROGRESS_HEIGHT = 60;

    Box progress;
    Box graph;
    Box network;
    // What the panels are laid out around.
    Box screen;
    Box runWindows;
    Box log;

    static MonitorLayout arrange(int screenWidth, int screenHeight, const Box& runWindows, const Box& log);
    // The part of the screen that the shown panels, the run windows and the
    // log leave free, where the followed car is framed.
    Box freeView(bool graphShown, bool networkShown) const;
};

} // namespace modules
