#pragma once

namespace modules {

class Engine;
class World;

// Proof that the window's thread holds the world: fast mode's steps wait
// until it lets go, and every event of the steps before has been handed
// over. What reads the world for a frame (the scene's copy, the panel, the
// highlight) takes one, and only the engine gives one (Engine::held), so
// that reading the world there without a hold does not compile.
class HeldWorld {
public:
    World& world;

private:
    friend class Engine;
    explicit HeldWorld(World& world) : world(world) {}
};

} // namespace modules
