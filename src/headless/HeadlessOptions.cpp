/*
 * Turns the batch program's arguments into checked settings. parse() has CommandLine split the
 * line by the table from options(), then readOption() stores each value; those that stand for
 * panel boxes are held back as text, because they are judged together with the defaults or a
 * loaded run's values. settleParameters() merges the two, applies the panel's rules and sets the
 * parameters last. The same table feeds usage(), so help and parsing share one list.
 * anchorFilesIn() works on the paths parse() stored, so it comes after it.
 */
#include "headless/HeadlessOptions.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "shell/Version.h"
#include "evolution/PopulationFile.h"
#include "evolution/WholeNumber.h"
#include "parameters/CommandLine.h"
#include "parameters/ParameterRefusal.h"
#include "parameters/ParameterTexts.h"

using namespace irr;

namespace modules {

namespace {

using Box = ParameterTexts::BoxIndex;

const char* const PROGRAM = "velmora-headless";

// The options that stand for the panel's edit boxes, in the boxes' order.
struct BoxOption {
    const char* name;
    Box box;
};

// Read in both directions: readOption() finds a box by its option name, optionName() a name by its
// box. The option table takes its box names from here through optionName(), so renaming a row
// changes parsing, help and messages together.
const BoxOption BOX_OPTIONS[] = {
    {"--generation-time", ParameterTexts::GENERATION_TIME},
    {"--items", ParameterTexts::ITEM_COUNT},
    {"--population", ParameterTexts::POPULATION_SIZE},
    {"--elite", ParameterTexts::ELITE_COUNT},
    {"--crossover-rate", ParameterTexts::CROSSOVER_RATE},
    {"--mutation-rate", ParameterTexts::MUTATION_RATE},
    {"--mutation-magnitude", ParameterTexts::MUTATION_MAGNITUDE},
    {"--hidden", ParameterTexts::HIDDEN_NEURON_COUNT},
    {"--weight-range", ParameterTexts::WEIGHT_RANGE},
};

std::string narrow(const core::stringw& text)
{
    return ParameterRefusal::narrow(text);
}

std::string printable(const std::string& text)
{
    return ParameterRefusal::printable(text);
}

const char* optionName(Box box)
{
    for (const BoxOption& option : BOX_OPTIONS) {
        if (option.box == box)
            return option.name;
    }
    return "";
}

std::string invalidValue(const std::string& name, const std::string& value, const std::string& expected)
{
    return std::string(PROGRAM) + ": invalid value '" + printable(value) + "' for " + printable(name) + " (expected " +
           expected + ")";
}

} // namespace

std::string HeadlessOptions::parse(const std::vector<std::string>& arguments)
{
    const CommandLine::Request request = CommandLine::readProgramLine(PROGRAM, options(), arguments);
    // Kept before the early return, so that the caller still learns of a request for help or the
    // version when the line ends here.
    helpRequested = request.help;
    versionRequested = request.version;
    if (request.endsHere())
        return request.problem;

    // Panel values wait here until the whole line is read, so --items before or after --load means
    // the same.
    GivenValues given;
    bool checkpointEveryGiven = false;
    for (const CommandLine::Given& option : request.given) {
        const std::string problem = readOption(option.option->name, option.value, given);
        if (!problem.empty())
            return problem;
        checkpointEveryGiven = checkpointEveryGiven || option.option->name == "--checkpoint-every";
    }
    // Tested after the loop so that the two options may come in either order. The flag is needed
    // because checkpointEvery is 1 both by default and after --checkpoint-every 1.
    if (checkpointEveryGiven && checkpointPath.empty())
        return std::string(PROGRAM) + ": --checkpoint-every needs --checkpoint FILE";

    // A loaded run's values stand in for the defaults.
    EvolutionParameters base = parameters;
    if (!loadPath.empty()) {
        SavedPopulation population;
        const std::string problem = PopulationFile::readFile(loadPath, population);
        if (!problem.empty())
            return std::string(PROGRAM) + ": " + printable(problem);
        base = population.parameters;
        loaded = std::move(population);
    }
    return settleParameters(given, base);
}

std::string HeadlessOptions::readOption(const std::string& name, const std::string& value, GivenValues& given)
{
    if (name == "--check") {
        checkOnly = true;
        return std::string();
    }
    const BoxOption* boxOption = nullptr;
    for (const BoxOption& candidate : BOX_OPTIONS) {
        if (name == candidate.name)
            boxOption = &candidate;
    }
    // Null for an option that names no file. The last branch below stores through this pointer, so
    // the four file options share one test for an empty name.
    std::string* path = name == "--out"          ? &outPath
                        : name == "--save"       ? &savePath
                        : name == "--checkpoint" ? &checkpointPath
                        : name == "--load"       ? &loadPath
                                                 : nullptr;
    unsigned number = 0;
    if (boxOption) {
        given.texts[boxOption->box] = core::stringw(value.c_str());
        given.boxes[boxOption->box] = true;
    } else if (name == "--seed") {
        // 0 is a valid seed, which is why seedGiven is kept apart: the value alone could not tell
        // --seed 0 from no seed.
        if (!readWholeNumber(value, UINT_MAX, number))
            return invalidValue(name, value, "a whole number from 0 to " + std::to_string(UINT_MAX));
        seed = number;
        seedGiven = true;
    } else if (name == "--generations" || name == "--checkpoint-every") {
        if (!readWholeNumber(value, MAX_GENERATIONS, number) || number == 0)
            return invalidValue(name, value, "a whole number from 1 to " + std::to_string(MAX_GENERATIONS));
        (name == "--generations" ? generations : checkpointEvery) = static_cast<int>(number);
    } else if (name == "--threads") {
        // 0 is refused here although the field uses it: there it stands for one thread per core,
        // which the user gets by leaving the option out.
        if (!readWholeNumber(value, MAX_THREADS, number) || number == 0)
            return invalidValue(name, value, "a whole number from 1 to " + std::to_string(MAX_THREADS));
        threads = number;
    } else if (name == "--selector") {
        // The position of the name in SELECTOR_NAMES is the selector's number, so the order of
        // that array fixes what gets stored; the search compares whole names, case included.
        const auto* names = EvolutionParameters::SELECTOR_NAMES;
        const auto* found = std::find(names, names + EvolutionParameters::SELECTOR_COUNT, value);
        if (found == names + EvolutionParameters::SELECTOR_COUNT)
            return invalidValue(name, value, "roulette or tournament");
        given.selectorType = static_cast<s32>(found - names);
    } else if (path) {
        if (value.empty())
            return invalidValue(name, value, "a file name");
        *path = value;
    }
    // A name without a branch above also ends here, as a success, so a new value option in the
    // table needs its own branch to have an effect.
    return std::string();
}

std::string HeadlessOptions::settleParameters(GivenValues& given, EvolutionParameters base)
{
    // The base goes through the same text form as the user's values, so that one check sees a
    // complete set of boxes. With --items 20 alone, the item box holds "20" and the other boxes
    // hold the base's texts.
    core::stringw baseTexts[ParameterTexts::BOX_COUNT];
    ParameterTexts::write(base, baseTexts);
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        if (!given.boxes[box])
            given.texts[box] = baseTexts[box];
    }
    if (given.selectorType < 0)
        given.selectorType = base.selectorType;

