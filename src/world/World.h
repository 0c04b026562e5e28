#pragma once

#include <irrlicht.h>
#include <vector>

#include "nn/NeuralNetwork.h"

namespace modules {

class Evolver;
class GenerationObserver;
class EvolutionParameters;
class ItemManager;
class SavedPopulation;
class Vehicle;

// Runs the generations: the arena, the cars and items of the current
// generation, the generation clock and, during a run, the Evolver.
class World {
public:
    Evolver* evolver;
    std::vector<Vehicle*> vehicles;
    ItemManager* itemManager;
    irr::s32 itemCount;
    irr::s32 vehicleCount;
    irr::f32 generationTime;
    irr::core::dimension2d<irr::f32> arenaSize;
    irr::f32 elapsedTime;
    irr::f32 highlightCountdown;
    Vehicle* bestVehicle;
    Vehicle* highlightedVehicle;
    irr::scene::ITriangleSelector* wallSelector;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Takes the run's values, breeds the first population and puts its cars
    // in the arena.
    void startEvolution(const EvolutionParameters& parameters);
    // Takes the run's values and goes on from a saved generation: breeds the
    // next generation from its networks and fitness, as the end of that
    // generation did, and puts its cars in the arena.
    void resumeEvolution(const EvolutionParameters& parameters, const SavedPopulation& saved);
    void createVehicles(std::vector<NeuralNetwork>& population);
    void destroyVehicles();
    void update(irr::f32 seconds);
    // The animation pass after a step that is not drawn: only the cars move
    // (their collision responses run here), so only they are animated, in
    // the scene's order; a drawn frame animates the whole scene.
    void animateCars(irr::u32 timeMs);

    // Observers are told in the order they were added; an observer must be
    // removed before it goes, and not while it is being told.
    void addGenerationObserver(GenerationObserver& observer);
    void removeGenerationObserver(GenerationObserver& observer);

private:
    std::vector<GenerationObserver*> generationObservers;
};

} // namespace modules
