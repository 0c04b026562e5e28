#include "world/WallResponse.h"

using namespace irr;

namespace modules {

namespace {

// The engine's animator offsets the ellipsoid by a translation and adds it
// back to the result; the cars use none, but adding a zero still turns a -0
// into +0, so it is added here too.
const core::vector3df NO_TRANSLATION(0, 0, 0);
const core::vector3df NO_GRAVITY(0, 0, 0);
// The car stops touching the wall it meets.
const f32 NO_SLIDING = 0.0f;

} // namespace

WallResponse::WallResponse(scene::ISceneCollisionManager* collisions, scene::ITriangleSelector* walls,
                           scene::ISceneNode* node, const core::vector3df& radius)
    : collisions(collisions), walls(walls), node(node), radius(radius), lastPosition(node->getPosition()), lastTime(0),
      firstUpdate(true), answeredAhead(false)
{
    if (walls)
        walls->grab();
}

WallResponse::~WallResponse()
{
    if (walls)
        walls->drop();
}

void WallResponse::animateNode(scene::ISceneNode* animated, u32 timeMs)
{
    if (animated != node)
        return;
    if (answeredAhead) {
        answeredAhead = false;
        return;
    }
    respond(timeMs, collisions, walls);
}

scene::ISceneNodeAnimator* WallResponse::createClone(scene::ISceneNode* clone, scene::ISceneManager*)
{
    return new WallResponse(collisions, walls, clone, radius);
}

void WallResponse::respondAhead(u32 timeMs, scene::ISceneCollisionManager* workerCollisions,
                                scene::ITriangleSelector* workerWalls)
{
    // The animation pass passes over a hidden node.
    if (!node->isVisible())
        return;
    respond(timeMs, workerCollisions, workerWalls);
    answeredAhead = true;
}

// As the engine's animator: time 0 starts over; the first pass after a start
// only notes where the node stands; later passes sweep the move since then.
void WallResponse::respond(u32 timeMs, scene::ISceneCollisionManager* with, scene::ITriangleSelector* against)
{
    if (!against)
        return;
    if (timeMs == 0) {
        firstUpdate = true;
        timeMs = lastTime;
    }
    if (firstUpdate) {
        lastPosition = node->getPosition();
        lastTime = timeMs;
        firstUpdate = false;
    }
    lastTime = timeMs;

    const core::vector3df move = node->getPosition() - lastPosition;
    core::triangle3df triangle;
    core::vector3df hit;
    bool falling = false;
    scene::ISceneNode* hitNode = nullptr;
    core::vector3df result = with->getCollisionResultPosition(against, lastPosition - NO_TRANSLATION, radius, move,
                                                              triangle, hit, falling, hitNode, NO_SLIDING, NO_GRAVITY);
    result += NO_TRANSLATION;
    node->setPosition(result);
    lastPosition = node->getPosition();
}

} // namespace modules
