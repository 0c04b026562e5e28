#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

#include "shell/FollowMarker.h"
#include "shell/HeldWorld.h"
#include "shell/MeshBatch.h"

namespace modules {

class Vehicle;
class World;

// What a frame shows of the arena besides the scene's own pass: the cars and
// items in batches, the sensor lines and the followed car's ring. It is
// copied from the world while the world waits, and drawn from the copy, so
// that fast mode's world steps on while the copy is drawn.
//
// Each car and item as its own node would cost the renderer a call, and a
// software renderer more for the call than for its few hundred vertices; so
// their nodes are hidden during the scene's pass and the batches draw them
// all at once. The highlighted car keeps its node: its material is its own.
// A car mesh with animation is drawn by the nodes, as its batch would show
// its pose at rest.
class SceneView {
public:
    struct Shown {
        const Vehicle* followed = nullptr;
        irr::core::vector3df eye;
        bool sensorLinesHidden = false;
        bool otherCarsHidden = false;
    };

    // Copies what the next frame shows, and hides the batched nodes for the
    // scene's pass; showNodes shows them again.
    void take(const HeldWorld& hold, const Shown& shown);
    void showNodes(const World& world);
    // Draws the copy after the scene's pass.
    void draw(irr::video::IVideoDriver& driver);

    size_t carsBatched() const { return cars.placements.size(); }
    // Where the copy's ring is, around the followed car; null without one.
    const irr::core::vector3df* ring() const { return ringShown ? &ringCentre : nullptr; }
    size_t itemsBatched() const { return items.placements.size(); }

private:
    struct Batch {
        const irr::scene::IMesh* mesh = nullptr;
        std::unique_ptr<MeshBatch> batch;
        std::vector<irr::core::matrix4> placements;

        void use(const irr::scene::IMesh& newMesh);
        void draw(irr::video::IVideoDriver& driver);
    };
    Batch cars;
    Batch items;
    std::vector<irr::core::line3df> sensorLines;
    bool ringShown = false;
    irr::core::vector3df ringCentre;
    irr::core::vector3df eye;
    FollowMarker followMarker;
};

} // namespace modules
