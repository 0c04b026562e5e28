/*
 * Sets each car's materials both ways on every call, so a car hidden in one frame comes back once
 * CarView::bodyDrawn allows it.
 */
#include "shell/CarVisibility.h"

#include <irrlicht.h>

#include "monitor/CarView.h"
#include "world/Vehicle.h"

using namespace irr;

namespace modules {

void showCarBodies(const std::vector<Vehicle*>& vehicles, const Vehicle* followed, bool otherCarsHidden)
{
    for (Vehicle* vehicle : vehicles) {
        const bool drawn = CarView::bodyDrawn(vehicle == followed, otherCarsHidden);
        for (u32 i = 0; i < vehicle->node->getMaterialCount(); ++i) {
            video::SMaterial& material = vehicle->node->getMaterial(i);
            material.ColorMask = drawn ? video::ECP_ALL : video::ECP_NONE;
            // A hidden body that still wrote depth would cover things drawn after it.
            material.ZWriteEnable = drawn;
        }
    }
}

} // namespace modules
