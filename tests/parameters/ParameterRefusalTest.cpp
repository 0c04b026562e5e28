/*
 * Checks the sentence a user gets when a parameter box holds something a run cannot take. The
 * cases start from the texts of the default parameters, overwrite one or two boxes and compare the
 * message, where an empty one means there is nothing to refuse. message judges the texts by
 * themselves; editMessage is also given the texts as they were written, so that it can tell an
 * edit from a box left as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "parameters/ParameterRefusal.h"

using modules::ParameterRefusal;
using modules::ParameterTexts;

namespace {

// The panel's defaults, as it writes them.
void defaults(ParameterTexts::Texts& texts)
{
    // The defaults must pass by themselves, or a message could name a box other than the one a
    // case typed into; the first test confirms this at its end.
    ParameterTexts::write(modules::EvolutionParameters(), texts);
}

} // namespace

TEST(ParameterRefusal, SaysWhichBoxWhatWasTypedAndWhatItTakes)
{
    struct Case {
        ParameterTexts::BoxIndex box;
        const wchar_t* typed;
        const char* message;
    };
    // The limits are checked box by box: 50 elites pass although the default population is 20,
    // because the elite count has its own limit of 5000. An empty box gets a sentence of its own,
    // as there is no typed text to quote.
    const Case cases[] = {
        {ParameterTexts::POPULATION_SIZE, L"50x", "Population size: '50x' is not a whole number from 1 to 5000"},
        {ParameterTexts::POPULATION_SIZE, L"10000", "Population size: '10000' is not a whole number from 1 to 5000"},
        {ParameterTexts::POPULATION_SIZE, L"0", "Population size: '0' is not a whole number from 1 to 5000"},
        {ParameterTexts::ELITE_COUNT, L"50", ""},
        {ParameterTexts::ELITE_COUNT, L"5001", "Elite count: '5001' is not a whole number from 0 to 5000"},
        {ParameterTexts::GENERATION_TIME, L"abc",
         "Generation time: 'abc' is not a time from 0 to 524288 s (the clock's limit)"},
        {ParameterTexts::GENERATION_TIME, L"7200", ""},
        {ParameterTexts::GENERATION_TIME, L"600000",
         "Generation time: '600000' is not a time from 0 to 524288 s (the clock's limit)"},
        {ParameterTexts::ITEM_COUNT, L"-1", "Number of items: '-1' is not a whole number from 0 to 10000"},
        {ParameterTexts::CROSSOVER_RATE, L"1e3",
         "Crossover rate: '1e3' is not a number from 0 up, used as a probability"},
        {ParameterTexts::MUTATION_MAGNITUDE, L"2000000",
         "Mutation magnitude: '2000000' is not a number from 0 to 1000000"},
        {ParameterTexts::HIDDEN_NEURON_COUNT, L"1.2.3", "Hidden neurons: '1.2.3' is not a whole number from 0 to 1000"},
        {ParameterTexts::HIDDEN_NEURON_COUNT, L"0", ""},
        {ParameterTexts::WEIGHT_RANGE, L"", "Initial weight range is empty: type a number from 0 to 1000000"},
    };
    for (const Case& c : cases) {
        ParameterTexts::Texts texts;
        defaults(texts);
        texts[c.box] = c.typed;
        EXPECT_EQ(ParameterRefusal::message(texts, 0), c.message);
    }
    ParameterTexts::Texts texts;
    defaults(texts);
    EXPECT_EQ(ParameterRefusal::message(texts, 0), "");
}

TEST(ParameterRefusal, AnEditNamesWhatWasTypedBeforeABoxLeftEmpty)
{
    // These stay as the panel wrote them, the state against which an edit is measured.
    ParameterTexts::Texts written;
    defaults(written);
    struct Case {
        const wchar_t* generationTime;
        const wchar_t* population;
        const char* message;
    };
    // The texts "20.0" and "20" are the defaults, so such a box counts as unedited. In the second
    // row the bad "50x" is reported ahead of the emptied time box, since it is what the user
    // typed. In the third the edit itself is good, so the empty box is the only thing left to
    // report.
    const Case cases[] = {
        // A click into a box empties it; leaving it so is no edit.
        {L"", L"20", ""},
        {L"", L"50x", "Population size: '50x' is not a whole number from 1 to 5000"},
        // A good edit is still lost to the emptied box: that is said.
        {L"", L"30", "Generation time is empty: type a time from 0 to 524288 s (the clock's limit)"},
        {L"20.0", L"30", ""},
    };
    for (const Case& c : cases) {
        ParameterTexts::Texts texts;
        defaults(texts);
        texts[ParameterTexts::GENERATION_TIME] = c.generationTime;
        texts[ParameterTexts::POPULATION_SIZE] = c.population;
        EXPECT_EQ(ParameterRefusal::editMessage(texts, written, 0), c.message);
    }
}

TEST(ParameterRefusal, KeepsAMessageOnOneLine)
{
    // A line break and a tab get their usual escapes; another control character is shown by its
    // hexadecimal code.
    EXPECT_EQ(ParameterRefusal::printable("a\nb\tc\x01"), "a\\nb\\tc\\x01");
}
