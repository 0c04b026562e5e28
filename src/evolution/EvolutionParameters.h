#pragma once

namespace modules {

// The ten values that shape a run, and the limits within which a run can go
// on with them. The panel and the headless runner both read them from text
// and refuse anything beyond these limits.
class EvolutionParameters {
public:
    // The generation clock adds steps of 1/30 s to a float, whose values lie
    // at most 1/32 s apart below 2^19 s: up to there each step moves the
    // clock by one step, rounded. From 2^19 s, 1/16 s apart, a step rounds
    // up to nearly two, and from 2^20 s a step adds nothing and the
    // generation would never end.
    static constexpr float MAX_GENERATION_TIME = 524288.0f;
    // Generous limits that still keep a run responsive and within memory.
    // A car looks only at the walls and items near it, so a step grows with
    // the number of cars: at both limits it takes about 0.03 s (bench/), and
    // the panel answers Stop at once.
    static constexpr int MAX_ITEM_COUNT = 10000;
    static constexpr int MAX_POPULATION_SIZE = 5000;
    static constexpr int MAX_HIDDEN_NEURON_COUNT = 1000;
    // Keeps weights, grown by mutation over any number of generations, far
    // from the float overflow that would turn a car's outputs into NaN.
    static constexpr float MAX_WEIGHT_SCALE = 1000000.0f;
    // The network's fixed ends: four sensor readings in, turn and speed out.
    static constexpr int INPUT_COUNT = 4;
    static constexpr int OUTPUT_COUNT = 2;

    // How the parents of a generation are chosen: the number is what the
    // panel's selector box, the options and population files store, the
    // name what command lines and files spell.
    static constexpr int ROULETTE_WHEEL = 0;
    static constexpr int TOURNAMENT = 1;
    static constexpr int SELECTOR_COUNT = 2;
    static constexpr const char* SELECTOR_NAMES[SELECTOR_COUNT] = {"roulette", "tournament"};

    float generationTime = 20.0f;
    int itemCount = 60;
    int populationSize = 20;
    int eliteCount = 2;
    int selectorType = ROULETTE_WHEEL;
    float crossoverRate = 0.8f;
    float mutationRate = 0.05f;
    float mutationMagnitude = 10.0f;
    int hiddenNeuronCount = 4;
    float weightRange = 1.0f;
};

} // namespace modules
