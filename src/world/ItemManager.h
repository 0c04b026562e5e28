#pragma once

#include <irrlicht.h>
#include <vector>

namespace modules {

class World;

// The items of one generation: small spheres scattered over the arena floor.
class ItemManager {
public:
    static constexpr irr::f32 ITEM_RADIUS = 0.05f;
    static constexpr irr::f32 ITEM_HEIGHT = 0.05f;

    World* world;
    std::vector<irr::scene::ISceneNode*> items;

    ItemManager(World* world, irr::s32 count);
    ~ItemManager();
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    void replaceItem(irr::u32 index);

private:
    irr::scene::ISceneNode* createItem();
};

} // namespace modules
