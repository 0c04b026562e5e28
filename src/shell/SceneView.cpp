/*
 * Copies from a held world what one frame shows, then draws from that copy. take() gathers
 * placements for two mesh batches, the sensor lines, the ring's centre and the eye, and hides the
 * nodes that the batches replace. draw() reads only those members, so take() has to come first;
 * showNodes() undoes the hiding and leaves the copy as it is.
 */
#include "shell/SceneView.h"

#include "monitor/CarView.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"
#include "world/VehicleSensor.h"
#include "world/World.h"

using namespace irr;

namespace modules {

namespace {

const video::SColor SENSOR_LINE_COLOR(0xFFFF0000);

} // namespace

void SceneView::take(const HeldWorld& hold, const Shown& shown)
{
    const World& world = hold.world;
    cars.placements.clear();
    // One batch serves these cars, built from frame 0 of the first car's mesh; the empty test
    // guards front(). When the condition fails, the placements stay empty and the cars keep their
    // nodes.
    if (world.carMeshStill() && !world.vehicles.empty()) {
        cars.use(*world.vehicles.front()->node->getMesh()->getMesh(0));
        for (Vehicle* vehicle : world.vehicles) {
            if (vehicle == world.highlightedVehicle)
                continue;
            // Hidden before the test below, so that a car whose body is not to be drawn appears
            // neither as a node nor in the batch.
            vehicle->node->setVisible(false);
            if (CarView::bodyDrawn(vehicle == shown.followed, shown.otherCarsHidden))
                cars.placements.push_back(vehicle->node->getAbsoluteTransformation());
        }
    }
    items.placements.clear();
    if (world.itemManager && world.itemManager->count() > 0) {
        items.use(world.itemManager->mesh());
        for (scene::ISceneNode* item : world.itemManager->items) {
            item->setVisible(false);
            items.placements.push_back(item->getAbsoluteTransformation());
        }
    }
    sensorLines.clear();
    // This loop takes in the highlighted car too, which the batch leaves out.
    for (Vehicle* vehicle : world.vehicles) {
        if (!CarView::sensorLinesDrawn(vehicle == shown.followed, shown.sensorLinesHidden, shown.otherCarsHidden))
            continue;
        for (VehicleSensor* sensor : vehicle->sensors)
            sensorLines.push_back(sensor->absoluteLine);
    }
    ringShown = shown.followed != nullptr;
    if (ringShown)
        ringCentre = shown.followed->node->getPosition();
    eye = shown.eye;
}

void SceneView::showNodes(const World& world)
{
    for (Vehicle* vehicle : world.vehicles)
        vehicle->node->setVisible(true);
    if (world.itemManager) {
        for (scene::ISceneNode* item : world.itemManager->items)
            item->setVisible(true);
    }
}

void SceneView::draw(video::IVideoDriver& driver)
{
    cars.draw(driver);
    items.draw(driver);
    if (!sensorLines.empty()) {
        // The scene leaves the last node's transformation and material behind;
        // the lines are given in world coordinates and must not be shaded.
        video::SMaterial lineMaterial;
        lineMaterial.Lighting = false;
        // The lines lie on the floor; a depth test against it would break them up.
        lineMaterial.ZBuffer = video::ECFN_ALWAYS;
        driver.setTransform(video::ETS_WORLD, core::IdentityMatrix);
        driver.setMaterial(lineMaterial);
        for (const core::line3df& line : sensorLines)
            driver.draw3DLine(line.start, line.end, SENSOR_LINE_COLOR);
    }
    if (ringShown)
        followMarker.draw(driver, ringCentre, eye);
}

void SceneView::Batch::use(const scene::IMesh& newMesh)
{
    // Meshes are told apart by address, so the batch is built again only when a different mesh
    // object arrives, not at each frame.
    if (mesh == &newMesh)
        return;
    mesh = &newMesh;
    batch = std::make_unique<MeshBatch>(newMesh);
}

void SceneView::Batch::draw(video::IVideoDriver& driver)
{
    // There is no batch until use() has run, and one kept from an earlier frame is left undrawn
    // while nothing is placed.
    if (!batch || placements.empty())
        return;
    batch->clear();
    for (const core::matrix4& placement : placements)
        batch->add(placement);
    batch->draw(driver);
}

} // namespace modules
