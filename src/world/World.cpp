#include "world/World.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "media/MediaFileCheck.h"
#include "evolution/EvolutionParameters.h"
#include "evolution/Evolver.h"
#include "evolution/SavedPopulation.h"
#include "nn/Random.h"
#include "nn/RandomGenerator.h"
#include "parameters/numberToString.h"
#include "world/GenerationObserver.h"
#include "world/GridTriangleSelector.h"
#include "world/ItemManager.h"
#include "world/Vehicle.h"
#include "world/WallResponse.h"
#include "world/WorkerPool.h"

using namespace irr;

namespace modules {

namespace {

// The walls answer as an octree selector with one triangle per node would;
// with cells of a unit a car's collision query looks at one to four cells and
// a sensor's at a handful (smaller cells measured no faster).
const s32 WALL_OCTREE_MINIMAL_POLYS = 1;
const f32 WALL_GRID_CELL_SIZE = 1.0f;
// Where nearly every car collects in every step, a sensor finds the moved
// items near its base in a cell or two (larger cells measured slower).
const f32 ITEM_MOVE_CELL_SIZE = 0.125f;
// Cells for the items as a step began, read in one piece each.
const f32 START_ITEM_CELL_SIZE = 0.25f;
// Cars per worker and task are handed out in about this many pieces, so that
// a worker slowed by another program leaves its share to the others.
const size_t PIECES_PER_WORKER = 8;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

scene::IMesh* wallMesh(scene::IAnimatedMeshSceneNode* walls)
{
    return walls->getMesh()->getMesh(0, 255, -1, -1);
}

scene::IAnimatedMeshSceneNode* addArenaNode(scene::ISceneManager* scene, const io::path& meshName)
{
    return scene->addAnimatedMeshSceneNode(scene->getMesh(meshName), nullptr, -1, core::vector3df(0, 0, 0),
                                           core::vector3df(0, 0, 0), core::vector3df(1, 1, 1), false);
}

void addLight(scene::ISceneManager* scene)
{
    scene::ILightSceneNode* light =
        scene->addLightSceneNode(nullptr, core::vector3df(0, 3, 0), video::SColorf(0, 0, 0, 1), 2.5f, -1);
    video::SLight& data = light->getLightData();
    data.AmbientColor = video::SColorf(0.5f, 0.5f, 0.4f, 1.0f);
    data.DiffuseColor = video::SColorf(0.7f, 0.7f, 0.3f, 1.0f);
    data.SpecularColor = video::SColorf(0.5f, 0.5f, 0.5f, 1.0f);
    // No falloff with distance, so that the whole arena is evenly lit.
    data.Attenuation.set(1.0f, 0.0f, 0.0f);
}

// Whether the cars' nodes can be animated on different threads at once: an
// animated mesh is animated and skinned anew for each node that shows it,
// in the mesh itself, which all the cars share; a mesh without animation
// is only read.
bool animatesApart(scene::IAnimatedMesh* mesh)
{
    if (!mesh)
        return false;
    if (mesh->getMeshType() != scene::EAMT_SKINNED)
        return mesh->getFrameCount() <= 1;
    // A loaded mesh's joints take their animation from themselves.
    const core::array<scene::ISkinnedMesh::SJoint*>& joints = static_cast<scene::ISkinnedMesh*>(mesh)->getAllJoints();
    for (u32 i = 0; i < joints.size(); ++i) {
        const scene::ISkinnedMesh::SJoint& joint = *joints[i];
        if (!joint.PositionKeys.empty() || !joint.ScaleKeys.empty() || !joint.RotationKeys.empty() ||
            !joint.Weights.empty())
            return false;
    }
    return true;
}

} // namespace

World::World(const WorldServices& services)
    : services(services), evolver(nullptr), itemManager(nullptr), itemCount(0), vehicleCount(0), generationTime(0),
      arenaSize(9.0f, 9.0f), elapsedTime(0), generationSteps(0), highlightCountdown(0), bestVehicle(nullptr),
      highlightedVehicle(nullptr), wallSelector(nullptr), wallsNode(nullptr), choiceMeasured(true),
      responsesAhead(false), stepTogether(false), carsAnimateApart(false), stepSeconds(0), stepMeasured(false)
{
    programRandom().seed(static_cast<unsigned>(std::time(nullptr)));
    assert(services.sceneManager && services.logger);
    scene::ISceneManager* scene = services.sceneManager;
    addLight(scene);
    // A damaged ground is left out like a missing one, with one warning.
    const std::string groundProblem = MediaFileCheck(scene->getFileSystem()).meshProblem("ground.b3d", false);
    if (groundProblem.empty())
        addArenaNode(scene, "ground.b3d");
    else
        services.logger->log((groundProblem + "; the arena has no ground").c_str(), ELL_WARNING);
    wallsNode = addArenaNode(scene, "walls.b3d");
    if (wallsNode) {
        wallSelector = new GridTriangleSelector(scene, wallMesh(wallsNode), wallsNode, WALL_OCTREE_MINIMAL_POLYS,
                                                WALL_GRID_CELL_SIZE);
    }
    setThreadCount(1);
}

World::~World()
{
    endRun();
    dropWorkers();
    if (wallSelector)
        wallSelector->drop();
}

void World::setThreadCount(unsigned count, bool measured)
{
    count = std::max(count, 1u);
    choiceMeasured = measured;
    pathChooser = StepPathChooser();
    dropWorkers();
    pool = std::make_unique<WorkerPool>(count);
    count = pool->threadCount();
    workerWalls.assign(count, WallAccess());
    workerWalls[0].collisions = services.sceneManager->getSceneCollisionManager();
    workerWalls[0].walls = wallSelector;
    workerWalls[0].grid = dynamic_cast<GridTriangleSelector*>(wallSelector);
    // Every other worker gets walls of its own, built the same way from the
    // same mesh and node, so that they answer exactly as the scene's.
    for (unsigned worker = 1; worker < count; ++worker) {
        scene::ISceneManager* scene = services.sceneManager->createNewSceneManager(false);
        workerScenes.push_back(scene);
        workerWalls[worker].collisions = scene->getSceneCollisionManager();
        if (wallsNode) {
            GridTriangleSelector* grid = new GridTriangleSelector(scene, wallMesh(wallsNode), wallsNode,
                                                                  WALL_OCTREE_MINIMAL_POLYS, WALL_GRID_CELL_SIZE);
            workerWalls[worker].walls = grid;
            workerWalls[worker].grid = grid;
        }
    }
    // A collision manager sizes its scratch space for all the walls' triangles
    // at its first sweep; each sweeps once now, so that no step of a run does,
    // whichever thread happens to take part in it first.
    for (const WallAccess& walls : workerWalls) {
        if (!walls.walls)
            continue;
        core::triangle3df triangle;
        core::vector3df hit;
        bool falling = false;
        scene::ISceneNode* hitNode = nullptr;
        walls.collisions->getCollisionResultPosition(walls.walls, core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
                                                     core::vector3df(0, 0, 0), triangle, hit, falling, hitNode);
    }
    responsesAhead = false;
}

void World::dropWorkers()
{
    pool.reset();
    for (size_t worker = 1; worker < workerWalls.size(); ++worker) {
        if (workerWalls[worker].walls)
            workerWalls[worker].walls->drop();
    }
    workerWalls.clear();
    for (scene::ISceneManager* scene : workerScenes)
        scene->drop();
    workerScenes.clear();
}

void World::beginRun(const EvolutionParameters& parameters, const SavedPopulation* saved)
{
    vehicleCount = parameters.populationSize;
    generationTime = parameters.generationTime;
    itemCount = parameters.itemCount;
    if (saved) {
        Evolver* resumed = new Evolver(parameters.populationSize, parameters.eliteCount, parameters.selectorType,
                                       parameters.crossoverRate, parameters.mutationRate, parameters.mutationMagnitude,
                                       saved->networks, saved->generation - 1);
        resumed->step();
        beginRun(resumed);
        return;
    }
    NeuralNetwork templateNetwork(parameters.weightRange);
    templateNetwork.addLayer(EvolutionParameters::INPUT_COUNT);
    templateNetwork.addLayer(parameters.hiddenNeuronCount);
    templateNetwork.addLayer(EvolutionParameters::OUTPUT_COUNT);
    beginRun(new Evolver(parameters.populationSize, parameters.eliteCount, parameters.selectorType,
                         parameters.crossoverRate, parameters.mutationRate, parameters.mutationMagnitude,
                         templateNetwork));
}

void World::beginRun(Evolver* runEvolver)
{
    // One run at a time: a second would put a second set of cars in the arena.
    assert(!evolver && vehicles.empty());
    evolver = runEvolver;
    createVehicles(evolver->population);
}

void World::endRun()
{
    destroyVehicles();
    delete evolver;
    evolver = nullptr;
}

void World::createVehicles(std::vector<NeuralNetwork>& population)
{
    itemManager = new ItemManager(this, itemCount);
    carsAnimateApart = animatesApart(services.sceneManager->getMesh("vehicle.b3d"));
    // One car per network; a short population must not be read past its end.
    const size_t count = std::min(static_cast<size_t>(std::max(vehicleCount, 0)), population.size());
    for (size_t i = 0; i < count; ++i) {
        const f32 x = fRand2() * arenaSize.Width / 2;
        const f32 z = fRand2() * arenaSize.Height / 2;
        vehicles.push_back(
            new Vehicle(services.sceneManager, population[i], wallSelector, itemManager, core::vector3df(x, 0, z)));
    }
    // A car collects at most one item per step.
    const core::rectf arena(-arenaSize.Width * 0.5f, -arenaSize.Height * 0.5f, arenaSize.Width * 0.5f,
                            arenaSize.Height * 0.5f);
    itemMoves.prepare(arena, ITEM_MOVE_CELL_SIZE, vehicles.size(), itemManager->count());
    reachAhead.resize(vehicles.size());
    startItems.prepare(arena, START_ITEM_CELL_SIZE, itemManager->count());
    elapsedTime = 0;
    generationSteps = 0;
    highlightCountdown = 0;
}

void World::destroyVehicles()
{
    delete itemManager;
    itemManager = nullptr;
    events.carsGone = true;
    bestVehicle = nullptr;
    highlightedVehicle = nullptr;
    for (Vehicle* vehicle : vehicles)
        delete vehicle;
    vehicles.clear();
}

void World::step(u32 timeMs)
{
    update(TIME_STEP);
    animateCars(timeMs);
}

void World::update(f32 seconds)
{
    if (!evolver)
        return;
    elapsedTime += seconds;
    ++generationSteps;
    ++events.steps;
    stepCars(seconds);
    if (elapsedTime >= generationTime)
        endGeneration();
}

void World::takeEvents(WorldEvents& into)
{
    into.steps = events.steps;
    into.carsGone = events.carsGone;
    // Swapped, so that both keep their room for lines.
    into.lines.clear();
    std::swap(into.lines, events.lines);
    events.steps = 0;
    events.carsGone = false;
}

void World::endGeneration()
{
    std::vector<NeuralNetwork>& population = evolver->population;
    for (size_t k = 0; k < vehicles.size(); ++k)
        population[k].fitness = vehicles[k]->fitness;
    for (GenerationObserver* observer : generationObservers)
        observer->generationEnded(*this);

    if (population.empty()) {
        // Nothing to breed from: end the run rather than meet the empty-population error.
        endRun();
        events.lines.emplace_back(L"Evolution stopped: the population is empty.");
        return;
    }
    const f32 bestFitness = NeuralNetwork::getFittest(population)->fitness;
    destroyVehicles();
    evolver->step();
    createVehicles(evolver->population);

    core::stringw report(L"Generation ");
    report += core::stringw(evolver->generation);
    report += L". Best vehicle fitness in last generation was ";
    report += numberToString(bestFitness);
    events.lines.emplace_back(report.c_str());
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
    if (responsesAhead && stepTogether && carsAnimateApart) {
        // Each car's node is animated right after its response, on the
        // thread that stepped the car: it reads only the shared mesh and
        // writes only the node.
        runResponsesAhead(timeMs, true);
        return;
    }
    respondToWalls(timeMs);
    for (Vehicle* vehicle : vehicles)
        vehicle->node->OnAnimate(timeMs);
}

void World::stepCars(f32 seconds)
{
    if (stepMeasured)
        pathChooser.record(stepSeconds);
    stepMeasured = false;
    responsesAhead = false;
    if (threadCount() < 2 || vehicles.size() < 2) {
        for (Vehicle* vehicle : vehicles)
            vehicle->update(seconds);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    stepTogether = pathChooser.together() || !choiceMeasured;
    if (stepTogether) {
        stepCarsTogether(seconds);
    } else {
        for (Vehicle* vehicle : vehicles)
            vehicle->update(seconds);
    }
    // Either way the responses run ahead, so that the chooser weighs them too.
    responsesAhead = true;
    stepSeconds = secondsSince(start);
    stepMeasured = true;
}

// A step of the cars spread over the worker threads, computing exactly what
// stepping them one after another on one thread computes (Vehicle::update),
// random draws included. Stepped one after another, each car collects the
// item in its reach (a replacement is drawn at once), then reads its
// sensors, so it sees the items as the cars before it and its own pick-up
// left them. Here:
//   1. This thread files the items as they stood when the step began, cell
//      by cell (ItemSnapshot). Every car, on any thread, finds the first
//      items in its reach among them and reads the walls (Vehicle::senseAhead).
//      Cars read only the items, the walls and themselves, and nothing else
//      changes meanwhile; the walls are queried through each thread's own
//      collision manager and walls, built alike, as both keep scratch space.
//   2. On this thread, in car order, each car works out the item in its
//      reach after the moves of the cars before it, from what step 1 found
//      and those moves, and records its own move of that item to a place
//      drawn now, so the draws come in the same order as before
//      (ItemReach::collectSettled). The manager's items stay as they were.
//   3. Every car, on any thread, reads its sensors against the items as
//      the moves of the cars up to itself left them, lets its network
//      decide, turns and moves (Vehicle::readAndMove). It reads only the
//      items of the step's start and the moves, which no longer change, and
//      changes only the car and its node.
//   4. On this thread, the manager's items take the moves in their order.
// Debug builds check every settled pick-up against one searched afresh
// among the items after the same moves.
// The collision responses of the animation pass read only the walls and the
// car, so they too run on any thread (respondToWalls).
void World::stepCarsTogether(f32 seconds)
{
    itemMoves.clear();
    startItems.take(*itemManager);
    auto sense = [this](unsigned worker, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            assert(vehicles[i]->wallSelector == wallSelector);
            vehicles[i]->senseAhead(workerWalls[worker], startItems, reachAhead[i]);
        }
    };
    pool->run(vehicles.size(), chunkSize(), sense);
    for (size_t i = 0; i < vehicles.size(); ++i)
        ItemReach::collectSettled(reachAhead[i], startItems, *itemManager, itemMoves, static_cast<u32>(i));
    itemMoves.seal();
    auto move = [this, seconds](unsigned, size_t first, size_t end) {
        for (size_t i = first; i < end; ++i)
            vehicles[i]->readAndMove(startItems, itemMoves, static_cast<u32>(i), reachAhead[i], seconds);
    };
    pool->run(vehicles.size(), chunkSize(), move);
    itemMoves.forEach([this](u32 item, const core::vector3df& to) { itemManager->moveItem(item, to); });
}

void World::respondToWalls(u32 timeMs)
{
    runResponsesAhead(timeMs, false);
}

void World::runResponsesAhead(u32 timeMs, bool animateNodes)
{
    if (!responsesAhead)
        return;
    responsesAhead = false;
    const auto start = std::chrono::steady_clock::now();
    auto respond = [this, timeMs, animateNodes](unsigned worker, size_t first, size_t end) {
        const WallAccess& walls = workerWalls[worker];
        for (size_t i = first; i < end; ++i) {
            if (WallResponse* response = vehicles[i]->wallResponse)
                response->respondAhead(timeMs, walls.collisions, walls.walls);
            if (animateNodes)
                vehicles[i]->node->OnAnimate(timeMs);
        }
    };
    if (stepTogether)
        pool->run(vehicles.size(), chunkSize(), respond);
    else
        respond(0, 0, vehicles.size());
    stepSeconds += secondsSince(start);
}

size_t World::chunkSize() const
{
    return std::max<size_t>(1, vehicles.size() / (threadCount() * PIECES_PER_WORKER));
}

} // namespace modules
