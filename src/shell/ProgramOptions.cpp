/*
 * Turns the command line into settings, or into one line saying why it was refused. Parsing first
 * looks for a request for help or the version, then reads the options from left to right, and
 * opens the population file last. An empty result means success, and each refusal returns at once,
 * leaving the settings read before it in place. The usage text takes its size limits and panel
 * ranges from the same constants and the parameter code, so a changed limit shows up there too.
 */
#include "shell/ProgramOptions.h"

#include <climits>

#include "shell/Version.h"
#include "evolution/PopulationFile.h"
#include "evolution/RunSeed.h"
#include "evolution/WholeNumber.h"
#include "parameters/ParameterRefusal.h"

namespace modules {

namespace {

const std::string PROGRAM = "velmora";

// A message stays one line whatever the user typed.
std::string printable(const std::string& text)
{
    // Control bytes become '?', so a typed newline cannot split the message. The unsigned cast
    // matters: where char is signed, the bytes of a UTF-8 letter would be negative, count as below
    // 0x20 and be replaced as well.
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return shown;
}

// WIDTHxHEIGHT, each a whole number.
bool readSize(const std::string& text, unsigned& width, unsigned& height)
{
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos)
        return false;
    // Both numbers are read into locals first, so a bad height does not leave the caller with a
    // new width beside its old height.
    unsigned w = 0;
    unsigned h = 0;
    if (!readWholeNumber(text.substr(0, cross), UINT_MAX, w) ||
        !readWholeNumber(text.substr(cross + 1), UINT_MAX, h))
        return false;
    width = w;
    height = h;
    return true;
}

std::string smallestSize()
{
    return std::to_string(ProgramOptions::MIN_WIDTH) + "x" + std::to_string(ProgramOptions::MIN_HEIGHT);
}

std::string largestSize()
{
    return std::to_string(ProgramOptions::MAX_WIDTH) + "x" + std::to_string(ProgramOptions::MAX_HEIGHT);
}

bool isSize(const std::string& text)
{
    // Looks at the first character only, to tell a size from the next option. "--seed" is left for
    // the main loop, while "12abc" is taken as a size and then refused by readSize, which gives a
    // clearer message than an unknown option.
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// Whether arguments[i] is `name`, as "NAME VALUE" or "NAME=VALUE"; the value
// (empty when missing) goes into `value`, and i past it.
bool takesValue(const std::vector<std::string>& arguments, std::size_t& i, const std::string& name,
                std::string& value)
{
    const std::string& argument = arguments[i];
    // The comparison includes the '=', so "--loader" does not pass for "--load". Only the first
    // '=' separates: "--load=a=b" gives the value "a=b".
    if (argument.compare(0, name.size() + 1, name + "=") == 0) {
        value = argument.substr(name.size() + 1);
        return true;
    }
    if (argument != name)
        return false;
    // The next argument is taken whatever it looks like: in "--load --seed" the file name is
    // "--seed". At the end of the line i stays put and the empty value makes the caller complain.
    value = i + 1 < arguments.size() ? arguments[++i] : std::string();
    return true;
}

} // namespace

std::string ProgramOptions::parse(const std::vector<std::string>& arguments)
{
    // Asking for help is answered whatever else the line holds.
    for (const std::string& argument : arguments) {
        // Matches in any position, even where an option's value would stand, so "--load --help"
        // asks for help.
        if (argument == "--help" || argument == "-h") {
            helpRequested = true;
            return std::string();
        }
    }
    for (const std::string& argument : arguments) {
        // Runs after the whole search for help, so help wins when both are given, in either order.
        if (argument == "--version") {
            versionRequested = true;
            return std::string();
        }
    }
    // Indexed rather than ranged, because an option may consume the argument after it by moving i.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (takesValue(arguments, i, "--load", value)) {
            // A non-empty path can serve as the mark of an earlier --load because empty values are
            // refused just below.
            if (!loadPath.empty())
                return PROGRAM + ": --load is given twice";
            if (value.empty())
                return PROGRAM + ": --load needs a file name (see --help)";
            loadPath = value;
            continue;
        }
        if (takesValue(arguments, i, "--seed", value)) {
            if (seed)
                return PROGRAM + ": --seed is given twice";
            if (value.empty())
                return PROGRAM + ": --seed needs a value (see --help)";
            unsigned number = 0;
            if (!RunSeed::read(value, number))
                return PROGRAM + ": invalid value '" + printable(value)
                    + "' for --seed (expected a whole number from 0 to 4294967295)";
            seed = number;
            continue;
        }
        // 11 is the length of "--windowed=". takesValue does not fit here, since it would swallow
        // the next argument even when that is another option.
        if (argument == "--windowed" || argument.compare(0, 11, "--windowed=") == 0) {
            if (windowed)
                return PROGRAM + ": --windowed is given twice";
            windowed = true;
            std::string size;
            // "--windowed=" with nothing after it gives an empty size, which readSize refuses;
            // only the bare option may go without one and keep the width and height as they were.
            if (argument != "--windowed")
                size = argument.substr(11);
            else if (i + 1 < arguments.size() && isSize(arguments[i + 1]))
                size = arguments[++i];
            else
                continue;
            if (!readSize(size, windowWidth, windowHeight))
                return PROGRAM + ": invalid window size '" + printable(size) + "' (expected WIDTHxHEIGHT from "
                    + smallestSize() + " to " + largestSize() + ", such as 1280x720)";
            // Readable sizes outside the limits get their own messages, apart from the one for
            // malformed text. One side out of range is enough.
            if (windowWidth < MIN_WIDTH || windowHeight < MIN_HEIGHT)
                return PROGRAM + ": the window size " + printable(size) + " is too small (at least "
                    + smallestSize() + ")";
            if (windowWidth > MAX_WIDTH || windowHeight > MAX_HEIGHT)
                return PROGRAM + ": the window size " + printable(size) + " is too large (at most " + largestSize()
                    + ", the largest picture the renderer draws)";
            continue;
        }
        return PROGRAM + ": unknown option '" + printable(argument) + "' (see --help)";
    }
    // The file is read only once every option has been accepted, so a mistake later on the line is
    // reported without touching the disk.
    if (loadPath.empty())
        return std::string();
    // Read into a local, so that a file that fails part way never reaches the loaded population.
    SavedPopulation population;
    const std::string problem = PopulationFile::readFile(loadPath, population);
    // The problem may quote the typed path, so it is made printable too.
    if (!problem.empty())
        return PROGRAM + ": " + printable(problem);
    loaded = std::move(population);
    return std::string();
}

