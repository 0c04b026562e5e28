#pragma once

#include <array>
#include <irrlicht.h>

#include "evolution/EvolutionParameters.h"

namespace modules {

// The run's values as the panel's boxes show them, and the one place that
// decides which texts a run can go on with.
class ParameterTexts {
public:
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
    using Texts = irr::core::stringw[BOX_COUNT];
    // Which boxes the user has changed since write() filled them.
    using Edited = std::array<bool, BOX_COUNT>;

    // All or nothing: false, with `values` untouched, when a text is not a
    // number or a value lies outside what a run can go on with. A box that
    // was not edited keeps its value in `values` exactly, since its text may
    // round it. A combo box without a selection (-1) counts as the roulette
    // wheel.
    static bool read(const Texts& texts, irr::s32 selectedItem, EvolutionParameters& values, const Edited& edited);
    // Every box counts as edited.
    static bool read(const Texts& texts, irr::s32 selectedItem, EvolutionParameters& values);
    // The texts the panel shows for these values, in the boxes' order.
    static void write(const EvolutionParameters& values, Texts& texts);
};

} // namespace modules
