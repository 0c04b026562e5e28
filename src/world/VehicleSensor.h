#pragma once

#include <irrlicht.h>

namespace modules {

class GridTriangleSelector;
class ItemManager;
class ItemMoves;
class ItemSnapshot;

// A straight line sensor fixed to a vehicle's body; reads how close a wall
// and how close an item lie along it.
class VehicleSensor {
public:
    irr::scene::ISceneNode* node;
    irr::core::line3df relativeLine;
    irr::core::line3df absoluteLine;

    VehicleSensor(irr::scene::ISceneNode* node, const irr::core::vector3df& start, irr::core::vector3df direction,
                  irr::f32 length);

    // Places the line where the body stands, given the body's absolute
    // transformation.
    void updateAbsoluteLine(const irr::core::matrix4& transformation);
    // Through the given collision manager, or the scene's when none is given.
    irr::f32 getWallProximity(irr::scene::ITriangleSelector* walls,
                              irr::scene::ISceneCollisionManager* collisions = nullptr);
    // The same reading, from the grid's own line test.
    irr::f32 getWallProximity(GridTriangleSelector* walls);
    irr::f32 getItemProximity(ItemManager* items) const;
    // The same reading after the moves of the cars up to `car` in a step
    // (see World::stepCarsTogether): of the items as the step began, which
    // the manager still has and `start` files, and as those moves left them.
    irr::f32 readItemsAfter(const ItemSnapshot& start, ItemManager* items, const ItemMoves& moves, irr::u32 car) const;

private:
    irr::f32 wallReading(const irr::core::vector3df& hit) const;
    // Of the nearest item found, if any.
    irr::f32 itemReading(const irr::core::vector3df* nearest) const;
};

} // namespace modules
