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
    // The height of a row of text in the panel's own font, which the least
    // sizes below are given for.
    static constexpr int BASE_LINE_HEIGHT = 14;

    Box progress;
    Box graph;
    Box network;
    // What the panels are laid out around.
    Box screen;
    Box runWindows;
    Box log;

    // `lineHeight` is the overlays' row of text: the progress panel holds
    // three of them, and the network panel's least width grows with it.
    static MonitorLayout arrange(int screenWidth, int screenHeight, const Box& runWindows, const Box& log,
                                 int lineHeight = BASE_LINE_HEIGHT);
    // Three rows of text and the bar: the generation and seed on one, the
    // time, the speed or the pause on the next, the followed car on the last.
    static int progressHeight(int lineHeight);
    // The part of the screen that the shown panels, the run windows and the
    // log leave free, where the followed car is framed.
    Box freeView(bool graphShown, bool networkShown) const;
};

} // namespace modules
