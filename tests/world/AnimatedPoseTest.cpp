#include <gtest/gtest.h>

#include "support/NullEngine.h"
#include "world/AnimatedPose.h"

using irr::core::matrix4;
using irr::core::vector3df;
using modules::AnimatedPose;
using modules::engine;

namespace {

// A node with the pose keeper as its only animator, placed as a car is
// before its first animation.
class AnimatedPoseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        node = engine.sceneManager->addEmptySceneNode();
        pose = new AnimatedPose(node);
        node->addAnimator(pose);
        pose->drop();
    }

    NullEngine env;
    irr::scene::ISceneNode* node = nullptr;
    AnimatedPose* pose = nullptr;
};

void expectSameMatrix(const matrix4& actual, const matrix4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "entry " << i;
}

} // namespace

// The engine's own matrix, where the C library's sine and cosine may differ
// from the program's in the last bit; at right angles both are exact.
TEST_F(AnimatedPoseTest, IsTheEnginesTransformationAfterEachAnimation)
{
    struct Case {
        vector3df position;
        vector3df rotation;
        vector3df scale;
        float tolerance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 0.0f},
        {{3.5f, 0, -2.25f}, {0, 90, 0}, {1, 1, 1}, 0.0f},
        {{-1, 0, 4}, {0, -180, 0}, {1, 1, 1}, 0.0f},
        {{7, 0, 1}, {0, 33.3f, 0}, {1, 1, 1}, 1e-7f},
        {{0.5f, 0, 0.25f}, {0, 12345.6f, 0}, {1, 1, 1}, 1e-7f},
        {{1, 2, 3}, {10, 20, 30}, {2, 1, 0.5f}, 1e-6f},
    };
    irr::u32 timeMs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation.X << " " << c.rotation.Y << " " << c.rotation.Z);
        node->setPosition(c.position);
        node->setRotation(c.rotation);
        node->setScale(c.scale);
        node->OnAnimate(timeMs += 33);
        expectSameMatrix(pose->transformation(), node->getAbsoluteTransformation(), c.tolerance);
    }
}

// Like the engine's, the pose moves with an animation only: before the
// first, the node stands where its construction put it.
TEST_F(AnimatedPoseTest, StaysAsOfTheLastAnimation)
{
    node->setPosition(vector3df(5, 0, 5));
    node->setRotation(vector3df(0, 90, 0));
    expectSameMatrix(pose->transformation(), matrix4(), 0.0f);
    expectSameMatrix(node->getAbsoluteTransformation(), matrix4(), 0.0f);

    node->OnAnimate(33);
    const matrix4 animated = pose->transformation();
    EXPECT_EQ(animated.getTranslation(), vector3df(5, 0, 5));
    node->setPosition(vector3df(-5, 0, 1));
    node->setRotation(vector3df(0, 45, 0));
    expectSameMatrix(pose->transformation(), animated, 0.0f);

    // A hidden node is not animated, and neither moves its pose.
    node->setVisible(false);
    node->OnAnimate(66);
    expectSameMatrix(pose->transformation(), animated, 0.0f);
}
