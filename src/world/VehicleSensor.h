#pragma once

#include <irrlicht.h>

#include "world/RankedItems.h"

namespace modules {

class GridTriangleSelector;
class ItemManager;
class ItemMoves;

// A straight line sensor fixed to a vehicle's body; reads how close a wall
// and how close an item lie along it.
class VehicleSensor {
public:
    // What a reading keeps of its search for a later settle; the more it
    // keeps, the longer the search and the fewer searches again (measured).
    using ItemLeaders = RankedItems<1>;

    irr::scene::ISceneNode* node;
    irr::core::line3df relativeLine;
    irr::core::line3df absoluteLine;

    VehicleSensor(irr::scene::ISceneNode* node, const irr::core::vector3df& start,
                  irr::core::vector3df direction, irr::f32 length);

    void updateAbsoluteLine();
    // Through the given collision manager, or the scene's when none is given.
    irr::f32 getWallProximity(irr::scene::ITriangleSelector* walls,
                              irr::scene::ISceneCollisionManager* collisions = nullptr);
    // The same reading, from the grid's own line test.
    irr::f32 getWallProximity(GridTriangleSelector* walls);
    irr::f32 getItemProximity(ItemManager* items) const;
    // The same reading, keeping the best items it found in `leaders`.
    irr::f32 readItemsAhead(ItemManager* items, ItemLeaders& leaders) const;
    // The reading now, of the same line, from the leaders readItemsAhead kept
    // and the moves of items since it read (see Vehicle::settle).
    irr::f32 settleItemReading(ItemManager* items, ItemLeaders& leaders, const ItemMoves& moves) const;

private:
    irr::f32 wallReading(const irr::core::vector3df& hit) const;
    irr::f32 itemReading(ItemManager* items, irr::u32 nearest) const;
};

} // namespace modules
