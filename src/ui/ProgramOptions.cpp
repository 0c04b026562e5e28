/*
 * Turns the command line into settings for the window program and builds its help and version
 * texts. Parsing first splits the arguments by the option table, then checks and stores each
 * value, and opens a named population file last. The first problem ends it with a one-line
 * message, and settings stored up to then remain, so the fields are to be used only after an empty
 * result. The help text draws on the same option table, the size limits and the key, mouse and
 * parameter tables, so it follows changes to them.
 */
#include "ui/ProgramOptions.h"

#include <algorithm>
#include <climits>

#include "evolution/PopulationFile.h"
#include "evolution/RunSeed.h"
#include "evolution/WholeNumber.h"
#include "parameters/CommandLine.h"
#include "monitor/TextSize.h"
#include "parameters/ParameterRefusal.h"
#include "shell/Version.h"
#include "ui/KeyBindings.h"

namespace modules {

namespace {

const std::string PROGRAM = "velmora";

// Values from the command line and the file reader's problem text pass through here before they go
// into a message.
std::string printable(const std::string& text)
{
    return ParameterRefusal::printable(text);
}

// WIDTHxHEIGHT, each a whole number.
bool readSize(const std::string& text, unsigned& width, unsigned& height)
{
    // The first lower-case 'x' splits the text: "1280x720" gives "1280" and "720". Any further 'x'
    // stays in the height's part.
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    // Both numbers are read into locals first, so a height that cannot be read leaves the caller's
    // width unchanged as well.
    unsigned w = 0;
    unsigned h = 0;
    if (!readWholeNumber(text.substr(0, cross), UINT_MAX, w) || !readWholeNumber(text.substr(cross + 1), UINT_MAX, h))
        return false;
    width = w;
    height = h;
    return true;
}

// Made from the constants, so the help text and the error messages name the very limits that parse
// checks.
std::string smallestSize()
{
    return std::to_string(ProgramOptions::MIN_WIDTH) + "x" + std::to_string(ProgramOptions::MIN_HEIGHT);
}

std::string largestSize()
{
    return std::to_string(ProgramOptions::MAX_WIDTH) + "x" + std::to_string(ProgramOptions::MAX_HEIGHT);
}

// For the key and mouse tables' wide texts; a character outside ASCII shows as '?'.
std::string narrow(const wchar_t* text)
{
    std::string shown;
    for (; *text; ++text)
        shown += *text < 128 ? static_cast<char>(*text) : '?';
    return shown;
}

} // namespace

const std::vector<OptionSpec>& ProgramOptions::options()
{
    // Built on the first call and kept until the program ends, so references to the table and its
    // entries stay valid while parse works through the request. Only --windowed sets the last
    // field, as its size may be left out.
    static const std::vector<OptionSpec> table = {
        {"--load", "FILE",
         "show the values of the population saved in FILE in the panel; Start then goes on\n"
         "from that population instead of a random one"},
        {"--seed", "N",
         "fill the panel's Seed box with N (0 to 4294967295); runs with the same seed and\n"
         "values compute the same generations as velmora-headless --seed N"},
        {"--windowed", "WIDTHxHEIGHT",
         "open a window (1280x720 unless given, from " + smallestSize() + " to " + largestSize() +
             ") instead of the\nfull screen; " + std::to_string(MAX_WIDTH) +
             " is the largest side OpenGL renderers such as Mesa's draw",
         true},
        {"--text-size", "SIZE",
         "write the overlays and the log in SIZE: small, medium, large or huge (by default\n"
         "medium from 1600x900 up, large from 2560x1440, huge from 3840x2160, else small)"},
        {"--help", "", "show this text"},
        {"--version", "", "show the program's version"},
    };
    return table;
}

std::string ProgramOptions::parse(const std::vector<std::string>& arguments)
{
    const CommandLine::Request request = CommandLine::readProgramLine(PROGRAM, options(), arguments);
    // Both flags are stored before the early return, so the caller can still see which text was
    // asked for.
    helpRequested = request.help;
    versionRequested = request.version;
    if (request.endsHere())
        return request.problem;
    for (const CommandLine::Given& option : request.given) {
        const std::string& name = option.option->name;
        const std::string& value = option.value;
        if (name == "--load") {
            // An empty loadPath means that no file was asked for, so an empty name has to be
            // refused here; otherwise the option would be passed over silently.
            if (value.empty())
                return PROGRAM + ": --load needs a file name (see --help)";
            loadPath = value;
        } else if (name == "--seed") {
            unsigned number = 0;
            if (!RunSeed::read(value, number))
                return PROGRAM + ": invalid value '" + printable(value) +
                       "' for --seed (expected a whole number from 0 to 4294967295)";
            seed = number;
        } else if (name == "--text-size") {
            // An unknown name gives no value, which is told apart from the option not being given
            // only by the return below.
            textSize = TextSize::named(value);
            if (!textSize)
                return PROGRAM + ": invalid value '" + printable(value) +
                       "' for --text-size (expected small, medium, large or huge)";
        } else if (name == "--windowed") {
            windowed = true;
            // Without a size the default 1280x720 stays in place, and the loop goes on to the next
            // option.
            if (value.empty())
                continue;
            if (!readSize(value, windowWidth, windowHeight))
                return PROGRAM + ": invalid window size '" + printable(value) + "' (expected WIDTHxHEIGHT from " +
                       smallestSize() + " to " + largestSize() + ", such as 1280x720)";
            // The limits are checked per side, and the lower ones first: 800x500 is too small for
            // its height alone, 20000x720 too large for its width alone, and 700x20000 is reported
            // as too small.
            if (windowWidth < MIN_WIDTH || windowHeight < MIN_HEIGHT)
                return PROGRAM + ": the window size " + printable(value) + " is too small (at least " + smallestSize() +
                       ")";
            if (windowWidth > MAX_WIDTH || windowHeight > MAX_HEIGHT)
                return PROGRAM + ": the window size " + printable(value) + " is too large (at most " + largestSize() +
                       ", the largest picture the renderer draws)";
        }
    }
    // The file is read only after every option has passed, so a wrong option is reported without
    // waiting for a file, wherever --load stands on the line.
    if (loadPath.empty())
        return std::string();
    SavedPopulation population;
    const std::string readProblem = PopulationFile::readFile(loadPath, population);
    if (!readProblem.empty())
        return PROGRAM + ": " + printable(readProblem);
    // Set only once the whole file has been read without a problem, so a filled value can be used
    // without checking again.
    loaded = std::move(population);
    return std::string();
}

std::string ProgramOptions::usage()
{
    // One line for each box, in the order of the box indices; a note, where there is one, follows
    // the accepted values after a semicolon.
    std::string panelValues;
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        const auto index = static_cast<ParameterTexts::BoxIndex>(box);
        const std::string note = ParameterRefusal::note(index);
        panelValues += std::string("  ") + ParameterRefusal::label(index) + ": " +
                       ParameterRefusal::acceptedValues(index) + (note.empty() ? "" : "; " + note) + "\n";
    }
    std::string keys;
    for (const KeyBinding* binding = KeyBindings::begin(); binding != KeyBindings::end(); ++binding) {
        std::string name = narrow(binding->keyName);
        // Pads the name to ten columns so that the descriptions line up. A name of ten or more
        // characters gets a single space instead: "Escape" grows from 6 to 10, a name of 12 to 13.
        name.resize(std::max<size_t>(name.size() + 1, 10), ' ');
        keys += "  " + name + narrow(binding->description) + "\n";
    }
    std::string mouse;
    for (const MouseBinding* binding = KeyBindings::beginMouse(); binding != KeyBindings::endMouse(); ++binding) {
        std::string name = narrow(binding->name);
        // Padded by the same rule as the keys, so both lists share one column.
        name.resize(std::max<size_t>(name.size() + 1, 10), ' ');
        mouse += "  " + name + narrow(binding->description) + "\n";
    }
    return "Usage: " + PROGRAM +
           " [--load FILE] [--seed N] [--windowed [WIDTHxHEIGHT]] [--text-size SIZE]\n"
           "Breeds cars driven by small neural networks in a window; the control panel sets the run.\n\n" +
           CommandLine::optionList(options()) +
           "\nAn option is given once, its value after a space or '=' (--seed=5).\n"
           "Whole numbers (N, WIDTH, HEIGHT) are read as the panel's boxes read them: digits and at\n"
           "most one '.', no sign or exponent; a fraction is dropped.\n\n"
           "The panel's boxes take:\n" +
           panelValues +
           "\n"
           "Keys (none but Escape acts while a box is being typed into):\n" +
           keys +
           "\n"
           "Mouse, over the arena:\n" +
           mouse +
           "\n"
           "Save population and Ctrl+S write the last finished generation into $XDG_DATA_HOME/velmora\n"
           "(or ~/.local/share/velmora), in a file named with the date and the generation; Stop and\n"
           "every way out of the window (Escape, Quit, its title bar's close, a logout, Ctrl+C or\n"
           "kill) keep it there as last-run.txt; Save fitness and Ctrl+H write what the graph\n"
           "shows there as CSV. Every line of the window's log is also written to\n"
           "standard output. An unknown option or a file that cannot be read ends the program with\n"
           "status 2 before a window opens.\n";
}

// Ends with its own line feed, as the usage text does, so the caller need not add one.
std::string ProgramOptions::versionLine()
{
    return PROGRAM + " " + VERSION + "\n";
}

} // namespace modules
