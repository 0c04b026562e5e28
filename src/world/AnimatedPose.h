#pragma once

#include <irrlicht.h>

namespace modules {

// The pose a car's node had when the engine last animated it. Every
// animation of a node ends with the engine working out the node's absolute
// transformation from its position, rotation and scale, in its own compiled
// code and with the C library's sine and cosine. As the node's last
// animator, this notes the pose right before that, and transformation()
// works out the same matrix with the same operations and the program's own
// sine and cosine: what the sensors read from it is the same on every
// system. Like the engine's, the pose stays as it was between animations.
class AnimatedPose : public irr::scene::ISceneNodeAnimator {
public:
    // Starts from the node's pose now, as the node's construction computed it.
    explicit AnimatedPose(irr::scene::ISceneNode* node);

    void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
    irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
                                                irr::scene::ISceneManager* newManager = nullptr) override;

    // The node's absolute transformation as of its last animation.
    irr::core::matrix4 transformation() const;

private:
    irr::scene::ISceneNode* node;
    irr::core::vector3df position;
    irr::core::vector3df rotation;
    irr::core::vector3df scale;

    void notePose();
};

} // namespace modules
