#pragma once

#include "shell/Engine.h"
#include "ui/WindowPanel.h"

// Starts the program's engine on the null driver (no window) for one test and
// shuts it down afterwards, so that every test sees a fresh scene.
class NullEngine {
public:
    explicit NullEngine(bool withPanel = false, irr::u32 width = 1280, irr::u32 height = 720)
    {
        modules::StartOptions options;
        options.driverType = irr::video::EDT_NULL;
        options.windowSize = irr::core::dimension2d<irr::u32>(width, height);
        options.fullscreen = false;
        if (withPanel)
            options.makePanel = modules::WindowPanel::maker();
        started = modules::engine.startUp(options);
    }
    ~NullEngine() { modules::engine.shutDown(); }
    NullEngine(const NullEngine&) = delete;
    NullEngine& operator=(const NullEngine&) = delete;

    bool started = false;
};