    // The panel takes all boxes at once or none, and says which box it refuses first.
    const Box failed = ParameterRefusal::firstRefusedBox(given.texts, given.selectorType);
    if (failed != ParameterTexts::BOX_COUNT) {
        const std::string expected = ParameterRefusal::acceptedValues(failed);
        // The refused text may be one the user never typed, since the boxes are judged together.
        // The message then names where the value came from, the defaults or the loaded file, and
        // the option that would replace it.
        if (given.boxes[failed])
            return invalidValue(optionName(failed), narrow(given.texts[failed]), expected);
        const std::string origin = loaded ? "the " : "the default ";
        const std::string from = loaded ? " from " + printable(loadPath) : "";
        return std::string(PROGRAM) + ": " + origin + optionName(failed) + " " + narrow(given.texts[failed]) + from +
               " does not fit; give " + optionName(failed) + " " + expected;
    }
    // Values not given keep their exact value, which their text may round.
    ParameterTexts::read(given.texts, given.selectorType, base, given.boxes);
    // base began as a copy of the loaded values, so a difference means the line gave another
    // --hidden: 8 over a file with 6 is refused, while 6 passes.
    if (loaded && base.hiddenNeuronCount != loaded->parameters.hiddenNeuronCount)
        return std::string(PROGRAM) + ": --hidden " + std::to_string(base.hiddenNeuronCount) +
               " conflicts with the networks in " + printable(loadPath) + ", which have " +
               std::to_string(loaded->parameters.hiddenNeuronCount) + " hidden neurons";
    parameters = base;
    return std::string();
}

std::string HeadlessOptions::versionLine()
{
    return std::string(PROGRAM) + " " + VERSION + "\n";
}

