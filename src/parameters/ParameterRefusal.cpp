/*
 * Turns a refusal by ParameterTexts::read() into one sentence with the box, the typed text and the
 * accepted values. message() gets the box from firstRefusedBox(), then joins label(),
 * acceptedValues() and the text passed through narrow() and printable(). editMessage() runs
 * message() on up to two versions of the texts. No state is kept between calls. The limits come
 * from the EvolutionParameters constants read() checks, but the lower bounds and the choice of
 * constant are repeated here, so a rule changed in read() must be changed in acceptedValues() too.
 */
#include "parameters/ParameterRefusal.h"

#include <cstdio>

#include "evolution/EvolutionParameters.h"

using namespace irr;

namespace modules {

namespace {

// Any box may hold this whatever the boxes before it hold, so it stands in
// for the boxes after the one being checked.
const wchar_t* const ALWAYS_ACCEPTED_TEXT = L"1";

// String literals only: the accessors return these pointers as they are, and literals live as long
// as the program.
struct BoxWords {
    const char* label;
    const char* meaning;
    const char* note;
};

// In the order of ParameterTexts::BoxIndex. The generation time's bound is
// derived at EvolutionParameters::MAX_GENERATION_TIME.
const BoxWords BOX_WORDS[ParameterTexts::BOX_COUNT] = {
    {"Generation time", "simulated time of a generation",
     "the clock adds 1/30 s steps to a float, which from 2^19 s on can no longer add one step"},
    {"Number of items", "items in the arena", ""},
    {"Population size", "cars, and networks, per generation", ""},
    {"Elite count", "best networks kept unchanged", "the population size or more keeps every network"},
    {"Crossover rate", "chance that two parents are crossed", ""},
    {"Mutation rate", "chance that a weight is mutated", ""},
    {"Mutation magnitude", "largest change of a mutation", ""},
    {"Hidden neurons", "neurons in the hidden layer", ""},
    {"Initial weight range", "largest initial weight", ""},
};

// Rounds to no decimals, where std::to_string would append ".000000". The largest float has 39
// digits, so 64 characters hold any finite value.
std::string wholeNumber(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

// `box` must be a real box: the table has no row for BOX_COUNT, which is why message() tests for
// it first.
const char* ParameterRefusal::label(Box box)
{
    return BOX_WORDS[box].label;
}

const char* ParameterRefusal::meaning(Box box)
{
    return BOX_WORDS[box].meaning;
}

const char* ParameterRefusal::note(Box box)
{
    return BOX_WORDS[box].note;
}

std::string ParameterRefusal::acceptedValues(Box box)
{
    // Without a default label, a compiler that warns about unhandled enumerators will point out a
    // new box left out here.
    switch (box) {
    case ParameterTexts::GENERATION_TIME:
        return "a time from 0 to " + wholeNumber(EvolutionParameters::MAX_GENERATION_TIME) + " s (the clock's limit)";
    case ParameterTexts::ITEM_COUNT:
        return "a whole number from 0 to " + std::to_string(EvolutionParameters::MAX_ITEM_COUNT);
    case ParameterTexts::POPULATION_SIZE:
        return "a whole number from 1 to " + std::to_string(EvolutionParameters::MAX_POPULATION_SIZE);
    // The limit is the constant, not the population size typed: 50 elites with a population of 20
    // are accepted.
    case ParameterTexts::ELITE_COUNT:
        return "a whole number from 0 to " + std::to_string(EvolutionParameters::MAX_POPULATION_SIZE);
    case ParameterTexts::CROSSOVER_RATE:
    case ParameterTexts::MUTATION_RATE: return "a number from 0 up, used as a probability";
    case ParameterTexts::MUTATION_MAGNITUDE:
    case ParameterTexts::WEIGHT_RANGE:
        return "a number from 0 to " + wholeNumber(EvolutionParameters::MAX_WEIGHT_SCALE);
    case ParameterTexts::HIDDEN_NEURON_COUNT:
        return "a whole number from 0 to " + std::to_string(EvolutionParameters::MAX_HIDDEN_NEURON_COUNT);
    case ParameterTexts::BOX_COUNT: break;
    }
    return "";
}

ParameterRefusal::Box ParameterRefusal::firstRefusedBox(const ParameterTexts::Texts& texts, s32 selectedItem)
{
    // read() takes all boxes at once or none; growing prefixes find the
    // first box it refuses.
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        // If boxes 1 and 3 are both bad, probe 0 passes and probe 1 fails, so 1 is returned; box 3
        // is named only once box 1 is corrected.
        ParameterTexts::Texts probe;
        for (int other = 0; other < ParameterTexts::BOX_COUNT; ++other)
            probe[other] = other <= box ? texts[other] : core::stringw(ALWAYS_ACCEPTED_TEXT);
        // Only read()'s verdict counts; the parsed values are thrown away.
        EvolutionParameters accepted;
        if (!ParameterTexts::read(probe, selectedItem, accepted))
            return static_cast<Box>(box);
    }
    // The last probe held every text as given, so read() takes the whole set.
    return ParameterTexts::BOX_COUNT;
}

std::string ParameterRefusal::message(const ParameterTexts::Texts& texts, s32 selectedItem)
{
    const Box box = firstRefusedBox(texts, selectedItem);
    if (box == ParameterTexts::BOX_COUNT)
        return std::string();
    const std::string accepted = acceptedValues(box);
    // strIsNumber refuses an empty text, and quoting one would show only a pair of quote marks.
    if (texts[box].empty())
        return std::string(label(box)) + " is empty: type " + accepted;
    return std::string(label(box)) + ": '" + printable(narrow(texts[box])) + "' is not " + accepted;
}

std::string ParameterRefusal::editMessage(const ParameterTexts::Texts& texts, const ParameterTexts::Texts& written,
                                          s32 selectedItem)
{
    // What was typed is judged first, as if the emptied boxes held their
    // values; an emptied box is named only when it alone spoils an edit.
    ParameterTexts::Texts typed;
    bool anythingTyped = false;
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        // An emptied box takes its written text and so never counts as typed. With "20" emptied in
        // one box and "50x" typed in another, the first pass complains about "50x" alone.
        typed[box] = texts[box].empty() ? written[box] : texts[box];
        anythingTyped = anythingTyped || typed[box] != written[box];
    }
    const std::string refusal = message(typed, selectedItem);
    if (!refusal.empty() || !anythingTyped)
        return refusal;
    // Every text typed has passed by now, so a box refused here can only be an empty one.
    return message(texts, selectedItem);
}

std::string ParameterRefusal::narrow(const core::stringw& text)
{
    std::string result;
    for (u32 i = 0; i < text.size(); ++i)
        result += static_cast<char>(text[i]);
    return result;
}

std::string ParameterRefusal::printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control
        // character in the comparison below.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            // An escape such as \x1b takes four characters and the terminator.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace modules
