/*
 * Tests the walls as obstacles, with the triangle selector that the fixture builds from walls.b3d.
 * Rays measure where the outer and inner walls stand and whether the outline is closed. Bodies
 * pushed step by step through the collision animator then show that the walls stop them from both
 * sides.
 */
#include "MediaTestSupport.h"

#include <cmath>

using irr::core::vector3df;

namespace {

// Items land within this distance of the centre on X and on Z.
constexpr float PLACEMENT_LIMIT = 4.4996f;
constexpr float ITEM_RADIUS = 0.05f;
// Equal to the radius, so an item at this height rests on the floor at 0.
constexpr float ITEM_HEIGHT = 0.05f;

class MediaWalls : public MediaTest {
protected:
    irr::scene::ISceneNode* walls = nullptr;
    irr::scene::ITriangleSelector* selector = nullptr;

    void SetUp() override
    {
        MediaTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this test the
        // code would go on with a null scene manager.
        ASSERT_FALSE(HasFatalFailure());
        irr::scene::IAnimatedMesh* mesh = loadMesh("walls.b3d");
        ASSERT_NE(mesh, nullptr);
        walls = sceneManager->addAnimatedMeshSceneNode(mesh);
        ASSERT_NE(walls, nullptr);
        // Built as the program builds it.
        selector = sceneManager->createOctreeTriangleSelector(mesh->getMesh(0), walls, 1);
        ASSERT_NE(selector, nullptr);
    }

    void TearDown() override
    {
        // The selector came from a create method, so this fixture holds a reference and must give
        // it back while the device still exists. The walls node belongs to the scene and is not
        // dropped.
        if (selector)
            selector->drop();
        MediaTest::TearDown();
    }

    // The nearest wall point on the segment, if any.
    bool hit(vector3df from, vector3df to, vector3df& point)
    {
        irr::core::triangle3df triangle;
        irr::scene::ISceneNode* node = nullptr;
        return sceneManager->getSceneCollisionManager()->getCollisionPoint(irr::core::line3df(from, to), selector,
                                                                           point, triangle, node);
    }

    // Moves a node with a collision ellipsoid from `start` by `step` as many
    // times as given, as the frame loop's animation passes would.
    vector3df push(vector3df start, vector3df step, int steps, vector3df ellipsoid)
    {
        irr::scene::ISceneNode* body = sceneManager->addEmptySceneNode();
        body->setPosition(start);
        // The two zero vectors mean no gravity and an ellipsoid centred on the node's position, so
        // only `step` moves the body.
        irr::scene::ISceneNodeAnimator* response = sceneManager->createCollisionResponseAnimator(
            selector, body, ellipsoid, vector3df(0, 0, 0), vector3df(0, 0, 0), 0.0f);
        body->addAnimator(response);
        // The node holds its own reference to the animator, so the one from the create call is
        // given up here.
        response->drop();
        // Time 0 would reset the animator, and its first pass only records.
        irr::u32 time = 1;
        body->OnAnimate(time++);
        for (int i = 0; i < steps; ++i) {
            // Steps from where the last pass left the body, so one that has been stopped is
            // pressed against the wall again with each step.
            body->setPosition(body->getPosition() + step);
            body->OnAnimate(time++);
        }
        const vector3df end = body->getPosition();
        body->remove();
        return end;
    }
};

} // namespace

TEST_F(MediaWalls, OuterWallsStandJustOutsideThePlacementAreaWithoutGaps)
{
    // Rays from inside the arena to outside, along each side, every 5 cm.
    struct Side {
        const char* name;
        vector3df outwards;
        vector3df along;
    };
    const Side sides[] = {
        {"+X", {1, 0, 0}, {0, 0, 1}},
        {"-X", {-1, 0, 0}, {0, 0, 1}},
        {"+Z", {0, 0, 1}, {1, 0, 0}},
        {"-Z", {0, 0, -1}, {1, 0, 0}},
    };
    for (const Side& side : sides) {
        // Runs from -4.4996 in steps of 0.05, which makes 180 rays for each side.
        for (float offset = -PLACEMENT_LIMIT; offset <= PLACEMENT_LIMIT; offset += 0.05f) {
            SCOPED_TRACE(testing::Message() << side.name << " wall at offset " << offset);
            const vector3df base = side.along * offset + vector3df(0, ITEM_HEIGHT, 0);
            vector3df point;
            ASSERT_TRUE(hit(base + side.outwards * 4.0f, base + side.outwards * 6.0f, point));
            // Projecting on the outward direction gives a positive distance on each side: a hit at
            // X = -4.55 on the -X wall gives 4.55.
            const float distance = point.dotProduct(side.outwards);
            EXPECT_GT(distance, PLACEMENT_LIMIT);
            EXPECT_LT(distance, 4.6f);
        }
    }
}

