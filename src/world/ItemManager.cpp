/*
 * Keeps items, positions and grid in step, so that one index names the same item in all three.
 * Adding, moving and replacing write the node, the stored position and the grid together, while
 * clear empties all three. One sphere mesh, made by the constructor and dropped by the destructor,
 * serves every node.
 */
#include "world/ItemManager.h"

#include <cassert>

#include "nn/Random.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

// Low enough to keep thousands of items cheap, round enough to read as a ball.
const s32 ITEM_POLYGON_COUNT = 4;
// Wider than a car's pick-up reach, so that a pick-up looks at one to four
// cells, and small enough that a sensor's cells hold few items at the caps.
const f32 GRID_CELL_SIZE = 0.5f;

// The arena is centred on the origin and its Height runs along Z: a 10 by 6 arena gives X from -5
// to 5 and Z from -3 to 3.
core::rectf gridArea(const World* world)
{
    const f32 halfWidth = world->arenaSize.Width * 0.5f;
    const f32 halfDepth = world->arenaSize.Height * 0.5f;
    return core::rectf(-halfWidth, -halfDepth, halfWidth, halfDepth);
}

} // namespace

ItemManager::ItemManager(World* world, s32 count)
    : world(world), sphere(world->services.sceneManager->getGeometryCreator()->createSphereMesh(
                        ITEM_RADIUS, ITEM_POLYGON_COUNT, ITEM_POLYGON_COUNT)),
      grid(gridArea(world), GRID_CELL_SIZE)
{
    // A negative count becomes zero before the cast, which would turn -1 into a huge size.
    const size_t itemCount = count > 0 ? static_cast<size_t>(count) : 0;
    items.reserve(itemCount);
    positions.reserve(itemCount);
    for (size_t i = 0; i < itemCount; ++i)
        addItem(randomPosition());
}

ItemManager::~ItemManager()
{
    for (scene::ISceneNode* item : items)
        item->remove();
    sphere->drop();
}

void ItemManager::replaceItem(u32 index)
{
    // An index out of range returns before a random number is drawn.
    if (index >= items.size())
        return;
    positions[index] = randomPosition();
    items[index]->setPosition(positions[index]);
    // setPosition changes only the relative position; without this the node's absolute position
    // would stay at the old place until its next update.
    items[index]->updateAbsolutePosition();
    grid.move(index, positions[index]);
}

scene::ISceneNode* ItemManager::addItem(const core::vector3df& position)
{
    items.push_back(createItem(position));
    positions.push_back(position);
    grid.add(position);
    assert(grid.size() == items.size());
    return items.back();
}

void ItemManager::moveItem(u32 index, const core::vector3df& position)
{
    if (index >= items.size())
        return;
    items[index]->setPosition(position);
    items[index]->updateAbsolutePosition();
    positions[index] = position;
    grid.move(index, position);
}

void ItemManager::clear()
{
    for (scene::ISceneNode* item : items)
        item->remove();

    items.clear();
    positions.clear();
    grid.clear();
}

core::vector3df ItemManager::randomPosition() const
{
    // Separate statements fix the order of the draws, X before Z; as constructor arguments they
    // could be evaluated in either order.
    const f32 x = fRand2() * world->arenaSize.Width * 0.5f;
    const f32 z = fRand2() * world->arenaSize.Height * 0.5f;
    return core::vector3df(x, ITEM_HEIGHT, z);
}

scene::ISceneNode* ItemManager::createItem(const core::vector3df& position)
{
    scene::ISceneNode* item = world->services.sceneManager->addMeshSceneNode(
        sphere, nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
    item->setPosition(position);
    item->updateAbsolutePosition();
    return item;
}

} // namespace modules
