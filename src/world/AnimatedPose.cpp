#include "world/AnimatedPose.h"

#include "world/PortableRotation.h"

using namespace irr;

namespace modules {

AnimatedPose::AnimatedPose(scene::ISceneNode* node) : node(node)
{
    notePose();
}

void AnimatedPose::animateNode(scene::ISceneNode* animated, u32)
{
    if (animated == node)
        notePose();
}

scene::ISceneNodeAnimator* AnimatedPose::createClone(scene::ISceneNode* clone, scene::ISceneManager*)
{
    return new AnimatedPose(clone);
}

void AnimatedPose::notePose()
{
    position = node->getPosition();
    rotation = node->getRotation();
    scale = node->getScale();
}

// ISceneNode::getRelativeTransformation and updateAbsolutePosition. The
// parent's transformation is the engine's own: the cars' parent is the
// scene's root, which never turns, and the sine and cosine of 0 are exact
// in every library.
core::matrix4 AnimatedPose::transformation() const
{
    core::matrix4 relative;
    setPortableRotationDegrees(relative, rotation);
    relative.setTranslation(position);
    if (scale != core::vector3df(1.f, 1.f, 1.f)) {
        core::matrix4 scaling;
        scaling.setScale(scale);
        relative *= scaling;
    }
    scene::ISceneNode* parent = node->getParent();
    return parent ? parent->getAbsoluteTransformation() * relative : relative;
}

} // namespace modules
