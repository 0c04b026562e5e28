#pragma once

#include <string>

namespace mediagen {

// The control panel in the engine's GUI layout format: the parameter window
// (100) and the windows shown during a run (200 camera, 300 fast mode, 400
// run controls and the graph's switch). Element IDs are the program's
// contract with this file.
class GuiLayout {
public:
    static std::string xml();
};

} // namespace mediagen
