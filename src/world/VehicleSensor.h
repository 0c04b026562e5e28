#pragma once

#include <irrlicht.h>

namespace modules {

class GridTriangleSelector;
class ItemManager;

// A straight line sensor fixed to a vehicle's body; reads how close a wall
// and how close an item lie along it.
class VehicleSensor {
public:
    irr::scene::ISceneNode* node;
    irr::core::line3df relativeLine;
    irr::core::line3df absoluteLine;

    VehicleSensor(irr::scene::ISceneNode* node, const irr::core::vector3df& start,
                  irr::core::vector3df direction, irr::f32 length);

    void updateAbsoluteLine();
    irr::f32 getWallProximity(irr::scene::ITriangleSelector* walls);
    // The same reading, from the grid's own line test.
    irr::f32 getWallProximity(GridTriangleSelector* walls);
    irr::f32 getItemProximity(ItemManager* items);

private:
    irr::f32 wallReading(const irr::core::vector3df& hit) const;
};

} // namespace modules
