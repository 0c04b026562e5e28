#pragma once

#include <irrlicht.h>

namespace modules {

// The ten values that shape a run, and the one place that decides which of
// them a run can go on with.
class EvolutionParameters {
public:
    // Generous limits that still keep a run responsive and within memory;
    // beyond them the panel refuses the values as it refuses a non-number.
    // Every car's sensors test every item, so a step costs cars x items:
    // at both limits about 0.05 s, where the panel still answers at once.
    static constexpr irr::f32 MAX_GENERATION_TIME = 3600.0f;
    static constexpr irr::s32 MAX_ITEM_COUNT = 1000;
    static constexpr irr::s32 MAX_POPULATION_SIZE = 1000;
    static constexpr irr::s32 MAX_HIDDEN_NEURON_COUNT = 1000;
    // Keeps weights, grown by mutation over any number of generations, far
    // from the float overflow that would turn a car's outputs into NaN.
    static constexpr irr::f32 MAX_WEIGHT_SCALE = 1000000.0f;

    // The panel's edit boxes, in the order their texts are passed to read.
    enum BoxIndex {
        GENERATION_TIME,
        ITEM_COUNT,
        POPULATION_SIZE,
        ELITE_COUNT,
        CROSSOVER_RATE,
        MUTATION_RATE,
        MUTATION_MAGNITUDE,
        HIDDEN_NEURON_COUNT,
        WEIGHT_RANGE,
        BOX_COUNT
    };

    irr::f32 generationTime = 20.0f;
    irr::s32 itemCount = 60;
    irr::s32 populationSize = 20;
    irr::s32 eliteCount = 2;
    irr::s32 selectorType = 0;
    irr::f32 crossoverRate = 0.8f;
    irr::f32 mutationRate = 0.05f;
    irr::f32 mutationMagnitude = 10.0f;
    irr::s32 hiddenNeuronCount = 4;
    irr::f32 weightRange = 1.0f;

    // All or nothing: false, with result untouched, when a text is not a
    // number or a value lies outside what a run can go on with. A combo box
    // without a selection (-1) counts as the roulette wheel.
    static bool read(const irr::core::stringw (&texts)[BOX_COUNT], irr::s32 selectedItem,
                     EvolutionParameters& result);
    // The texts the panel shows for these values, in the boxes' order.
    void writeTexts(irr::core::stringw (&texts)[BOX_COUNT]) const;
};

} // namespace modules
