#pragma once

#include <irrlicht.h>
#include <vector>

#include "nn/NeuralNetwork.h"
#include "world/ItemReach.h"
#include "world/VehicleSensor.h"
#include "world/WallAccess.h"

namespace modules {

class AnimatedPose;
class GridTriangleSelector;
class ItemManager;
class ItemMoves;
class ItemSnapshot;
class WallResponse;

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
    // Owned by the node; null without walls.
    WallResponse* wallResponse;
    // Owned by the node: where the sensors stand.
    AnimatedPose* pose;

    Vehicle(irr::scene::ISceneManager* scene, const NeuralNetwork& network, irr::scene::ITriangleSelector* wallSelector,
            ItemManager* itemManager, irr::core::vector3df position);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // One step: collect an item in reach, read the sensors, let the network
    // decide, turn and move.
    void update(irr::f32 seconds);

    // The same step in parts, for a world step spread over threads
    // (see World::stepCarsTogether); `car` is this car's place in the car
    // order, `start` the items as the step began. senseAhead searches the
    // items in reach (ItemReach, which then settles the search in car order)
    // and reads the walls, querying them through `walls`; it changes
    // nothing but this car and `reach`. readAndMove, on any thread, counts
    // the item collected, reads the items as the moves of the cars up to
    // this one left them, lets the network decide and moves: it changes
    // only this car and its node.
    void senseAhead(const WallAccess& walls, const ItemSnapshot& start, ItemReach::Ahead& reach);
    void readAndMove(const ItemSnapshot& start, const ItemMoves& moves, irr::u32 car, const ItemReach::Ahead& reach,
                     irr::f32 seconds);

    // What the sensors read in the last step: wall left, wall right, item
    // left, item right; and what the network answered: turn, speed.
    const std::vector<irr::f32>& readings() const { return inputs; }
    const std::vector<irr::f32>& decisions() const { return outputs; }
    void setHighlight(bool highlighted);

private:
    // Kept between steps so that a step allocates nothing.
    std::vector<irr::f32> inputs;
    std::vector<irr::f32> outputs;
    // The walls as a grid, when they are one, for the sensors' cheaper line test.
    GridTriangleSelector* wallGrid;

    WallAccess ownWalls() const;
    irr::f32 wallProximity(VehicleSensor& sensor, const WallAccess& walls);
    void readSensors(const WallAccess& walls);
    // Places the sensor lines where the car stands and reads the walls.
    void readWalls(const WallAccess& walls);
    void think();
    void move(irr::f32 seconds);
    void collectItem();
};

} // namespace modules
