#pragma once

#include <irrlicht.h>
#include <vector>

#include "nn/NeuralNetwork.h"
#include "world/RankedItems.h"
#include "world/VehicleSensor.h"
#include "world/WallAccess.h"

namespace modules {

class GridTriangleSelector;
class ItemManager;
class ItemMoves;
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

    Vehicle(const NeuralNetwork& network, irr::scene::ITriangleSelector* wallSelector,
            ItemManager* itemManager, irr::core::vector3df position);
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    // One step: collect an item in reach, read the sensors, let the network
    // decide, turn and move.
    void update(irr::f32 seconds);

    // The same step in three parts, for a world step spread over threads
    // (see World::stepCarsTogether); `car` is this car's place in the car
    // order. senseAhead finds the first items in reach as they stood when
    // the step began and reads the walls, querying them through `walls`;
    // it changes nothing but this car. collectSettled, in car order on one
    // thread, works out which item is in reach after what the cars before
    // it moved in this step (`moves`) and records this car's move of it,
    // leaving the manager's items as they are. readAndMove, on any thread,
    // reads the items as the moves of the cars up to this one left them,
    // lets the network decide and moves: it changes only this car and its
    // node.
    void senseAhead(const WallAccess& walls);
    void collectSettled(ItemMoves& moves, irr::u32 car);
    void readAndMove(const ItemMoves& moves, irr::u32 car, irr::f32 seconds);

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

    // The first items in reach as senseAhead found them. The search looks
    // at every item near the car whatever it keeps, so it keeps enough for
    // most settles.
    RankedItems<4> pickUpLeaders;

    WallAccess ownWalls() const;
    irr::f32 wallProximity(VehicleSensor& sensor, const WallAccess& walls);
    void readSensors(const WallAccess& walls);
    // Places the sensor lines where the car stands and reads the walls.
    void readWalls(const WallAccess& walls);
    void think();
    void move(irr::f32 seconds);
    irr::u32 findPickUp() const;
    irr::u32 findPickUpAfter(const ItemMoves& moves, irr::u32 car) const;
    template <size_t Capacity>
    bool passesOver(const RankedItems<Capacity>& ranked, irr::u32 index, irr::f32 x, irr::f32 z) const;
    template <size_t Capacity>
    void offerPickUp(RankedItems<Capacity>& ranked, irr::u32 index, const irr::core::vector3df& itemPosition) const;
    template <size_t Capacity, typename Skip>
    void rankPickUps(RankedItems<Capacity>& ranked, Skip&& skip) const;
    template <size_t Capacity>
    void rankArrivedPickUps(RankedItems<Capacity>& ranked, const ItemMoves& moves, irr::u32 car) const;
    irr::u32 settlePickUp(const ItemMoves& moves, irr::u32 car) const;
    void collectItem();
};

} // namespace modules
