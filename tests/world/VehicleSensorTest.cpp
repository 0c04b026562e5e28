/*
 * Checks how a sensor's segment is laid out relative to its body, carried into the world and read
 * against items and walls. The fixture keeps one sensor, the node it sits on and an item manager;
 * the tests place items or build a wall selector and compare the readings. Readings come from the
 * stored absolute line, so the order matters: the node updates its absolute transformation, the
 * sensor refreshes its line from that, and only then is a reading taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/NullEngine.h"
#include "world/ItemManager.h"
#include "world/VehicleSensor.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::core::vector3df;
using modules::engine;
using modules::ItemManager;
using modules::VehicleSensor;

namespace {

void expectNear(const vector3df& actual, const vector3df& expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-6);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-6);
    EXPECT_NEAR(actual.Z, expected.Z, 1e-6);
}

// A 2-unit sensor on a body at the origin, pointing straight along -Z, so the
// segment runs from (0, 0, 0) to (0, 0, -2).
class VehicleSensorTest : public ::testing::Test {
protected:
    // If the engine did not start, the assertion leaves before sceneManager is used and the test
    // body is skipped. TearDown still runs then, which is why the pointers start as null.
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        body = engine.sceneManager->addEmptySceneNode();
        sensor = new VehicleSensor(body, vector3df(0, 0, 0), vector3df(0, 0, -1), 2.0f);
        items = new ItemManager(engine.world, 0);
    }
    // The body is not deleted here because the scene graph owns it. The engine is still up at this
    // point, since env is destroyed only after TearDown.
    void TearDown() override
    {
        delete items;
        delete sensor;
    }

    void placeItems(const std::vector<vector3df>& positions)
    {
        for (const vector3df& position : positions)
            items->addItem(position);
    }

    NullEngine env;
    irr::scene::ISceneNode* body = nullptr;
    VehicleSensor* sensor = nullptr;
    ItemManager* items = nullptr;
};

} // namespace

// The direction (0.25, 0, -1) is 1.0307764 long, so scaling it to length 2 multiplies it by
// 1.9402851, which gives X = 0.48507127. The length of the direction passed in has no effect: (0,
// 0, -5) from the base (1, 0, 1) still ends 2 units on, at (1, 0, -1).
TEST_F(VehicleSensorTest, SegmentIsTheNormalisedDirectionTimesTheLength)
{
    VehicleSensor left(body, vector3df(0, 0, 0), vector3df(0.25f, 0, -1), 2.0f);
    VehicleSensor right(body, vector3df(0, 0, 0), vector3df(-0.25f, 0, -1), 2.0f);
    expectNear(left.relativeLine.start, vector3df(0, 0, 0));
    expectNear(left.relativeLine.end, vector3df(0.48507127f, 0, -1.9402851f));
    expectNear(right.relativeLine.end, vector3df(-0.48507127f, 0, -1.9402851f));

    VehicleSensor offset(body, vector3df(1, 0, 1), vector3df(0, 0, -5), 2.0f);
    expectNear(offset.relativeLine.end, vector3df(1, 0, -1));
}

// Construction fills in only the relative line. The absolute one keeps Irrlicht's default, (0, 0,
// 0) to (1, 1, 1), so a reading taken before the first refresh would be along that diagonal.
TEST_F(VehicleSensorTest, AbsoluteLineIsTheDefaultSegmentUntilTheFirstRefresh)
{
    expectNear(sensor->absoluteLine.start, vector3df(0, 0, 0));
    expectNear(sensor->absoluteLine.end, vector3df(1, 1, 1));
    sensor->updateAbsoluteLine(body->getAbsoluteTransformation());
    expectNear(sensor->absoluteLine.end, vector3df(0, 0, -2));
}

TEST_F(VehicleSensorTest, AbsoluteLineFollowsTheBodyOnlyAfterItsTransformationIsUpdated)
{
    VehicleSensor left(body, vector3df(0, 0, 0), vector3df(0.25f, 0, -1), 2.0f);
    body->setPosition(vector3df(1, 0, 2));
    body->setRotation(vector3df(0, 90, 0));
    left.updateAbsoluteLine(body->getAbsoluteTransformation());
    expectNear(left.absoluteLine.start, vector3df(0, 0, 0));
    expectNear(left.absoluteLine.end, vector3df(0.48507127f, 0, -1.9402851f));

    // setPosition and setRotation change only the relative transformation, so the first refresh
    // above still saw the body at the origin.
    body->updateAbsolutePosition();
    left.updateAbsoluteLine(body->getAbsoluteTransformation());
    expectNear(left.absoluteLine.start, vector3df(1, 0, 2));
    // Heading 90 turns local -Z to world -X and local +X to world -Z.
    expectNear(left.absoluteLine.end, vector3df(1 - 1.9402851f, 0, 2 - 0.48507127f));
}

// A reading is the straight distance from the item to the tip, divided by the length, for items
// less than 0.1 from the segment. At 0.0999 to the side of the middle that is sqrt(1 + 0.0999²) /
// 2 = 0.50248881, not the 0.5 a projection onto the segment would give. An item 0.05 behind the
// base is 2.05 from the tip and reads 1.025, so 1 is no upper bound.
TEST_F(VehicleSensorTest, ItemReadings)
{
    struct Case {
        const char* name;
        std::vector<vector3df> items;
        float expected;
    };
    const Case cases[] = {
        {"no items", {}, 0.0f},
        {"at the base", {{0, 0, 0}}, 1.0f},
        {"halfway", {{0, 0, -1}}, 0.5f},
        {"at the tip", {{0, 0, -2}}, 0.0f},
        {"beyond the tip", {{0, 0, -2.2f}}, 0.0f},
        {"0.1f off the segment lies beyond 0.1", {{0.1f, 0, -1}}, 0.0f},
        {"the float just under 0.1 off the segment", {{std::nextafter(0.1f, 0.0f), 0, -1}}, 0.5024938f},
        {"0.0999 off the segment", {{0.0999f, 0, -1}}, 0.50248881f},
        {"just behind the base reads above 1", {{0, 0, 0.05f}}, 1.025f},
        {"nearest to the base wins", {{0, 0, -1.5f}, {0, 0, -0.5f}, {0, 0, -1}}, 0.75f},
        {"unseen items do not count", {{0.5f, 0, -0.2f}, {0, 0, -1}}, 0.5f},
        {"equally near: earlier item wins", {{0, 0, -0.05f}, {0, 0, 0.05f}}, 0.975f},
        {"equally near, other order", {{0, 0, 0.05f}, {0, 0, -0.05f}}, 1.025f},
    };
    sensor->updateAbsoluteLine(body->getAbsoluteTransformation());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items->clear();
        placeItems(c.items);
        EXPECT_NEAR(sensor->getItemProximity(items), c.expected, 1e-6);
    }
}

// A wall reads 1 minus the distance from the base to the hit over the length: a hit at 0.5 gives 1
// - 0.5 / 2 = 0.75.
TEST_F(VehicleSensorTest, WallReadings)
{
    struct Case {
        const char* name;
        std::vector<Quad> walls;
        float expected;
    };
    const Case cases[] = {
        {"no wall", {}, 0.0f},
        {"0.5 from the base", {wallAcrossZ(-0.5f)}, 0.75f},
        {"halfway", {wallAcrossZ(-1.0f)}, 0.5f},
        {"beyond the tip", {wallAcrossZ(-2.5f)}, 0.0f},
        {"behind the base", {wallAcrossZ(0.5f)}, 0.0f},
        {"beside the segment", {wallAcrossZ(-1.0f, 0.5f, 3.0f)}, 0.0f},
        {"nearest of two", {wallAcrossZ(-1.5f), wallAcrossZ(-0.5f)}, 0.75f},
    };
    sensor->updateAbsoluteLine(body->getAbsoluteTransformation());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        irr::scene::ITriangleSelector* walls = makeWallSelector(c.walls);
        EXPECT_NEAR(sensor->getWallProximity(walls), c.expected, 1e-6);
        walls->drop();
    }
}

TEST_F(VehicleSensorTest, WallsDoNotHideItems)
{
    irr::scene::ITriangleSelector* walls = makeWallSelector({wallAcrossZ(-0.5f)});
    placeItems({{0, 0, -1}});
    sensor->updateAbsoluteLine(body->getAbsoluteTransformation());
    EXPECT_NEAR(sensor->getWallProximity(walls), 0.75f, 1e-6);
    EXPECT_NEAR(sensor->getItemProximity(items), 0.5f, 1e-6);
    walls->drop();
}

// After the move the segment would run from Z = 10 to Z = 8, far from both wall and item, yet the
// readings stay until the line is refreshed.
TEST_F(VehicleSensorTest, ReadingsUseTheLineOfTheLastRefresh)
{
    irr::scene::ITriangleSelector* walls = makeWallSelector({wallAcrossZ(-0.5f)});
    placeItems({{0, 0, -1}});
    sensor->updateAbsoluteLine(body->getAbsoluteTransformation());
    body->setPosition(vector3df(0, 0, 10));
    body->updateAbsolutePosition();
    EXPECT_NEAR(sensor->getWallProximity(walls), 0.75f, 1e-6);
    EXPECT_NEAR(sensor->getItemProximity(items), 0.5f, 1e-6);

    sensor->updateAbsoluteLine(body->getAbsoluteTransformation());
    EXPECT_EQ(sensor->getWallProximity(walls), 0.0f);
    EXPECT_EQ(sensor->getItemProximity(items), 0.0f);
    walls->drop();
}