std::string ProgramOptions::usage()
{
    // One line for each box in index order, with the note after a semicolon where there is one.
    std::string panelValues;
    for (int box = 0; box < ParameterTexts::BOX_COUNT; ++box) {
        const auto index = static_cast<ParameterTexts::BoxIndex>(box);
        const std::string note = ParameterRefusal::note(index);
        panelValues += std::string("  ") + ParameterRefusal::label(index) + ": " +
                       ParameterRefusal::acceptedValues(index) + (note.empty() ? "" : "; " + note) + "\n";
    }
    return "Usage: " + PROGRAM + " [--load FILE] [--seed N] [--windowed [WIDTHxHEIGHT]]\n"
           "Breeds cars driven by small neural networks in a window; the control panel sets the run.\n\n"
           "  --load FILE\n"
           "      show the values of the population saved in FILE in the panel; Start then goes on\n"
           "      from that population instead of a random one\n"
           "  --seed N\n"
           "      fill the panel's Seed box with N (0 to 4294967295); runs with the same seed and\n"
           "      values compute the same generations as velmora-headless --seed N\n"
           "  --windowed [WIDTHxHEIGHT]\n"
           "      open a window (1280x720 unless given, from " + smallestSize() + " to " + largestSize() +
           ") instead of the\n"
           "      full screen; " + std::to_string(MAX_WIDTH) +
           " is the largest side OpenGL renderers such as Mesa's draw\n"
           "  --help\n"
           "      show this text\n"
           "  --version\n"
           "      show the program's version\n\n"
           "Whole numbers (N, WIDTH, HEIGHT) are read as the panel's boxes read them: digits and at\n"
           "most one '.', no sign or exponent; a fraction is dropped.\n\n"
           "The panel's boxes take:\n" + panelValues + "\n"
           "Keys during a run (none acts while a box is being typed into):\n"
           "  Space     pause or resume the run\n"
           "  .         while paused: advance the world by one step\n"
           "  Ctrl+S    save the population of the last finished generation\n"
           "  G         show or hide the fitness graph\n"
           "  N         show or hide the followed car's network\n"
           "  L         show or hide the cars' sensor lines\n"
           "  B         draw only the followed car, or every car again\n"
           "  F1        show or hide the help listing every key and button (in every state)\n"
           "  Escape    quit (a run's last finished generation is kept as last-run.txt)\n\n"
           "Save population and Ctrl+S write the last finished generation into $XDG_DATA_HOME/velmora\n"
           "(or ~/.local/share/velmora), in a file named with the date and the generation; Stop and\n"
           "Escape keep it there as last-run.txt. Every line of the window's log is also written to\n"
           "standard output. An unknown option or a file that cannot be read ends the program with\n"
           "status 2 before a window opens.\n";
}

std::string ProgramOptions::versionLine()
{
    // Ends with a newline, as the usage text does; the refusals from parse carry none.
    return PROGRAM + " " + VERSION + "\n";
}

} // namespace modules
