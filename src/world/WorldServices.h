#pragma once

#include <functional>
#include <irrlicht.h>

namespace modules {

// What the world needs from the program around it, handed to it at its
// creation: the world reaches nothing else outside its own room.
struct WorldServices {
    // Holds the arena, the cars and the items; the media folder is already
    // in its file system.
    irr::scene::ISceneManager* sceneManager = nullptr;
    // Takes the warnings of the world's set-up.
    irr::ILogger* logger = nullptr;
    // Takes the lines a run reports as it goes (a generation's end); empty
    // for none.
    std::function<void(const wchar_t* line)> writeLine;
    // Told just before the cars of a generation are destroyed, so that
    // nothing outside keeps pointing at one; empty for none.
    std::function<void()> carsGoing;
};

} // namespace modules
