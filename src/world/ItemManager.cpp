#include "world/ItemManager.h"

#include "app/Engine.h"
#include "nn/Random.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

// Low enough to keep thousands of items cheap, round enough to read as a ball.
const s32 ITEM_POLYGON_COUNT = 4;

} // namespace

ItemManager::ItemManager(World* world, s32 count)
    : world(world), items(count > 0 ? static_cast<size_t>(count) : 0, nullptr)
{
    for (u32 i = 0; i < items.size(); ++i)
        items[i] = createItem();
}

ItemManager::~ItemManager()
{
    for (scene::ISceneNode* item : items)
        item->remove();
}

void ItemManager::replaceItem(u32 index)
{
    if (index >= items.size())
        return;
    items[index]->remove();
    items[index] = createItem();
}

scene::ISceneNode* ItemManager::createItem()
{
    scene::ISceneNode* item = engine.sceneManager->addSphereSceneNode(
        ITEM_RADIUS, ITEM_POLYGON_COUNT, nullptr, -1, core::vector3df(0, 0, 0),
        core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
    const f32 x = fRand2() * world->arenaSize.Width * 0.5f;
    const f32 z = fRand2() * world->arenaSize.Height * 0.5f;
    item->setPosition(core::vector3df(x, ITEM_HEIGHT, z));
    item->updateAbsolutePosition();
    return item;
}

} // namespace modules