TEST_F(MediaWalls, NoRayFromTheCentreLeavesTheArena)
{
    for (int i = 0; i < 32; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * irr::core::PI / 32.0f;
        const vector3df direction(std::cos(angle), 0, std::sin(angle));
        SCOPED_TRACE(testing::Message() << "direction " << direction.X << ", " << direction.Z);
        vector3df point;
        // A length of 20 is well beyond the corners, which lie about 6.4 from the centre. A ray
        // may meet an inner wall first, which satisfies the limits as well.
        ASSERT_TRUE(hit({0, ITEM_HEIGHT, 0}, direction * 20.0f + vector3df(0, ITEM_HEIGHT, 0), point));
        EXPECT_LT(std::fabs(point.X), 4.56f);
        EXPECT_LT(std::fabs(point.Z), 4.56f);
    }
}

TEST_F(MediaWalls, InnerWallsStandInTheArena)
{
    struct Ray {
        vector3df from, to;
        vector3df expectedHit;
    };
    // Each ray starts on the centre's side of an inner wall and ends behind it, so the nearest hit
    // must be the face at 2.45.
    const Ray rays[] = {
        {{0, ITEM_HEIGHT, -2}, {-4, ITEM_HEIGHT, -2}, {-2.45f, ITEM_HEIGHT, -2}},
        {{2, ITEM_HEIGHT, 0}, {2, ITEM_HEIGHT, -4}, {2, ITEM_HEIGHT, -2.45f}},
        {{0, ITEM_HEIGHT, 2}, {4, ITEM_HEIGHT, 2}, {2.45f, ITEM_HEIGHT, 2}},
        {{-2, ITEM_HEIGHT, 0}, {-2, ITEM_HEIGHT, 4}, {-2, ITEM_HEIGHT, 2.45f}},
    };
    for (const Ray& ray : rays) {
        vector3df point;
        ASSERT_TRUE(hit(ray.from, ray.to, point));
        EXPECT_TRUE(point.equals(ray.expectedHit, 1e-3f)) << point.X << " " << point.Y << " " << point.Z;
    }
}

TEST_F(MediaWalls, BlockBodiesComingFromEitherSide)
{
    const vector3df item(ITEM_RADIUS, ITEM_RADIUS, ITEM_RADIUS);
    // Half of each edge of the car's bounding box, at the car's height of 0.
    const vector3df car(0.06f, 0.035f, 0.1f);
    struct Case {
        const char* name;
        vector3df start;
        vector3df step;
        vector3df ellipsoid;
        // The body must end on this side of `limit` along `step`.
        float limit;
    };
    // Limits are measured along the step, so they can be negative. An item coming from outside the
    // +X wall moves along -X and stops at X = 4.70, which counts as -4.70, or -(4.65 + 0.05).
    const Case cases[] = {
        {"item into +X wall", {4.3f, ITEM_HEIGHT, 1}, {0.02f, 0, 0}, item, 4.55f - ITEM_RADIUS},
        {"item into +X wall from outside", {5.0f, ITEM_HEIGHT, 1}, {-0.02f, 0, 0}, item, -(4.65f + ITEM_RADIUS)},
        {"item into -Z wall", {-1, ITEM_HEIGHT, -4.3f}, {0, 0, -0.02f}, item, 4.55f - ITEM_RADIUS},
        {"item into -Z wall from outside", {-1, ITEM_HEIGHT, -5.0f}, {0, 0, 0.02f}, item, -(4.65f + ITEM_RADIUS)},
        {"car into +Z wall", {0, 0, 4.0f}, {0, 0, 0.02f}, car, 4.55f - 0.1f},
        {"car into -X wall", {-4.0f, 0, 0}, {-0.02f, 0, 0}, car, 4.55f - 0.06f},
        {"car into an inner wall", {-2.0f, 0, -2.0f}, {-0.02f, 0, 0}, car, 2.45f - 0.06f},
        {"car into the back of an inner wall", {-3.0f, 0, -2.0f}, {0.02f, 0, 0}, car, -2.55f - 0.06f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sixty steps of 0.02 cover 1.2, enough to carry each body past its limit if nothing
        // stopped it: the first item would get from 4.3 to 5.5.
        const vector3df end = push(c.start, c.step, 60, c.ellipsoid);
        // Copies the step because normalize changes the vector it is called on, and the case is
        // constant.
        const vector3df direction = vector3df(c.step).normalize();
        EXPECT_LE(end.dotProduct(direction), c.limit + 1e-3f) << end.X << " " << end.Y << " " << end.Z;
        // It did move up to the wall.
        EXPECT_GT(end.dotProduct(direction), c.limit - 0.05f) << end.X << " " << end.Y << " " << end.Z;
    }
}
