#pragma once

#include <irrlicht.h>
#include <memory>
#include <vector>

#include "nn/NeuralNetwork.h"
#include "world/ItemMoves.h"
#include "world/ItemReach.h"
#include "world/ItemSnapshot.h"
#include "world/StepPathChooser.h"
#include "world/TimeStep.h"
#include "world/WallAccess.h"
#include "world/WorldEvents.h"
#include "world/WorldServices.h"

namespace modules {

class Evolver;
class GenerationObserver;
class EvolutionParameters;
class ItemManager;
class SavedPopulation;
class Vehicle;
class WorkerPool;

// Runs the generations: the arena, the cars and items of the current
// generation, the generation clock and, during a run, the Evolver.
class World {
public:
    WorldServices services;
    Evolver* evolver;
    std::vector<Vehicle*> vehicles;
    ItemManager* itemManager;
    irr::s32 itemCount;
    irr::s32 vehicleCount;
    irr::f32 generationTime;
    irr::core::dimension2d<irr::f32> arenaSize;
    irr::f32 elapsedTime;
    // The steps the generation under way has taken; its clock, a sum of
    // single-precision steps, drifts from their count in long generations.
    long generationSteps;
    irr::f32 highlightCountdown;
    Vehicle* bestVehicle;
    Vehicle* highlightedVehicle;
    irr::scene::ITriangleSelector* wallSelector;

    explicit World(const WorldServices& services);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // A run begins and ends only here. Begins one with the run's values:
    // breeds the first population, or, from a saved generation, the next
    // one from its networks and fitness as the end of that generation did;
    // and puts its cars in the arena.
    void beginRun(const EvolutionParameters& parameters, const SavedPopulation* saved);
    // Begins a run with an Evolver of the caller's making, which the world
    // then owns, with the values already in the world's fields.
    void beginRun(Evolver* runEvolver);
    // Ends the run under way, if any: its cars and items go, and its Evolver.
    void endRun();
    // One step and the animation pass after it, as every program steps the
    // world; the animation's clock reads `timeMs`.
    void step(irr::u32 timeMs);
    // One step of `seconds` without the animation pass.
    void update(irr::f32 seconds);
    // Hands over what happened since the last call, and forgets it.
    void takeEvents(WorldEvents& into);
    // The animation pass after a step that is not drawn: only the cars move
    // (their collision responses run here), so only they are animated, in
    // the scene's order, or on the worker threads after a step stepped on
    // them; a drawn frame animates the whole scene.
    void animateCars(irr::u32 timeMs);
    // The cars' collision responses of the coming animation pass, run ahead
    // when the world has more than one thread (the pass then leaves them
    // out): on the worker threads when the last step was stepped on them,
    // otherwise on this one, so that the time of every step, measured to
    // choose the way of the next, includes them. With one thread, nothing,
    // and the pass runs them.
    void respondToWalls(irr::u32 timeMs);

    // How many threads step the world: 1 steps every car on the calling
    // thread, more lets the cars of a step share them (the results are the
    // same). With more, each step goes the way measured to be faster (see
    // StepPathChooser), or, when `measured` is false, always shares them.
    // Fewer when the system starts no more threads (see threadCount()).
    // Not during a step.
    void setThreadCount(unsigned count, bool measured = true);
    unsigned threadCount() const { return static_cast<unsigned>(workerWalls.size()); }
    // Whether the current cars' mesh has no animation, so that every car
    // shows it as loaded.
    bool carMeshStill() const { return carsAnimateApart; }

    // Observers are told in the order they were added; an observer must be
    // removed before it goes, and not while it is being told.
    void addGenerationObserver(GenerationObserver& observer);
    void removeGenerationObserver(GenerationObserver& observer);

private:
    void createVehicles(std::vector<NeuralNetwork>& population);
    void destroyVehicles();
    // Ends the generation whose time is up: the observers hear of it and
    // the next one is bred, or the run ends when there is nothing to breed.
    void endGeneration();
    void stepCars(irr::f32 seconds);
    void stepCarsTogether(irr::f32 seconds);
    // The responses ahead of the animation pass, and with them the cars'
    // animation when `animateNodes`, on the threads that stepped the cars.
    void runResponsesAhead(irr::u32 timeMs, bool animateNodes);
    size_t chunkSize() const;
    void dropWorkers();

    std::vector<GenerationObserver*> generationObservers;
    WorldEvents events;
    irr::scene::IAnimatedMeshSceneNode* wallsNode;
    std::unique_ptr<WorkerPool> pool;
    // The walls as each worker queries them; the calling thread is worker 0
    // and uses the scene's own.
    std::vector<WallAccess> workerWalls;
    // Each other worker's scene manager, for a collision manager of its own.
    std::vector<irr::scene::ISceneManager*> workerScenes;
    ItemMoves itemMoves;
    ItemSnapshot startItems;
    // What each car's search of the items in reach found ahead, by car.
    std::vector<ItemReach::Ahead> reachAhead;
    StepPathChooser pathChooser;
    bool choiceMeasured;
    // Whether the cars' collision responses are still to be run ahead for
    // the last step, stepped with more than one thread; and whether that
    // step was stepped together, so that they are too.
    bool responsesAhead;
    bool stepTogether;
    // Whether the cars' nodes may be animated on the worker threads.
    bool carsAnimateApart;
    // The time the last step took so far, for the chooser.
    double stepSeconds;
    bool stepMeasured;
};

} // namespace modules
