#include "world/World.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "app/CameraController.h"
#include "app/Engine.h"
#include "app/MediaFileCheck.h"
#include "app/ScreenLog.h"
#include "evolution/EvolutionParameters.h"
#include "evolution/Evolver.h"
#include "evolution/SavedPopulation.h"
#include "nn/Random.h"
#include "parameters/numberToString.h"
#include "world/GenerationObserver.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"

using namespace irr;

namespace modules {

namespace {

// The walls answer as an octree selector with one triangle per node would;
// with cells of a unit a car's collision query looks at one to four cells and
// a sensor's at a handful (smaller cells measured no faster).
const s32 WALL_OCTREE_MINIMAL_POLYS = 1;
const f32 WALL_GRID_CELL_SIZE = 1.0f;

scene::IAnimatedMeshSceneNode* addArenaNode(const io::path& meshName)
{
    scene::ISceneManager* scene = engine.sceneManager;
    return scene->addAnimatedMeshSceneNode(scene->getMesh(meshName), nullptr, -1,
                                           core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                           core::vector3df(1, 1, 1), false);
}

void addLight()
{
    scene::ILightSceneNode* light = engine.sceneManager->addLightSceneNode(
        nullptr, core::vector3df(0, 3, 0), video::SColorf(0, 0, 0, 1), 2.5f, -1);
    video::SLight& data = light->getLightData();
    data.AmbientColor = video::SColorf(0.5f, 0.5f, 0.4f, 1.0f);
    data.DiffuseColor = video::SColorf(0.7f, 0.7f, 0.3f, 1.0f);
    data.SpecularColor = video::SColorf(0.5f, 0.5f, 0.5f, 1.0f);
    // No falloff with distance, so that the whole arena is evenly lit.
    data.Attenuation.set(1.0f, 0.0f, 0.0f);
}

} // namespace

World::World()
    : evolver(nullptr), itemManager(nullptr), itemCount(0), vehicleCount(0), generationTime(0),
      arenaSize(9.0f, 9.0f), elapsedTime(0), highlightCountdown(0), bestVehicle(nullptr),
      highlightedVehicle(nullptr), wallSelector(nullptr)
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    addLight();
    // A damaged ground is left out like a missing one, with one warning.
    const std::string groundProblem = MediaFileCheck(engine.fileSystem).meshProblem("ground.b3d", false);
    if (groundProblem.empty())
        addArenaNode("ground.b3d");
    else
        engine.logger->log((groundProblem + "; the arena has no ground").c_str(), ELL_WARNING);
    scene::IAnimatedMeshSceneNode* walls = addArenaNode("walls.b3d");
    if (walls) {
        wallSelector = new GridTriangleSelector(engine.sceneManager, walls->getMesh()->getMesh(0, 255, -1, -1),
                                                walls, WALL_OCTREE_MINIMAL_POLYS, WALL_GRID_CELL_SIZE);
    }
}

World::~World()
{
    if (wallSelector)
        wallSelector->drop();
    delete evolver;
    evolver = nullptr;
    destroyVehicles();
}

void World::startEvolution(const EvolutionParameters& parameters)
{
    vehicleCount = parameters.populationSize;
    generationTime = parameters.generationTime;
    itemCount = parameters.itemCount;

    NeuralNetwork templateNetwork(parameters.weightRange);
    templateNetwork.addLayer(EvolutionParameters::INPUT_COUNT);
    templateNetwork.addLayer(parameters.hiddenNeuronCount);
    templateNetwork.addLayer(EvolutionParameters::OUTPUT_COUNT);
    evolver = new Evolver(parameters.populationSize, parameters.eliteCount, parameters.selectorType,
                          parameters.crossoverRate, parameters.mutationRate, parameters.mutationMagnitude,
                          templateNetwork);
    createVehicles(evolver->population);
}

void World::resumeEvolution(const EvolutionParameters& parameters, const SavedPopulation& saved)
{
    vehicleCount = parameters.populationSize;
    generationTime = parameters.generationTime;
    itemCount = parameters.itemCount;
    evolver = new Evolver(parameters.populationSize, parameters.eliteCount, parameters.selectorType,
                          parameters.crossoverRate, parameters.mutationRate, parameters.mutationMagnitude,
                          saved.networks, saved.generation - 1);
    evolver->step();
    createVehicles(evolver->population);
}

void World::createVehicles(std::vector<NeuralNetwork>& population)
{
    itemManager = new ItemManager(this, itemCount);
    // One car per network; a short population must not be read past its end.
    const size_t count = std::min(static_cast<size_t>(std::max(vehicleCount, 0)), population.size());
    for (size_t i = 0; i < count; ++i) {
        const f32 x = fRand2() * arenaSize.Width / 2;
        const f32 z = fRand2() * arenaSize.Height / 2;
        vehicles.push_back(new Vehicle(population[i], wallSelector, itemManager, core::vector3df(x, 0, z)));
    }
    elapsedTime = 0;
    highlightCountdown = 0;
}

void World::destroyVehicles()
{
    delete itemManager;
    itemManager = nullptr;
    if (engine.cameraController)
        engine.cameraController->followedVehicle = nullptr;
    bestVehicle = nullptr;
    highlightedVehicle = nullptr;
    for (Vehicle* vehicle : vehicles)
        delete vehicle;
    vehicles.clear();
}

void World::update(f32 seconds)
{
    if (!evolver)
        return;
    elapsedTime += seconds;
    for (Vehicle* vehicle : vehicles)
        vehicle->update(seconds);
    if (elapsedTime < generationTime)
        return;

    std::vector<NeuralNetwork>& population = evolver->population;
    for (size_t k = 0; k < vehicles.size(); ++k)
        population[k].fitness = vehicles[k]->fitness;
    for (GenerationObserver* observer : generationObservers)
        observer->generationEnded(*this);

    if (population.empty()) {
        // Nothing to breed from: end the run rather than meet the empty-population error.
        destroyVehicles();
        delete evolver;
        evolver = nullptr;
        if (engine.screenLog)
            engine.screenLog->writeLine(L"Evolution stopped: the population is empty.");
        return;
    }
    const f32 bestFitness = NeuralNetwork::getFittest(population).fitness;
    destroyVehicles();
    evolver->step();
    createVehicles(evolver->population);

    core::stringw report(L"Generation ");
    report += core::stringw(evolver->generation);
    report += L". Best vehicle fitness in last generation was ";
    report += numberToString(bestFitness);
    if (engine.screenLog)
        engine.screenLog->writeLine(report.c_str());
}

void World::addGenerationObserver(GenerationObserver& observer)
{
    generationObservers.push_back(&observer);
}

void World::removeGenerationObserver(GenerationObserver& observer)
{
    generationObservers.erase(std::remove(generationObservers.begin(), generationObservers.end(), &observer),
                              generationObservers.end());
}

void World::animateCars(u32 timeMs)
{
    for (Vehicle* vehicle : vehicles)
        vehicle->node->OnAnimate(timeMs);
}

} // namespace modules
