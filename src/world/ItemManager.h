#pragma once

#include <irrlicht.h>
#include <vector>

#include "world/ItemGrid.h"

namespace modules {

class World;

// The items of one generation: small spheres scattered over the arena floor,
// indexed by a grid so that a car looks only at the items near it.
class ItemManager {
public:
    static constexpr irr::f32 ITEM_RADIUS = 0.05f;
    static constexpr irr::f32 ITEM_HEIGHT = 0.05f;

    World* world;
    // In list order, which decides ties. Read only: items are added, moved
    // and replaced through the manager, which keeps the grid current.
    std::vector<irr::scene::ISceneNode*> items;

    ItemManager(World* world, irr::s32 count);
    ~ItemManager();
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // The collected item's sphere moves to a new random place: taking a node
    // out of the scene costs a search through the scene's list, which at
    // thousands of nodes outweighs everything else a step does.
    void replaceItem(irr::u32 index);
    irr::scene::ISceneNode* addItem(const irr::core::vector3df& position);
    void moveItem(irr::u32 index, const irr::core::vector3df& position);
    void clear();
    // A new random place for an item, from two draws for X and two for Z, as
    // replaceItem takes.
    irr::core::vector3df randomPosition() const;

    irr::u32 count() const { return static_cast<irr::u32>(positions.size()); }
    // The sphere every item's node shows.
    const irr::scene::IMesh& mesh() const { return *sphere; }
    // The item's position, the same as its node's.
    const irr::core::vector3df& positionOf(irr::u32 index) const { return positions[index]; }

    // Visits, in no particular order, at least every item whose centre lies
    // within reach of the point or the segment (see ItemGrid, also for the
    // early end of a visit along a segment).
    template <typename Visit>
    void visitItemsNear(const irr::core::vector3df& point, double reach, Visit&& visit) const
    {
        grid.visitNear(point, reach, visit);
    }
    template <typename Visit, typename KeepGoing>
    void visitItemsNearSegment(const irr::core::line3df& segment, double reach, Visit&& visit,
                               KeepGoing&& keepGoing) const
    {
        grid.visitNearSegment(segment, reach, visit, keepGoing);
    }

private:
    irr::scene::ISceneNode* createItem(const irr::core::vector3df& position);

    // One sphere mesh drawn by every item's node: making one per item was
    // most of what starting a generation cost.
    irr::scene::IMesh* sphere;
    std::vector<irr::core::vector3df> positions;
    ItemGrid grid;
};

} // namespace modules