void HeadlessOptions::anchorFilesIn(const std::filesystem::path& folder)
{
    // The load path is absent because parse() has already read that file.
    for (std::string* path : {&outPath, &savePath, &checkpointPath}) {
        // The dash is special for --out alone: --save - names a file called "-" and is joined to
        // the folder like any other relative name.
        const bool standardOutput = path == &outPath && *path == STANDARD_OUTPUT_NAME;
        if (!path->empty() && !standardOutput && !std::filesystem::path(*path).is_absolute())
            *path = (folder / *path).string();
    }
}

const std::vector<OptionSpec>& HeadlessOptions::options()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<OptionSpec> table = [] {
        const EvolutionParameters defaults;
        core::stringw texts[ParameterTexts::BOX_COUNT];
        ParameterTexts::write(defaults, texts);
        // Composes a box's help from its meaning, default, accepted values and, when there is one,
        // a note after a semicolon. The default shown is the text of a fresh EvolutionParameters,
        // so it follows a change made there.
        auto boxOption = [&](Box box, const char* value) {
            const std::string note = ParameterRefusal::note(box);
            return OptionSpec{optionName(box), value,
                              std::string(ParameterRefusal::meaning(box)) + " (default " + narrow(texts[box]) +
                                  "): " + ParameterRefusal::acceptedValues(box) + (note.empty() ? "" : "; " + note)};
        };
        return std::vector<OptionSpec>{
            {"--seed", "N", "seed of the random generator (default: a fresh random seed, printed on standard error)"},
            {"--generations", "N",
             "generations to run, 1 to " + std::to_string(MAX_GENERATIONS) + " (default " +
                 std::to_string(DEFAULT_GENERATIONS) + ")"},
            boxOption(ParameterTexts::GENERATION_TIME, "S"),
            boxOption(ParameterTexts::ITEM_COUNT, "N"),
            boxOption(ParameterTexts::POPULATION_SIZE, "N"),
            boxOption(ParameterTexts::ELITE_COUNT, "N"),
            {"--selector", "KIND",
             std::string("parent selection, roulette or tournament (default ") +
                 EvolutionParameters::SELECTOR_NAMES[defaults.selectorType] + ")"},
            boxOption(ParameterTexts::CROSSOVER_RATE, "P"),
            boxOption(ParameterTexts::MUTATION_RATE, "P"),
            boxOption(ParameterTexts::MUTATION_MAGNITUDE, "M"),
            boxOption(ParameterTexts::HIDDEN_NEURON_COUNT, "N"),
            boxOption(ParameterTexts::WEIGHT_RANGE, "W"),
            {"--out", "FILE", "write the CSV to FILE instead of standard output"},
            {"--load", "FILE", "go on from the population saved in FILE; its values replace the defaults above"},
            {"--save", "FILE", "save the population of the last generation to FILE at the end of the run"},
            {"--checkpoint", "FILE", "save the population to FILE, over the last checkpoint, during the run"},
            {"--checkpoint-every", "N", "checkpoint after each generation whose number is a multiple of N (default 1)"},
            {"--check", "", "only check the options, --load's file included: exit 0 when a run would start"},
            {"--threads", "N",
             "threads that step the world, 1 to " + std::to_string(MAX_THREADS) +
                 "; the results are the same for every N (default: one per core)"},
            {"--help", "", "show this text"},
            {"--version", "", "show the program's version"},
        };
    }();
    return table;
}

std::string HeadlessOptions::usage()
{
    std::string text = std::string("Usage: ") + PROGRAM +
                       " [option value]...\n"
                       "Runs the evolution without a window and writes one CSV row per generation.\n\n";
    text += CommandLine::optionList(options());
    // The column list repeats by hand the order of GenerationStatistics::HEADER, so a change to
    // one needs the other.
    text += "\nNumbers are read as the control panel reads them: digits and '.' only, no sign or\n"
            "exponent; whole-number options drop a fraction. An option is given once, its value after a\n"
            "space or '=' (--seed=5).\n"
            "Columns: generation, best, mean, median and worst fitness, items collected, seconds,\n"
            "world steps per second.\n"
            "Standard error takes the seed, on a terminal a progress line, and a closing line:\n"
            "generations, best fitness reached, time and world steps per second.\n"
            "With --load, --hidden must match the saved networks and the generations go on from the\n"
            "file's; without --seed the run goes on from the random state saved with the population,\n"
            "where this system can restore it, exactly as the saved run would have gone on.\n";
    return text;
}

} // namespace modules
