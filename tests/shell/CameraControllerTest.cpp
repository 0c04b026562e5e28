/*
 * Drives the camera controller of an engine started for each test and checks where the camera
 * goes. A mode or a followed car determines a position goal and a target goal, and each update
 * moves the camera a fixed share of the way towards both, or leaves it alone when it is close
 * enough. The expected positions come from the same share constants the controller's glide uses,
 * whose bits are pinned separately.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "shell/CameraController.h"
#include "shell/CameraReach.h"
#include "shell/Engine.h"
#include "nn/NeuralNetwork.h"
#include "support/NullEngine.h"
#include "world/Vehicle.h"
#include "world/World.h"

using irr::core::vector3df;
using modules::CameraController;
using modules::engine;

namespace {

// Copies the bytes instead of casting the pointer, which would break the aliasing rules.
std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares to within four units in the last place, so a different order of rounding in a step
// passes, while a glide from a tiny value towards zero still shows.
void expectExactly(const vector3df& actual, const vector3df& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Z, expected.Z);
}

// One frame of glide: about 0.967 of the current value plus 0.033 of the goal. From 0 towards 1 it
// gives 0.033.
vector3df step(const vector3df& current, const vector3df& goal)
{
    return current * modules::CameraReach::GLIDE.keep + goal * modules::CameraReach::GLIDE.take;
}

class CameraControllerTest : public ::testing::Test {
protected:
    // Must stay declared before the controller pointer: members are initialised in order, and
    // starting the engine is what sets engine.cameraController. Each test asserts that the start
    // succeeded before it uses the pointer.
    NullEngine env;
    CameraController* controller = engine.cameraController;
    irr::scene::ICameraSceneNode* camera() { return controller->camera; }
};

} // namespace

TEST(CameraSmoothing, FactorsAreTheSinglePrecisionValues)
{
    EXPECT_EQ(bitsOf(modules::CameraReach::GLIDE.keep), 0x3F778264u);
    EXPECT_EQ(bitsOf(modules::CameraReach::GLIDE.take), 0x3D07D9C0u);
}

TEST_F(CameraControllerTest, StartsAtTheOverviewAndStaysThere)
{
    ASSERT_TRUE(env.started);
    EXPECT_EQ(controller->type, modules::ECT_TOP_DOWN);
    EXPECT_EQ(controller->followedVehicle, nullptr);
    EXPECT_EQ(engine.sceneManager->getActiveCamera(), camera());
    EXPECT_FLOAT_EQ(camera()->getNearValue(), 0.01f);
    EXPECT_FLOAT_EQ(camera()->getFOV(), 1.2566371f);
    // The camera begins at its goal, so repeated frames must not make it drift.
    for (int frame = 0; frame < 5; ++frame)
        controller->update(false);
    expectExactly(camera()->getPosition(), vector3df(4, 6, 0));
    expectExactly(camera()->getTarget(), vector3df(0, 0, 0));
}

TEST_F(CameraControllerTest, ToleranceIsPerComponentAndOneOutsiderMovesBoth)
{
    ASSERT_TRUE(env.started);
    const vector3df nearPosition(4.0000005f, 6, 0);
    // This component shows whether the camera moved: a step towards 0 would shrink it to about
    // 4.83e-7, far outside the comparison's tolerance.
    const vector3df nearTarget(0, 0.0000005f, 0);
    camera()->setPosition(nearPosition);
    camera()->setTarget(nearTarget);
    controller->update(false);
    expectExactly(camera()->getPosition(), nearPosition);
    expectExactly(camera()->getTarget(), nearTarget);

    // Only Z is out of tolerance now. The target is still within its own, yet it must glide as
    // well, so that position and target move together.
    const vector3df farPosition(4, 6, 0.00001f);
    camera()->setPosition(farPosition);
    controller->update(false);
    expectExactly(camera()->getPosition(), step(farPosition, CameraController::OVERVIEW_POSITION));
    expectExactly(camera()->getTarget(), step(nearTarget, CameraController::OVERVIEW_TARGET));
}

TEST_F(CameraControllerTest, FollowWithoutAVehicleHeadsForTheOverview)
{
    ASSERT_TRUE(env.started);
    controller->setCameraType(modules::ECT_FOLLOW);
    // A goal that is plainly wrong shows that update itself sets the goals anew when there is no
    // car to follow. The camera already stands at the overview, so it stays put.
    controller->positionGoal = vector3df(9, 9, 9);
    controller->update(false);
    expectExactly(controller->positionGoal, CameraController::OVERVIEW_POSITION);
    expectExactly(controller->targetGoal, CameraController::OVERVIEW_TARGET);
    expectExactly(camera()->getPosition(), vector3df(4, 6, 0));
}

TEST_F(CameraControllerTest, FollowsAVehicleAndGlidesBackWhenTopDownIsChosen)
{
    ASSERT_TRUE(env.started);
    modules::NeuralNetwork network;
    modules::Vehicle vehicle(engine.sceneManager, network, engine.world->wallSelector, nullptr, vector3df(1, 0, 2));
    controller->followedVehicle = &vehicle;

    // Choosing the follow mode alone changes no goal; the next frame does.
    controller->setCameraType(modules::ECT_FOLLOW);
    expectExactly(controller->positionGoal, CameraController::OVERVIEW_POSITION);

    const vector3df startPosition = camera()->getPosition();
    const vector3df startTarget = camera()->getTarget();
    controller->update(false);
    // The position goal is the car's place plus (1.5, 1.5, 0): 1 + 1.5, 0 + 1.5 and 2 + 0. The
    // target goal is the car itself.
    expectExactly(controller->positionGoal, vector3df(2.5f, 1.5f, 2));
    expectExactly(controller->targetGoal, vector3df(1, 0, 2));
    expectExactly(camera()->getPosition(), step(startPosition, vector3df(2.5f, 1.5f, 2)));
    expectExactly(camera()->getTarget(), step(startTarget, vector3df(1, 0, 2)));

    // The remaining way shrinks by the kept share every frame: about 36 % after 30 frames.
    for (int frame = 1; frame < 30; ++frame)
        controller->update(false);
    // The update above was frame 1 and the loop adds 29, so the share left is 0.96683 to the power
    // of 30, about 0.364.
    const float remaining = camera()->getPosition().getDistanceFrom(vector3df(2.5f, 1.5f, 2)) /
                            startPosition.getDistanceFrom(vector3df(2.5f, 1.5f, 2));
    EXPECT_NEAR(remaining, 0.364f, 0.002f);

    // Unlike the follow mode, this choice resets the goals at once; the camera itself moves only
    // at the next update.
    controller->setCameraType(modules::ECT_TOP_DOWN);
    expectExactly(controller->positionGoal, CameraController::OVERVIEW_POSITION);
    expectExactly(controller->targetGoal, CameraController::OVERVIEW_TARGET);
    const vector3df before = camera()->getPosition();
    controller->update(false);
    expectExactly(camera()->getPosition(), step(before, CameraController::OVERVIEW_POSITION));
    // The car is a local and dies before the fixture shuts the engine down, so the controller must
    // not keep a pointer to it.
    controller->followedVehicle = nullptr;
}
