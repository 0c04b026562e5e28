#pragma once

#include <irrlicht.h>

#include "world/RankedItems.h"

namespace modules {

class ItemManager;
class ItemMoves;
class ItemSnapshot;

// The item a car collects in a step: the first in list order whose centre
// lies within reach of the car, at most one. For a step spread over threads
// (see World::stepCarsTogether) the search is made ahead, against the items
// as the step began, and settled later in car order.
class ItemReach {
public:
    // What the search ahead found, kept for all cars side by side, so that
    // settling them in car order reads one piece of memory: the first items
    // in reach, where the car stood, and whether it then collected.
    struct Ahead {
        RankedItems<4> leaders;
        irr::core::vector3df position;
        bool collected = false;
    };

    // The first item in reach of `position`, or ItemGrid::NONE.
    static irr::u32 first(const ItemManager& items, const irr::core::vector3df& position);
    // The search ahead; the search looks at every item near the car
    // whatever it keeps, so it keeps enough for most settles.
    static void searchAhead(const ItemSnapshot& items, const irr::core::vector3df& position, Ahead& ahead);
    // Works out the first item in reach after the moves of the cars before
    // car `car` from the step's start (`start`), and records this car's
    // move of it to a place the manager draws now.
    static void collectSettled(Ahead& ahead, const ItemSnapshot& start, const ItemManager& items, ItemMoves& moves,
                               irr::u32 car);

private:
    static irr::u32 settle(const Ahead& ahead, const ItemSnapshot& items, const ItemMoves& moves, irr::u32 car);
    static irr::u32 firstAfter(const ItemSnapshot& items, const ItemMoves& moves, const irr::core::vector3df& position,
                               irr::u32 car);
};

} // namespace modules
