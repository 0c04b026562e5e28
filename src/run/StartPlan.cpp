/*
 * Puts into words what Start will do with the parameter boxes and a loaded population, and spells
 * out a run's values as command-line options. describe relies on startable, so its refusal line
 * appears exactly when startable is false. valueOptions takes its texts from ParameterTexts and
 * pairs them with the option names by index, so both must keep the same box order.
 */
#include "run/StartPlan.h"

#include "evolution/SavedPopulation.h"
#include "parameters/ParameterTexts.h"

namespace modules {

namespace {

// The option names of velmora-headless, in the order of the panel's boxes.
const char* const BOX_OPTION_NAMES[ParameterTexts::BOX_COUNT] = {
    "--generation-time",    "--items",  "--population",   "--elite", "--crossover-rate", "--mutation-rate",
    "--mutation-magnitude", "--hidden", "--weight-range",
};

std::string narrow(const irr::core::stringw& text)
{
    // Keeps one byte per character, so only plain ASCII text survives unchanged.
    std::string result;
    for (irr::u32 i = 0; i < text.size(); ++i)
        result += static_cast<char>(text[i]);
    return result;
}

} // namespace

bool StartPlan::startable(const SavedPopulation* loaded, const EvolutionParameters& boxes)
{
    // The hidden neuron count alone decides; the other values may differ from the saved ones.
    // Without a population there is nothing to match.
    return !loaded || loaded->parameters.hiddenNeuronCount == boxes.hiddenNeuronCount;
}

std::string StartPlan::describe(const SavedPopulation* loaded, const std::string& loadedName,
                                const EvolutionParameters& boxes)
{
    if (!loaded)
        return "Start: a new population";
    if (!startable(loaded, boxes)) {
        return "Hidden neurons must be " + std::to_string(loaded->parameters.hiddenNeuronCount) + " to continue " +
               loadedName;
    }
    return "Start: continues " + loadedName + " from generation " + std::to_string(loaded->generation);
}

std::string StartPlan::valueOptions(const EvolutionParameters& values)
{
    ParameterTexts::Texts texts;
    ParameterTexts::write(values, texts);
    std::string line;
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        line += (box == 0 ? "" : " ") + std::string(BOX_OPTION_NAMES[box]) + " " + narrow(texts[box]);
        // The selector has no box, so it is slipped in after the elite count. A type other than
        // TOURNAMENT is written as the roulette wheel.
        if (box == ParameterTexts::ELITE_COUNT)
            line += std::string(" --selector ") +
                    EvolutionParameters::SELECTOR_NAMES[values.selectorType == EvolutionParameters::TOURNAMENT
                                                            ? EvolutionParameters::TOURNAMENT
                                                            : EvolutionParameters::ROULETTE_WHEEL];
    }
    return line;
}

} // namespace modules
