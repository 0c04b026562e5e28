#pragma once

#include <irrlicht.h>

namespace modules {

// A car's collision response against the walls, run in the scene's animation
// pass like the engine's collision response animator, and computing exactly
// what that animator computes as the cars use it (no gravity, no offset of
// the ellipsoid, no sliding margin): the car's move since the last pass is
// swept through the engine's collision manager and the car is put where the
// sweep ends. Unlike the engine's, the collision manager and the walls can be
// chosen per call, so that worker threads, each with a collision manager and
// walls of its own (both keep scratch space), can answer for different cars
// at once (respondAhead); the animation pass that follows then leaves those
// cars as they are.
class WallResponse : public irr::scene::ISceneNodeAnimator {
public:
    // Reads the node's position as the last one; grabs the walls.
    WallResponse(irr::scene::ISceneCollisionManager* collisions, irr::scene::ITriangleSelector* walls,
                 irr::scene::ISceneNode* node, const irr::core::vector3df& radius);
    ~WallResponse() override;
    WallResponse(const WallResponse&) = delete;
    WallResponse& operator=(const WallResponse&) = delete;

    void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
    irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
                                                irr::scene::ISceneManager* newManager = 0) override;

    // The response the next animation pass would run, run now with the given
    // collision manager and walls, which must answer as this response's own
    // do; that pass then skips it. Touches only this response and its node,
    // so different cars may be answered on different threads at once.
    void respondAhead(irr::u32 timeMs, irr::scene::ISceneCollisionManager* collisions,
                      irr::scene::ITriangleSelector* walls);

private:
    void respond(irr::u32 timeMs, irr::scene::ISceneCollisionManager* collisions, irr::scene::ITriangleSelector* walls);

    irr::scene::ISceneCollisionManager* collisions;
    irr::scene::ITriangleSelector* walls;
    irr::scene::ISceneNode* node;
    irr::core::vector3df radius;
    irr::core::vector3df lastPosition;
    irr::u32 lastTime;
    bool firstUpdate;
    bool answeredAhead;
};

} // namespace modules
