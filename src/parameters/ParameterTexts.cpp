/*
 * Converts between the panel's texts and EvolutionParameters, checking them on the way in. read()
 * first puts every text through strIsNumber(), on which the number readers rely, then parses into
 * a local object and hands that over only when every check has passed. write() goes the other way,
 * and numberToString() may round a fraction there, which is why read() needs to know the edited
 * boxes.
 */
#include "parameters/ParameterTexts.h"

#include <cmath>
#include <cwchar>
#include <string>

#include "evolution/WholeNumber.h"
#include "parameters/numberToString.h"
#include "parameters/strIsNumber.h"

using namespace irr;

namespace modules {

namespace {

// strIsNumber has admitted only digits and at most one point, which wcstod
// reads whole.
double readNumber(const core::stringw& text)
{
    return std::wcstod(text.c_str(), nullptr);
}

// The rule of both programs' whole-number options; the text is ASCII, as
// strIsNumber has admitted it.
bool readInteger(const core::stringw& text, s32 lowest, s32 highest, s32& value)
{
    const std::string narrow(text.c_str(), text.c_str() + text.size());
    unsigned number = 0;
    // Neither bound may be negative, since both are cast to unsigned, where -1 would become
    // 4294967295.
    if (!readWholeNumber(narrow, static_cast<unsigned>(highest), number) || number < static_cast<unsigned>(lowest))
        return false;
    value = static_cast<s32>(number);
    return true;
}

bool readFloat(const core::stringw& text, f32 highest, f32& value)
{
    // The check is made on the float that will be stored: a 1 with 39 zeros is finite as a double
    // but infinite as a float, and is refused even where `highest` is infinity. Zero needs no
    // check as the lower bound, because strIsNumber admits no sign.
    const f32 number = static_cast<f32>(readNumber(text));
    if (!std::isfinite(number) || number > highest)
        return false;
    value = number;
    return true;
}

} // namespace

bool ParameterTexts::read(const Texts& texts, s32 selectedItem, EvolutionParameters& values)
{
    // With every flag set nothing is taken over from `values`, so a freshly made object will do,
    // as in ParameterRefusal::firstRefusedBox().
    Edited all;
    all.fill(true);
    return read(texts, selectedItem, values, all);
}

bool ParameterTexts::read(const Texts& texts, s32 selectedItem, EvolutionParameters& values, const Edited& edited)
{
    // This has to come before parsing: wcstod alone would read "50x" as 50 and would also take
    // "-1", "1e3" and "nan".
    for (const core::stringw& text : texts) {
        if (!strIsNumber(text))
            return false;
    }
    const f32 unbounded = HUGE_VALF;
    EvolutionParameters read;
    read.selectorType = selectedItem < 0 ? 0 : selectedItem;
    // The chain stops at the first failure and leaves `read` partly filled, which does no harm as
    // it is then dropped.
    const bool valid =
        readFloat(texts[GENERATION_TIME], EvolutionParameters::MAX_GENERATION_TIME, read.generationTime) &&
        readInteger(texts[ITEM_COUNT], 0, EvolutionParameters::MAX_ITEM_COUNT, read.itemCount) &&
        readInteger(texts[POPULATION_SIZE], 1, EvolutionParameters::MAX_POPULATION_SIZE, read.populationSize) &&
        readInteger(texts[ELITE_COUNT], 0, EvolutionParameters::MAX_POPULATION_SIZE, read.eliteCount) &&
        read.selectorType < EvolutionParameters::SELECTOR_COUNT &&
        readFloat(texts[CROSSOVER_RATE], unbounded, read.crossoverRate) &&
        readFloat(texts[MUTATION_RATE], unbounded, read.mutationRate) &&
        readFloat(texts[MUTATION_MAGNITUDE], EvolutionParameters::MAX_WEIGHT_SCALE, read.mutationMagnitude) &&
        readInteger(texts[HIDDEN_NEURON_COUNT], 0, EvolutionParameters::MAX_HIDDEN_NEURON_COUNT,
                    read.hiddenNeuronCount) &&
        readFloat(texts[WEIGHT_RANGE], EvolutionParameters::MAX_WEIGHT_SCALE, read.weightRange);
    if (!valid)
        return false;

    // A whole number's text is exact, but a fraction's text may round the
    // stored value (0.0000004 shows as "0.0"): an unedited box keeps it.
    const struct {
        BoxIndex box;
        f32 EvolutionParameters::*value;
    } fractions[] = {
        {GENERATION_TIME, &EvolutionParameters::generationTime},
        {CROSSOVER_RATE, &EvolutionParameters::crossoverRate},
        {MUTATION_RATE, &EvolutionParameters::mutationRate},
        {MUTATION_MAGNITUDE, &EvolutionParameters::mutationMagnitude},
        {WEIGHT_RANGE, &EvolutionParameters::weightRange},
    };
    // An unedited box's text still had to pass the checks above; only the number parsed from it is
    // replaced.
    for (const auto& fraction : fractions) {
        if (!edited[fraction.box])
            read.*fraction.value = values.*fraction.value;
    }
    // Assigned last, because the loop above still needs the old values and a refusal must leave
    // them untouched.
    values = read;
    return true;
}

void ParameterTexts::write(const EvolutionParameters& values, Texts& texts)
{
    // Fractions keep six decimals at most: 0.1234567 is shown as "0.123457".
    texts[GENERATION_TIME] = numberToString(values.generationTime);
    texts[ITEM_COUNT] = core::stringw(values.itemCount);
    texts[POPULATION_SIZE] = core::stringw(values.populationSize);
    texts[ELITE_COUNT] = core::stringw(values.eliteCount);
    texts[CROSSOVER_RATE] = numberToString(values.crossoverRate);
    texts[MUTATION_RATE] = numberToString(values.mutationRate);
    texts[MUTATION_MAGNITUDE] = numberToString(values.mutationMagnitude);
    texts[HIDDEN_NEURON_COUNT] = core::stringw(values.hiddenNeuronCount);
    texts[WEIGHT_RANGE] = numberToString(values.weightRange);
}

} // namespace modules
