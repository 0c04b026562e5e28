#pragma once

#include <irrlicht.h>
#include <vector>

#include "nn/NeuralNetwork.h"

namespace modules {

class GridTriangleSelector;
class ItemManager;
class VehicleSensor;

// One car of the current generation, steered by its own copy of a network.
class Vehicle {
public:
    NeuralNetwork network;
    irr::f32 fitness;
    irr::scene::IAnimatedMeshSceneNode* node;
    irr::scene::ITriangleSelector* wallSelector;
    ItemManager* itemManager;
    std::vector<VehicleSensor*> sensors;
    irr::core::vector3df velocity;
    irr::video::SColor savedAmbientColor;

    Vehicle(const NeuralNetwork& network, irr::scene::ITriangleSelector* wallSelector,
            ItemManager* itemManager, irr::core::vector3df position);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    void update(irr::f32 seconds);
    void setHighlight(bool highlighted);

private:
    // Kept between steps so that a step allocates nothing.
    std::vector<irr::f32> inputs;
    std::vector<irr::f32> outputs;
    // The walls as a grid, when they are one, for the sensors' cheaper line test.
    GridTriangleSelector* wallGrid;

    irr::f32 wallProximity(VehicleSensor& sensor);

    void collectItem();
};

} // namespace modules
