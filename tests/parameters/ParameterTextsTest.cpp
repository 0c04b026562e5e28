/*
 * Checks how the texts of the parameter boxes and the selected list item become a set of evolution
 * parameters. Most tests are tables of readings: runReadings types each row over the default
 * texts, reads them into a set filled with impossible values, and compares every field with the
 * defaults plus the row's change. A refused reading must leave that set as it was, so a
 * half-stored result shows up too. The last test covers reading only the edited boxes, where the
 * caller's old values matter.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "evolution/EvolutionParameters.h"
#include "parameters/ParameterTexts.h"

using modules::EvolutionParameters;
using modules::ParameterTexts;
using Box = ParameterTexts::BoxIndex;

namespace {

// One row of a table: the texts typed over the defaults, the list item selected, and the change
// this should make to a default set of parameters.
struct Reading {
    const char* name;
    std::vector<std::pair<Box, const wchar_t*>> typed;
    // The list's index, with -1 for no selection; that reads as the default selector and is not
    // refused.
    irr::s32 selectedItem;
    // Null when the reading must be refused.
    std::function<void(EvolutionParameters&)> expectedChange;
};

// Expects the defaults unchanged. It is needed because a null function already means that the
// reading is refused.
void keep(EvolutionParameters&) {}

// A value no reading produces, so a refused reading shows as untouched.
EvolutionParameters untouched()
{
    // Negative numbers serve here because a text with a minus sign is refused and a selection of
    // -1 does not end up as selector type -1.
    EvolutionParameters p;
    p.generationTime = -1.0f;
    p.itemCount = -1;
    p.populationSize = -1;
    p.eliteCount = -1;
    p.selectorType = -1;
    p.crossoverRate = -1.0f;
    p.mutationRate = -1.0f;
    p.mutationMagnitude = -1.0f;
    p.hiddenNeuronCount = -1;
    p.weightRange = -1.0f;
    return p;
}

void expectSame(const EvolutionParameters& actual, const EvolutionParameters& expected, const char* name)
{
    // Names the row in the report of any field that differs. A field missing from this list would
    // go unchecked in the tables.
    SCOPED_TRACE(name);
    EXPECT_FLOAT_EQ(actual.generationTime, expected.generationTime);
    EXPECT_EQ(actual.itemCount, expected.itemCount);
    EXPECT_EQ(actual.populationSize, expected.populationSize);
    EXPECT_EQ(actual.eliteCount, expected.eliteCount);
    EXPECT_EQ(actual.selectorType, expected.selectorType);
    EXPECT_FLOAT_EQ(actual.crossoverRate, expected.crossoverRate);
    EXPECT_FLOAT_EQ(actual.mutationRate, expected.mutationRate);
    EXPECT_FLOAT_EQ(actual.mutationMagnitude, expected.mutationMagnitude);
    EXPECT_EQ(actual.hiddenNeuronCount, expected.hiddenNeuronCount);
    EXPECT_FLOAT_EQ(actual.weightRange, expected.weightRange);
}

void runReadings(const std::vector<Reading>& readings)
{
    for (const Reading& reading : readings) {
        // Written by hand in the order of BoxIndex and not produced by write, so reading is tested
        // independently of writing. The texts must match the defaults of EvolutionParameters,
        // which the "defaults" row verifies.
        irr::core::stringw texts[ParameterTexts::BOX_COUNT] = {
            L"20.0", L"60", L"20", L"2", L"0.8", L"0.05", L"10.0", L"4", L"1.0",
        };
        for (const auto& typed : reading.typed)
            texts[typed.first] = typed.second;
        EvolutionParameters result = untouched();
        const bool stored = ParameterTexts::read(texts, reading.selectedItem, result);
        // A std::function made from nullptr converts to false, so the row's function also says
        // whether the reading should succeed.
        EXPECT_EQ(stored, static_cast<bool>(reading.expectedChange)) << reading.name;
        EvolutionParameters expected = untouched();
        if (reading.expectedChange) {
            // An accepted reading replaces the whole set, so the expectation starts from the
            // defaults and not from the impossible values; a box that was never read would show up
            // as -1.
            expected = EvolutionParameters();
            reading.expectedChange(expected);
        }
        expectSame(result, expected, reading.name);
    }
}

// Four hundred nines are about 1e400, beyond the largest double of about 1.8e308. Being a constant
// of the file, it outlives the rows that hold its c_str pointer.
const std::wstring TOO_LONG_FOR_A_DOUBLE(400, L'9');

} // namespace

TEST(ParameterTextsRead, TakesWhatTheTextsSay)
{
    // Whole-number boxes drop the decimals, so "25.9" gives 25. In the row with all boxes, the
    // fifth value of the expected set, 1, is the selector type; it comes from the selected item
    // and has no text box.
    runReadings({
        {"defaults", {}, 0, keep},
        {"no selection is the roulette wheel", {}, -1, keep},
        {"tournament", {}, 1, [](EvolutionParameters& p) { p.selectorType = 1; }},
        {"integer takes the whole part",
         {{Box::POPULATION_SIZE, L"25.9"}},
         0,
         [](EvolutionParameters& p) { p.populationSize = 25; }},
        {"crossover alone", {{Box::CROSSOVER_RATE, L"0.5"}}, 0, [](EvolutionParameters& p) { p.crossoverRate = 0.5f; }},
        {"leading point", {{Box::WEIGHT_RANGE, L".5"}}, 0, [](EvolutionParameters& p) { p.weightRange = 0.5f; }},
        {"trailing point",
         {{Box::HIDDEN_NEURON_COUNT, L"12."}},
         0,
         [](EvolutionParameters& p) { p.hiddenNeuronCount = 12; }},
        {"all boxes at once",
         {{Box::GENERATION_TIME, L"5"},
          {Box::ITEM_COUNT, L"7"},
          {Box::POPULATION_SIZE, L"30"},
          {Box::ELITE_COUNT, L"25"},
          {Box::CROSSOVER_RATE, L"0.25"},
          {Box::MUTATION_RATE, L"0.5"},
          {Box::MUTATION_MAGNITUDE, L"3"},
          {Box::HIDDEN_NEURON_COUNT, L"9"},
          {Box::WEIGHT_RANGE, L"2.5"}},
         1,
         [](EvolutionParameters& p) { p = {5.0f, 7, 30, 25, 1, 0.25f, 0.5f, 3.0f, 9, 2.5f}; }},
    });
}

TEST(ParameterTextsRead, RefusesEveryTextThatIsNoNumber)
{
    // The last row shows that reading is all or nothing: the good crossover rate of 0.5 must not
    // be stored when the weight range beside it is refused.
    runReadings({
        {"negative", {{Box::ELITE_COUNT, L"-5"}}, 0, nullptr},
        {"empty", {{Box::MUTATION_RATE, L""}}, 0, nullptr},
        {"exponent", {{Box::ITEM_COUNT, L"1e3"}}, 0, nullptr},
        {"lone point", {{Box::WEIGHT_RANGE, L"."}}, 0, nullptr},
        {"fraction with a slash", {{Box::CROSSOVER_RATE, L"1/2"}}, 0, nullptr},
        {"lone slash", {{Box::ITEM_COUNT, L"/"}}, 0, nullptr},
        {"second point", {{Box::GENERATION_TIME, L"1.2.3"}}, 0, nullptr},
        {"one bad box among good edits", {{Box::CROSSOVER_RATE, L"0.5"}, {Box::WEIGHT_RANGE, L"x"}}, 0, nullptr},
    });
}

TEST(ParameterTextsRead, KeepsEveryValueWithinWhatARunCanTake)
{
    // Limits on whole numbers apply after the decimals are dropped: "0.9" cars become 0 and are
    // refused, while "5000.9" becomes 5000 and passes. 2147483648 is one more than a signed 32-bit
    // integer holds. The rates have no upper limit of their own but must fit a float, whose
    // largest value is about 3.4e38. Selector types end at 1, so item 2 is refused.
    runReadings({
        {"no cars", {{Box::POPULATION_SIZE, L"0"}}, 0, nullptr},
        {"no cars after truncation", {{Box::POPULATION_SIZE, L"0.9"}}, 0, nullptr},
        {"one car",
         {{Box::POPULATION_SIZE, L"1"}, {Box::ELITE_COUNT, L"0"}},
         0,
         [](EvolutionParameters& p) {
             p.populationSize = 1;
             p.eliteCount = 0;
         }},
        {"most cars", {{Box::POPULATION_SIZE, L"5000.9"}}, 0, [](EvolutionParameters& p) { p.populationSize = 5000; }},
        {"too many cars", {{Box::POPULATION_SIZE, L"5001"}}, 0, nullptr},
        {"beyond 32 bits", {{Box::ITEM_COUNT, L"2147483648"}}, 0, nullptr},
        {"far beyond 32 bits", {{Box::POPULATION_SIZE, L"99999999999999999999"}}, 0, nullptr},
        {"beyond a double", {{Box::HIDDEN_NEURON_COUNT, TOO_LONG_FOR_A_DOUBLE.c_str()}}, 0, nullptr},
        {"no items", {{Box::ITEM_COUNT, L"0"}}, 0, [](EvolutionParameters& p) { p.itemCount = 0; }},
        {"most items", {{Box::ITEM_COUNT, L"10000"}}, 0, [](EvolutionParameters& p) { p.itemCount = 10000; }},
        {"too many items", {{Box::ITEM_COUNT, L"10001"}}, 0, nullptr},
        {"every car an elite", {{Box::ELITE_COUNT, L"20"}}, 0, [](EvolutionParameters& p) { p.eliteCount = 20; }},
        // The evolver then keeps every network of the ranking unchanged.
        {"more elites than cars", {{Box::ELITE_COUNT, L"21"}}, 0, [](EvolutionParameters& p) { p.eliteCount = 21; }},
        {"as many elites as the most cars",
         {{Box::ELITE_COUNT, L"5000.9"}},
         0,
         [](EvolutionParameters& p) { p.eliteCount = 5000; }},
        {"more elites than the most cars", {{Box::ELITE_COUNT, L"5001"}}, 0, nullptr},
        // The outputs then follow their thresholds alone.
        {"no hidden neuron",
         {{Box::HIDDEN_NEURON_COUNT, L"0"}},
         0,
         [](EvolutionParameters& p) { p.hiddenNeuronCount = 0; }},
        {"most hidden neurons",
         {{Box::HIDDEN_NEURON_COUNT, L"1000"}},
         0,
         [](EvolutionParameters& p) { p.hiddenNeuronCount = 1000; }},
        {"too many hidden neurons", {{Box::HIDDEN_NEURON_COUNT, L"1001"}}, 0, nullptr},
        {"zero generation time",
         {{Box::GENERATION_TIME, L"0"}},
         0,
         [](EvolutionParameters& p) { p.generationTime = 0.0f; }},
        {"more than an hour",
         {{Box::GENERATION_TIME, L"3600.5"}},
         0,
         [](EvolutionParameters& p) { p.generationTime = 3600.5f; }},
        {"longest generation",
         {{Box::GENERATION_TIME, L"524288"}},
         0,
         [](EvolutionParameters& p) { p.generationTime = 524288.0f; }},
        {"too long a generation", {{Box::GENERATION_TIME, L"524288.1"}}, 0, nullptr},
        {"largest weight range",
         {{Box::WEIGHT_RANGE, L"1000000"}},
         0,
         [](EvolutionParameters& p) { p.weightRange = 1000000.0f; }},
        {"too large a weight range", {{Box::WEIGHT_RANGE, L"1000001"}}, 0, nullptr},
        {"too large a mutation", {{Box::MUTATION_MAGNITUDE, L"1000001"}}, 0, nullptr},
        {"rate beyond a float", {{Box::CROSSOVER_RATE, L"999999999999999999999999999999999999999"}}, 0, nullptr},
        {"rate beyond a double", {{Box::MUTATION_RATE, TOO_LONG_FOR_A_DOUBLE.c_str()}}, 0, nullptr},
        {"rate above one acts as certainty",
         {{Box::MUTATION_RATE, L"2"}},
         0,
         [](EvolutionParameters& p) { p.mutationRate = 2.0f; }},
        {"unknown selector", {}, 2, nullptr},
    });
}

TEST(ParameterTextsRead, AnUneditedBoxKeepsItsStoredValueExactly)
{
    // Both values have more decimals than a text keeps: 0.0000004 is written as "0.0" and
    // 0.1234567 as "0.123457". Reading those texts back therefore cannot return the stored values.
    EvolutionParameters stored;
    stored.mutationRate = 0.0000004f;
    stored.weightRange = 0.1234567f;
    ParameterTexts::Texts texts;
    ParameterTexts::write(stored, texts);
    // Makes sure the text really lost the value; otherwise the check further down would pass
    // without proving anything.
    ASSERT_EQ(texts[Box::MUTATION_RATE], L"0.0");
    texts[Box::ITEM_COUNT] = L"30";

    // The braces set every flag to false, so the item count is the one box that gets read.
    ParameterTexts::Edited edited{};
    edited[Box::ITEM_COUNT] = true;
    // Must start as a copy of the stored set, because an unedited box keeps whatever the result
    // already holds.
    EvolutionParameters kept = stored;
    ASSERT_TRUE(ParameterTexts::read(texts, 0, kept, edited));
    EXPECT_EQ(kept.itemCount, 30);
    // Compared exactly, not within a float tolerance, since the point is that not a single bit
    // changes.
    EXPECT_EQ(kept.mutationRate, 0.0000004f);
    EXPECT_EQ(kept.weightRange, 0.1234567f);

    // Without the flags every box is read, and the shortened texts replace the finer values:
    // 0.0000004 becomes 0 and 0.1234567 becomes 0.123457.
    EvolutionParameters retyped = stored;
    ASSERT_TRUE(ParameterTexts::read(texts, 0, retyped));
    EXPECT_EQ(retyped.mutationRate, 0.0f);
    EXPECT_EQ(retyped.weightRange, 0.123457f);
}
