/*
 * Tests ItemManager against the scene itself, where its items must stand as nodes under the root,
 * at random places inside the arena. The fixture starts a NullEngine and seeds the shared random
 * generator before the test body, so a manager built there draws the same places on every run.
 * Tests count the root's children before and after an action, so that nodes left behind or lost
 * show up as a changed count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "nn/RandomGenerator.h"
#include "support/NullEngine.h"
#include "world/ItemManager.h"
#include "world/World.h"

using irr::core::vector3df;
using irr::scene::ISceneNode;
using modules::engine;
using modules::ItemManager;

namespace {

// fRand2 reaches at most 0.9999, times half the 9-unit arena.
const float PLACEMENT_LIMIT = 4.4996f;

// The absolute position is a cached value that the engine refreshes only on an update. It has to
// equal the relative one here because the parent is the root, so a stale cache after placing would
// fail the check.
void expectPlaced(const ISceneNode* item)
{
    const vector3df& position = item->getPosition();
    EXPECT_FLOAT_EQ(position.Y, 0.05f);
    EXPECT_LE(std::abs(position.X), PLACEMENT_LIMIT);
    EXPECT_LE(std::abs(position.Z), PLACEMENT_LIMIT);
    // Placed items are ready for the sensors at once.
    EXPECT_EQ(item->getAbsolutePosition(), position);
    EXPECT_EQ(item->getParent(), engine.sceneManager->getRootSceneNode());
}

// Drawn as the engine's own sphere node of the item's size draws itself: the
// same vertices, triangles and material.
void expectDrawnAsASphere(const irr::scene::IMesh* mesh, const irr::video::SMaterial& material)
{
    irr::scene::IMeshSceneNode* reference = engine.sceneManager->addSphereSceneNode(ItemManager::ITEM_RADIUS, 4);
    const irr::scene::IMeshBuffer* expected = reference->getMesh()->getMeshBuffer(0);
    ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
    const irr::scene::IMeshBuffer* actual = mesh->getMeshBuffer(0);
    // Type and counts must match first, because the byte comparisons below read the same length
    // from both buffers and would run past the shorter one.
    ASSERT_EQ(actual->getVertexType(), expected->getVertexType());
    ASSERT_EQ(actual->getVertexCount(), expected->getVertexCount());
    ASSERT_EQ(actual->getIndexCount(), expected->getIndexCount());
    EXPECT_EQ(std::memcmp(actual->getVertices(), expected->getVertices(),
                          actual->getVertexCount() * sizeof(irr::video::S3DVertex)),
              0);
    EXPECT_EQ(std::memcmp(actual->getIndices(), expected->getIndices(), actual->getIndexCount() * sizeof(irr::u16)), 0);
    EXPECT_TRUE(material == reference->getMaterial(0));
    // The reference node was added under the root, so it has to go before the caller counts nodes
    // again.
    reference->remove();
}

size_t sceneNodeCount()
{
    return engine.sceneManager->getRootSceneNode()->getChildren().size();
}

class ItemManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.started);
        modules::programRandom().seed(7);
    }
    NullEngine env;
};

} // namespace

TEST_F(ItemManagerTest, ScattersTheGivenNumberOfSpheresOverTheArena)
{
    const size_t before = sceneNodeCount();
    {
        // The inner block ends the manager's life before the last count, which shows that its
        // destructor takes its 500 nodes out of the scene.
        ItemManager manager(engine.world, 500);
        ASSERT_EQ(manager.items.size(), 500u);
        EXPECT_EQ(sceneNodeCount(), before + 500);
        float widest = 0;
        // One sphere mesh serves every item.
        ASSERT_EQ(manager.items[0]->getType(), irr::scene::ESNT_MESH);
        const irr::scene::IMesh* sphere = static_cast<irr::scene::IMeshSceneNode*>(manager.items[0])->getMesh();
        expectDrawnAsASphere(sphere, manager.items[0]->getMaterial(0));
        for (ISceneNode* item : manager.items) {
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->getType(), irr::scene::ESNT_MESH);
            EXPECT_EQ(static_cast<irr::scene::IMeshSceneNode*>(item)->getMesh(), sphere);
            expectPlaced(item);
            widest = std::max({widest, std::abs(item->getPosition().X), std::abs(item->getPosition().Z)});
        }
        // The whole arena is used, not a corner of it.
        EXPECT_GT(widest, 4.0f);
        EXPECT_NE(manager.items[0]->getPosition(), manager.items[1]->getPosition());
    }
    EXPECT_EQ(sceneNodeCount(), before);
}

TEST_F(ItemManagerTest, PlacementFollowsTheArenaSize)
{
    // Each coordinate is a random factor times half the side. A width of 2 gives at most 0.9999 *
    // 1 in X, and a height of 0 forces Z to 0. The size must be set before the manager is built,
    // since the constructor places the items.
    engine.world->arenaSize = irr::core::dimension2d<irr::f32>(2.0f, 0.0f);
    ItemManager manager(engine.world, 100);
    for (ISceneNode* item : manager.items) {
        EXPECT_LE(std::abs(item->getPosition().X), 0.9999f);
        EXPECT_EQ(item->getPosition().Z, 0.0f);
    }
}

TEST_F(ItemManagerTest, NoItemsForZeroOrNegativeCounts)
{
    const size_t before = sceneNodeCount();
    for (int count : {0, -3}) {
        ItemManager manager(engine.world, count);
        EXPECT_TRUE(manager.items.empty());
        EXPECT_EQ(sceneNodeCount(), before);
    }
}

TEST_F(ItemManagerTest, ReplacingAnItemKeepsTheOthersAndTheCount)
{
    ItemManager manager(engine.world, 5);
    // Pointers and positions are copied before the replacement. Afterwards before[2] is not
    // touched, because its node may be gone.
    const std::vector<ISceneNode*> before = manager.items;
    std::vector<vector3df> positions;
    for (ISceneNode* item : before)
        positions.push_back(item->getPosition());
    const size_t nodes = sceneNodeCount();

    manager.replaceItem(2);

    for (ISceneNode* node : engine.sceneManager->getRootSceneNode()->getChildren())
        EXPECT_NE(node->getPosition(), positions[2]) << "the collected item is gone from its place";
    ASSERT_EQ(manager.items.size(), 5u);
    EXPECT_EQ(sceneNodeCount(), nodes);
    expectPlaced(manager.items[2]);
    EXPECT_EQ(manager.positionOf(2), manager.items[2]->getPosition());
    for (size_t i : {0u, 1u, 3u, 4u}) {
        EXPECT_EQ(manager.items[i], before[i]);
        EXPECT_EQ(manager.items[i]->getPosition(), positions[i]);
    }
}

TEST_F(ItemManagerTest, ReplacingAnIndexOutsideTheListChangesNothing)
{
    ItemManager manager(engine.world, 2);
    const std::vector<ISceneNode*> before = manager.items;
    // Valid indexes are 0 and 1, so 2 is the first one past the end.
    manager.replaceItem(2);
    EXPECT_EQ(manager.items, before);
}
