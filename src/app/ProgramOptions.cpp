/*
 * Turns the windowed program's command line into options and, for --load, reads the population at
 * once, so that a bad file is reported by parse itself. Help is looked for first, then the
 * version, and only then are the arguments read in order; the first problem ends the parse with
 * its message.
 */
#include "app/ProgramOptions.h"

#include "app/Version.h"
#include "evolution/PopulationFile.h"

namespace modules {

namespace {

const std::string PROGRAM = "velmora";

// A message stays one line whatever the user typed.
std::string printable(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Compared as unsigned, since a byte from 0x80 up may be negative as a char and would then
        // count as a control character. UTF-8 text thus passes unchanged, while a tab becomes '?'.
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    return shown;
}

} // namespace

std::string ProgramOptions::parse(const std::vector<std::string>& arguments)
{
    // Asking for help is answered whatever else the line holds.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            helpRequested = true;
            return std::string();
        }
    }
    // A pass of its own, so --version also wins over mistakes elsewhere in the line, but loses to
    // --help.
    for (const std::string& argument : arguments) {
        if (argument == "--version") {
            versionRequested = true;
            return std::string();
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--load" || argument.compare(0, 7, "--load=") == 0) {
            // A path that is not empty marks the option as given; an empty one is refused below,
            // so it cannot get past this test unnoticed.
            if (!loadPath.empty())
                return PROGRAM + ": --load is given twice";
            if (argument == "--load") {
                if (i + 1 == arguments.size())
                    return PROGRAM + ": --load needs a file name (see --help)";
                // Steps over the file name, so that the loop does not take it for an option.
                loadPath = arguments[++i];
            } else {
                loadPath = argument.substr(7);
            }
            if (loadPath.empty())
                return PROGRAM + ": --load needs a file name (see --help)";
            continue;
        }
        return PROGRAM + ": unknown option '" + printable(argument) + "' (see --help)";
    }
    if (loadPath.empty())
        return std::string();
    SavedPopulation population;
    // Read into a local first, so loaded stays unset when the file is refused.
    const std::string problem = PopulationFile::readFile(loadPath, population);
    if (!problem.empty())
        return PROGRAM + ": " + printable(problem);
    loaded = std::move(population);
    return std::string();
}

std::string ProgramOptions::usage()
{
    return "Usage: " + PROGRAM + " [--load FILE]\n"
           "Breeds cars driven by small neural networks in a window; the control panel sets the run.\n\n"
           "  --load FILE\n"
           "      show the values of the population saved in FILE in the panel; Start then goes on\n"
           "      from that population instead of a random one\n"
           "  --help\n"
           "      show this text\n"
           "  --version\n"
           "      show the program's version\n\n"
           "The Save population button of a run writes the last finished generation into\n"
           "$XDG_DATA_HOME/velmora (or ~/.local/share/velmora), in a file named with the date and\n"
           "the generation. An unknown option or a file that cannot be read ends the program with\n"
           "status 2 before a window opens.\n";
}

std::string ProgramOptions::versionLine()
{
    return PROGRAM + " " + VERSION + "\n";
}

} // namespace modules
