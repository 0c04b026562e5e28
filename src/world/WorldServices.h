#pragma once

#include <irrlicht.h>

namespace modules {

// What the world needs from the program around it, handed to it at its
// creation: the world reaches nothing else outside its own room, and hands
// what happens in it over as WorldEvents.
struct WorldServices {
    // Holds the arena, the cars and the items; the media folder is already
    // in its file system.
    irr::scene::ISceneManager* sceneManager = nullptr;
    // Takes the warnings of the world's set-up.
    irr::ILogger* logger = nullptr;
};

} // namespace modules
