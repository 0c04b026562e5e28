/*
 * Turns the panel's texts into the values of a run and back. read() first checks that each text is
 * a number, then converts and bounds them one by one into a local object, and copies that to the
 * caller only when all have passed. writeTexts() fills the same boxes by the same indices.
 */
#include "ui/EvolutionParameters.h"

#include <cmath>
#include <cwchar>

#include "ui/GUI.h"
#include "ui/strIsNumber.h"

using namespace irr;

namespace modules {

namespace {

// The texts hold no sign or exponent, so wcstod reads the longest leading
// run of digits and one point; "1/2" reads 1 and "." reads 0.
double readNumber(const core::stringw& text)
{
    return std::wcstod(text.c_str(), nullptr);
}

// Checked as a double before the conversion, since an int cannot hold
// every text the panel admits.
bool readInteger(const core::stringw& text, s32 lowest, s32 highest, s32& value)
{
    // The fraction is dropped before the range is tested, so "20.9" reads 20 and "1000.9" still
    // passes a limit of 1000. A run of digits too long for a double becomes infinity and is
    // refused.
    const double number = std::trunc(readNumber(text));
    if (!(number >= lowest && number <= highest))
        return false;
    value = static_cast<s32>(number);
    return true;
}

bool readFloat(const core::stringw& text, f32 highest, f32& value)
{
    // Only an upper limit is needed, as a text without a sign cannot be negative. A number too
    // large for a float is refused by the test for finiteness, even where the limit is infinite.
    const f32 number = static_cast<f32>(readNumber(text));
    if (!std::isfinite(number) || number > highest)
        return false;
    value = number;
    return true;
}

} // namespace

bool EvolutionParameters::read(const core::stringw (&texts)[BOX_COUNT], s32 selectedItem,
                               EvolutionParameters& result)
{
    for (const core::stringw& text : texts) {
        if (!strIsNumber(text))
            return false;
    }
    // As a limit this refuses nothing, which leaves the test for finiteness in readFloat as the
    // only bound on the two rates.
    const f32 unbounded = HUGE_VALF;
    EvolutionParameters read;
    read.selectorType = selectedItem < 0 ? 0 : selectedItem;
    // The order matters: the population is read before the elite count, which it bounds, and &&
    // stops at the first failure, so the bound is set by then. With a population of 20, an elite
    // count of 21 is refused.
    const bool valid = readFloat(texts[GENERATION_TIME], MAX_GENERATION_TIME, read.generationTime)
        && readInteger(texts[ITEM_COUNT], 0, MAX_ITEM_COUNT, read.itemCount)
        && readInteger(texts[POPULATION_SIZE], 1, MAX_POPULATION_SIZE, read.populationSize)
        && readInteger(texts[ELITE_COUNT], 0, read.populationSize, read.eliteCount)
        && read.selectorType <= 1
        && readFloat(texts[CROSSOVER_RATE], unbounded, read.crossoverRate)
        && readFloat(texts[MUTATION_RATE], unbounded, read.mutationRate)
        && readFloat(texts[MUTATION_MAGNITUDE], MAX_WEIGHT_SCALE, read.mutationMagnitude)
        && readInteger(texts[HIDDEN_NEURON_COUNT], 1, MAX_HIDDEN_NEURON_COUNT, read.hiddenNeuronCount)
        && readFloat(texts[WEIGHT_RANGE], MAX_WEIGHT_SCALE, read.weightRange);
    if (valid)
        result = read;
    return valid;
}

// The selector type has no text here; read() takes it as a separate argument, so a caller has to
// carry it over itself.
void EvolutionParameters::writeTexts(core::stringw (&texts)[BOX_COUNT]) const
{
    texts[GENERATION_TIME] = GUI::numberToString(generationTime);
    texts[ITEM_COUNT] = core::stringw(itemCount);
    texts[POPULATION_SIZE] = core::stringw(populationSize);
    texts[ELITE_COUNT] = core::stringw(eliteCount);
    texts[CROSSOVER_RATE] = GUI::numberToString(crossoverRate);
    texts[MUTATION_RATE] = GUI::numberToString(mutationRate);
    texts[MUTATION_MAGNITUDE] = GUI::numberToString(mutationMagnitude);
    texts[HIDDEN_NEURON_COUNT] = core::stringw(hiddenNeuronCount);
    texts[WEIGHT_RANGE] = GUI::numberToString(weightRange);
}

} // namespace modules
