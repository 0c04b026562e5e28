/*
 * Holds the grid selector to the answers of the engine's octree selector, bit for bit, for box
 * lists, line tests and collision responses. The fixture takes the grid from the world's walls and
 * the octree from the grid itself, so both stand for the same mesh and node. Helpers put one
 * question to both and compare the results; the tests supply random questions and ones placed
 * exactly on corners and edges. A last test builds a mesh of its own and repeats the line tests on
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "support/NullEngine.h"
#include "world/GridTriangleSelector.h"
#include "world/World.h"
#include "world/WorldTestSupport.h"

using irr::core::aabbox3df;
using irr::core::line3df;
using irr::core::triangle3df;
using irr::core::vector3df;
using irr::scene::ITriangleSelector;
using modules::engine;
using modules::GridTriangleSelector;

namespace {

// Stricter than comparing floats: 0.0 and -0.0 count as different, and so does a result off by the
// last bit. The types passed in consist of floats alone, without padding that could differ by
// chance.
bool sameBits(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// The arena's walls, asked through the grid and through the engine's own
// octree selector over the same mesh and node, which is the reference.
class GridTriangleSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        // The cast gives null if the world uses another kind of selector, and the assertion below
        // then stops the test before the pointer is used.
        grid = dynamic_cast<GridTriangleSelector*>(engine.world->wallSelector);
        ASSERT_NE(grid, nullptr);
        // Borrowed from the grid, like the grid from the world: the fixture drops neither.
        octree = grid->engineSelector();
        const irr::s32 count = grid->getTriangleCount();
        all.resize(static_cast<size_t>(count));
        irr::s32 written = 0;
        octree->getTriangles(all.data(), count, written);
        ASSERT_EQ(written, count);
    }

    // The corners and edge midpoints of every wall triangle: where ties,
    // grazing lines and touching boxes happen.
    std::vector<vector3df> landmarks() const
    {
        // Six points for each triangle. Corners shared by neighbouring triangles come up
        // repeatedly, which costs time but changes no result.
        std::vector<vector3df> points;
        for (const triangle3df& t : all) {
            points.insert(points.end(), {t.pointA, t.pointB, t.pointC, (t.pointA + t.pointB) * 0.5f,
                                         (t.pointB + t.pointC) * 0.5f, (t.pointC + t.pointA) * 0.5f});
        }
        return points;
    }

    void expectSameBoxList(const aabbox3df& box, const irr::core::matrix4* transform)
    {
        const irr::s32 count = grid->getTriangleCount();
        // Room for the whole mesh in both lists, so no answer is cut short by the size of the
        // buffer.
        std::vector<triangle3df> expected(static_cast<size_t>(count));
        std::vector<triangle3df> actual(static_cast<size_t>(count));
        // The two counts start out different, so a selector that leaves its count unset cannot
        // pass as equal.
        irr::s32 expectedCount = -1;
        irr::s32 actualCount = -2;
        octree->getTriangles(expected.data(), count, expectedCount, box, transform);
        grid->getTriangles(actual.data(), count, actualCount, box, transform);
        // Has to hold before the memory is compared, as the length below comes from the expected
        // count. The comparison covers the order of the triangles as well as which ones they are.
        ASSERT_EQ(actualCount, expectedCount);
        EXPECT_TRUE(sameBits(actual.data(), expected.data(), sizeof(triangle3df) * expectedCount));
    }

    void expectSameLineTest(const line3df& line)
    {
        irr::scene::ISceneCollisionManager* collisions = engine.sceneManager->getSceneCollisionManager();
        // Both points start at the same value, so they can be compared after a miss too: a
        // selector that writes a hit point without reporting a hit is found out unless the other
        // does the same.
        vector3df expectedHit(7, 7, 7), actualHit(7, 7, 7);
        triangle3df expectedTriangle, actualTriangle;
        irr::scene::ISceneNode* expectedNode = nullptr;
        irr::scene::ISceneNode* actualNode = nullptr;
        // The collision manager takes a pointer that is not const, while the grid hands out its
        // inner selector as const.
        const bool expected = collisions->getCollisionPoint(line, const_cast<ITriangleSelector*>(octree), expectedHit,
                                                            expectedTriangle, expectedNode);
        const bool actual = collisions->getCollisionPoint(line, grid, actualHit, actualTriangle, actualNode);
        ASSERT_EQ(actual, expected);
        EXPECT_TRUE(sameBits(&actualHit, &expectedHit, sizeof actualHit));
        EXPECT_TRUE(sameBits(&actualTriangle, &expectedTriangle, sizeof actualTriangle));
        EXPECT_EQ(actualNode, expectedNode);

        // The grid's own line test, which lists nothing for the collision manager.
        vector3df directHit(7, 7, 7);
        triangle3df directTriangle;
        irr::scene::ISceneNode* directNode = nullptr;
        ASSERT_EQ(grid->getCollisionPoint(line, directHit, directTriangle, directNode), expected);
        EXPECT_TRUE(sameBits(&directHit, &expectedHit, sizeof directHit));
        EXPECT_TRUE(sameBits(&directTriangle, &expectedTriangle, sizeof directTriangle));
        EXPECT_EQ(directNode, expectedNode);
    }

    void expectSameResponse(const vector3df& position, const vector3df& radius, const vector3df& velocity)
    {
        irr::scene::ISceneCollisionManager* collisions = engine.sceneManager->getSceneCollisionManager();
        triangle3df expectedTriangle, actualTriangle;
        vector3df expectedHit, actualHit;
        // Started with opposite values, so the two agree only if the call sets them.
        bool expectedFalling = true, actualFalling = false;
        irr::scene::ISceneNode* expectedNode = nullptr;
        irr::scene::ISceneNode* actualNode = nullptr;
        // No gravity, so the movement comes from the velocity alone.
        const vector3df none(0, 0, 0);
        const vector3df expected = collisions->getCollisionResultPosition(
            const_cast<ITriangleSelector*>(octree), position, radius, velocity, expectedTriangle, expectedHit,
            expectedFalling, expectedNode, 0.0f, none);
        const vector3df actual = collisions->getCollisionResultPosition(
            grid, position, radius, velocity, actualTriangle, actualHit, actualFalling, actualNode, 0.0f, none);
        EXPECT_TRUE(sameBits(&actual, &expected, sizeof actual));
        EXPECT_TRUE(sameBits(&actualTriangle, &expectedTriangle, sizeof actualTriangle));
        EXPECT_TRUE(sameBits(&actualHit, &expectedHit, sizeof actualHit));
        EXPECT_EQ(actualFalling, expectedFalling);
        EXPECT_EQ(actualNode, expectedNode);
    }

    // Declared first, so it is destroyed last and the engine is still there while the other
    // members go.
    NullEngine env;
    GridTriangleSelector* grid = nullptr;
    const ITriangleSelector* octree = nullptr;
    std::vector<triangle3df> all;
    // A fixed seed, and a new fixture for each test: a test begins with the same random sequence
    // whether it runs alone or after others.
    std::mt19937 random{20240611};
};

// Draws from low up to, but not including, high. Several draws within one argument list may be
// made in a different order by different compilers; that changes the questions, but both selectors
// still get the same one.
float uniform(std::mt19937& random, float low, float high)
{
    return std::uniform_real_distribution<float>(low, high)(random);
}

} // namespace

TEST_F(GridTriangleSelectorTest, IndexesTheArenaWallsInTheOctreesOrder)
{
    // Without an index the queries would go to the engine's selector, and the comparisons in the
    // other tests would hold it against itself.
    EXPECT_TRUE(grid->isIndexed());
    EXPECT_EQ(grid->getTriangleCount(), octree->getTriangleCount());
    // The grid counts as a single selector holding itself: index 0 gives it back, and an index
    // beyond that gives null.
    EXPECT_EQ(grid->getSelectorCount(), 1u);
    EXPECT_EQ(grid->getSelector(0), grid);
    EXPECT_EQ(grid->getSelector(1), nullptr);
}

// Random boxes of every size across and beyond the arena, boxes whose faces
// lie exactly on wall corners, and empty ones; as they are and scaled into
// the ellipsoid space of the collision response.
TEST_F(GridTriangleSelectorTest, BoxQueriesListWhatTheOctreeLists)
{
    irr::core::matrix4 scale;
    // Stretches a car's ellipsoid to a ball of radius 1: the factors are about 16.7, 28.6 and 10
    // for the radii 0.06, 0.035 and 0.1, the same ones the collision response test uses.
    scale.setScale(vector3df(1 / 0.06f, 1 / 0.035f, 1 / 0.1f));
    std::vector<aabbox3df> boxes;
    for (int i = 0; i < 3000; ++i) {
        const vector3df corner(uniform(random, -6, 6), uniform(random, -1, 1), uniform(random, -6, 6));
        // One box in three stays below 0.3 on a side, the others may reach 4, so both small and
        // wide queries come up.
        const float size = i % 3 == 0 ? uniform(random, 0, 0.3f) : uniform(random, 0, 4);
        // Starts as a single point and is then stretched to a second one, which keeps its lower
        // and upper edges in order.
        aabbox3df box(corner);
        box.addInternalPoint(corner +
                             vector3df(uniform(random, 0, size), uniform(random, 0, size), uniform(random, 0, size)));
        boxes.push_back(box);
    }
    for (const vector3df& point : landmarks()) {
        // Three boxes for each landmark: one without volume on the point, one beginning at it and
        // one ending at it, so that touching counts the same in both selectors.
        boxes.push_back(aabbox3df(point));
        boxes.push_back(aabbox3df(point, point + vector3df(0.1f, 0.1f, 0.1f)));
        boxes.push_back(aabbox3df(point - vector3df(0.1f, 0, 0.1f), point));
    }
    // One box around the whole arena and one far outside it, for the full list and the empty one.
    boxes.push_back(aabbox3df(-100, -100, -100, 100, 100, 100));
    boxes.push_back(aabbox3df(20, 0, 20, 21, 1, 21));
    // Swapped bounds, which the engine puts in order when it maps the box.
    for (size_t i = 0; i < 300; ++i) {
        // A copy, so adding to the list cannot disturb it. The first box has its edges swapped on
        // the three axes; swapping Y back then leaves just X and Z reversed. The first 300 entries
        // are random boxes.
        aabbox3df swapped = boxes[i];
        std::swap(swapped.MinEdge, swapped.MaxEdge);
        boxes.push_back(swapped);
        std::swap(swapped.MinEdge.Y, swapped.MaxEdge.Y);
        boxes.push_back(swapped);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameBoxList(boxes[i], nullptr);
        expectSameBoxList(boxes[i], &scale);
    }
}

// The sensors' question: random lines like a sensor's and longer, and lines
// that start, end, graze or pass exactly at wall corners and edges, where
// rounding decides and two triangles can tie.
TEST_F(GridTriangleSelectorTest, LineTestsFindWhatTheOctreeFinds)
{
    std::vector<line3df> lines;
    for (int i = 0; i < 20000; ++i) {
        // Half of the lines start at height 0 exactly, the others up to 0.5 above or below it.
        const vector3df start(uniform(random, -5, 5), i % 2 ? 0.0f : uniform(random, -0.5f, 0.5f),
                              uniform(random, -5, 5));
        const float heading = uniform(random, 0, 6.2831853f);
        // One line in ten has a random length of up to 12; the rest are 2 long.
        const float length = i % 10 == 0 ? uniform(random, 0, 12) : 2.0f;
        lines.push_back(line3df(start, start + vector3df(std::sin(heading), 0, std::cos(heading)) * length));
    }
    // From just in front of or behind a face, as a sensor of a car at a wall,
    // into the wall at any angle: faces in both windings and the faces behind
    // them are hit at nearly the same distance.
    for (int i = 0; i < 20000; ++i) {
        // Goes round the faces in turn, so each of them gets its share of lines.
        const triangle3df& face = all[static_cast<size_t>(i) % all.size()];
        // Keeping v within 1 - u keeps the point on the face: with u = 0.7, v is below 0.3. A
        // larger sum would put it beyond the edge from pointB to pointC.
        const float u = uniform(random, 0, 1), v = uniform(random, 0, 1 - u);
        const vector3df onFace = face.pointA + (face.pointB - face.pointA) * u + (face.pointC - face.pointA) * v;
        const vector3df normal = face.getNormal().normalize();
        // Up to 0.3 off the face along its normal; a negative distance starts the line behind it.
        const vector3df start = onFace + normal * uniform(random, -0.3f, 0.3f);
        const float heading = uniform(random, 0, 6.2831853f);
        lines.push_back(line3df(
            start, start + vector3df(std::sin(heading), uniform(random, -0.2f, 0.2f), std::cos(heading)) * 2.0f));
    }
    const std::vector<vector3df> points = landmarks();
    for (size_t i = 0; i < points.size(); ++i) {
        const vector3df& point = points[i];
        const vector3df flat(point.X, 0, point.Z);
        // Pairs each landmark with another place in the list, wrapping at its end: the first goes
        // with number 3, the second with number 10.
        const vector3df other = points[(i * 7 + 3) % points.size()];
        // Around each landmark, brought to height 0: a line that ends there, one that starts
        // there, two that pass through along X and Z, then one between two landmarks and finally
        // one of no length.
        lines.push_back(line3df(flat + vector3df(-1.5f, 0, 0.5f), flat));
        lines.push_back(line3df(flat, flat + vector3df(1.2f, 0, -1.6f)));
        lines.push_back(line3df(flat - vector3df(2, 0, 0), flat + vector3df(2, 0, 0)));
        lines.push_back(line3df(flat - vector3df(0, 0, 2), flat + vector3df(0, 0, 2)));
        lines.push_back(line3df(point, other));
        lines.push_back(line3df(flat, flat));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameLineTest(lines[i]);
    }
}

// A car's collision response against the walls: random moves near and into
// the walls, and moves straight at corners and along faces.
TEST_F(GridTriangleSelectorTest, CollisionResponsesMatchTheOctree)
{
    const vector3df radius(0.06f, 0.035f, 0.1f);
    for (int i = 0; i < 5000; ++i) {
        SCOPED_TRACE(i);
        const vector3df position(uniform(random, -4.7f, 4.7f), 0, uniform(random, -4.7f, 4.7f));
        // One move in four may be as long as 0.5 along an axis, several times the ellipsoid's
        // size; the others stay within 1/30.
        const float step = i % 4 == 0 ? 0.5f : 1.0f / 30;
        expectSameResponse(position, radius, vector3df(uniform(random, -step, step), 0, uniform(random, -step, step)));
    }
    for (const vector3df& point : landmarks()) {
        const vector3df flat(point.X, 0, point.Z);
        // Starts 0.2 away on both axes and moves 0.3, so the centre would pass the corner by 0.1
        // if no wall stopped it. The next two moves run at the point along X, slightly slanted,
        // and straight along Z.
        expectSameResponse(flat + vector3df(0.2f, 0, 0.2f), radius, vector3df(-0.3f, 0, -0.3f));
        expectSameResponse(flat - vector3df(0.15f, 0, 0), radius, vector3df(0.3f, 0, 0.01f));
        expectSameResponse(flat - vector3df(0, 0, 0.15f), radius, vector3df(0, 0, 0.3f));
    }
}

// Once the walls' node is no longer where it was indexed, every query goes to
// the engine's selector and still answers as it does.
TEST_F(GridTriangleSelectorTest, AMovedWallNodeStillAnswersAsTheOctree)
{
    // The node belongs to the scene; the test just moves it.
    irr::scene::ISceneNode* walls = grid->getSceneNodeForTriangle(0);
    ASSERT_NE(walls, nullptr);
    walls->setPosition(vector3df(0.5f, 0, -0.25f));
    walls->setRotation(vector3df(0, 10, 0));
    // Setting position and rotation changes the node's relative place. Its absolute transformation
    // follows with this call, and without it the walls would still stand where they were indexed.
    walls->updateAbsolutePosition();
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE(i);
        const vector3df start(uniform(random, -5, 5), 0, uniform(random, -5, 5));
        expectSameLineTest(line3df(start, start + vector3df(uniform(random, -2, 2), 0, uniform(random, -2, 2))));
        expectSameBoxList(aabbox3df(start, start + vector3df(0.3f, 0.1f, 0.3f)), nullptr);
    }
}

// Any mesh, not only the arena's: a small maze of quads with a long thin
// sliver among them, each query checked against an octree over the same mesh.
TEST(GridTriangleSelector, AnswersAsTheOctreeForOtherMeshes)
{
    NullEngine env;
    ASSERT_TRUE(env.started);
    using namespace irr;
    scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
    const std::vector<Quad> quads = {wallAcrossZ(-1.0f), wallAcrossZ(1.0f, -0.5f, 2.5f), wallAcrossZ(0.2f, 1, 1.3f)};
    for (const Quad& quad : quads) {
        // Indices count from the start of the shared vertex list, so each quad's corners are
        // offset by the vertices already there: the second quad begins at 4.
        const u16 first = static_cast<u16>(buffer->Vertices.size());
        for (const vector3df& corner : quad.corners)
            buffer->Vertices.push_back(
                video::S3DVertex(corner, vector3df(0, 1, 0), video::SColor(0xFFFFFFFF), core::vector2df(0, 0)));
        // Two triangles for the quad and the same two wound the other way. They lie in the same
        // place, so a line hits them at the same distance and the order of testing decides which
        // one is reported.
        for (u16 index : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2})
            buffer->Indices.push_back(static_cast<u16>(first + index));
    }
    const u16 sliver = static_cast<u16>(buffer->Vertices.size());
    // About 7 long and a few thousandths wide, running slantwise through the mesh, so it crosses
    // much of the space while filling hardly any of it.
    for (const vector3df& corner : {vector3df(-3, 0, -2), vector3df(3, 0.001f, 2), vector3df(3, -0.001f, 2.0001f)})
        buffer->Vertices.push_back(
            video::S3DVertex(corner, vector3df(0, 1, 0), video::SColor(0xFFFFFFFF), core::vector2df(0, 0)));
    for (u16 index : {0, 1, 2})
        buffer->Indices.push_back(static_cast<u16>(sliver + index));
    // Comes before the mesh's own box further down, which is put together from the boxes of its
    // buffers.
    buffer->recalculateBoundingBox();
    scene::SMesh* mesh = new scene::SMesh();
    mesh->addMeshBuffer(buffer);
    // The mesh holds its own reference to the buffer by now, so the one from creating it is given
    // up.
    buffer->drop();
    mesh->recalculateBoundingBox();
    scene::IMeshSceneNode* node = engine.sceneManager->addMeshSceneNode(mesh);
    GridTriangleSelector* grid = new GridTriangleSelector(engine.sceneManager, mesh, node, 1, 0.3f);
    // The scene node keeps the mesh alive from here on.
    mesh->drop();
    // Makes sure the index is in use, as otherwise the loop below would compare the engine's
    // selector with itself.
    ASSERT_TRUE(grid->isIndexed());
    ITriangleSelector* octree = const_cast<ITriangleSelector*>(grid->engineSelector());

    scene::ISceneCollisionManager* collisions = engine.sceneManager->getSceneCollisionManager();
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        SCOPED_TRACE(i);
        const vector3df start(uniform(random, -3.5f, 3.5f), uniform(random, -0.2f, 0.2f), uniform(random, -3, 3));
        const line3df line(
            start, start + vector3df(uniform(random, -3, 3), uniform(random, -0.1f, 0.1f), uniform(random, -3, 3)));
        vector3df expectedHit, actualHit;
        triangle3df expectedTriangle, actualTriangle;
        scene::ISceneNode* hitNode = nullptr;
        const bool expected = collisions->getCollisionPoint(line, octree, expectedHit, expectedTriangle, hitNode);
        const bool actual = collisions->getCollisionPoint(line, grid, actualHit, actualTriangle, hitNode);
        ASSERT_EQ(actual, expected);
        vector3df directHit;
        triangle3df directTriangle;
        ASSERT_EQ(grid->getCollisionPoint(line, directHit, directTriangle, hitNode), expected);
        // The hit point and triangle are compared only after a hit; for a miss the equal return
        // values are enough here.
        if (expected) {
            EXPECT_TRUE(sameBits(&actualHit, &expectedHit, sizeof actualHit));
            EXPECT_TRUE(sameBits(&actualTriangle, &expectedTriangle, sizeof actualTriangle));
            EXPECT_TRUE(sameBits(&directHit, &expectedHit, sizeof directHit));
            EXPECT_TRUE(sameBits(&directTriangle, &expectedTriangle, sizeof directTriangle));
        }
    }
    // Gives up the reference from creating the grid, while the engine is still running.
    grid->drop();
}
