#pragma once

#include <string>
#include <vector>

namespace modules {

// One option of a program's command line, as its --help shows it.
struct OptionSpec {
    // "--seed".
    std::string name;
    // What follows the name, "N" or "FILE"; empty for an option that takes
    // no value.
    std::string value;
    // What the option does; more lines where it needs them.
    std::string help;
    // The value may be left out; a next argument that starts with '-' is
    // then the next option.
    bool valueOptional = false;
};

// A command line read against a program's option table, by the rules both
// programs share:
// - an option is given at most once;
// - a value follows as the next argument, or after '=' (--name=value);
// - an option without a value takes none, not even after '=';
// - an unknown option is refused, naming the option meant where the name
//   is near one.
class CommandLine {
public:
    // One option as the user gave it; `value` is empty when left out.
    struct Given {
        const OptionSpec* option;
        std::string value;
    };

    // Whether the line asks for --help (or -h), or for --version: answered
    // whatever else it holds, help first.
    static bool asksForHelp(const std::vector<std::string>& arguments);
    static bool asksForVersion(const std::vector<std::string>& arguments);

    // Reads `arguments` into `given`, in their order; empty on success,
    // otherwise the one line, without the program's name, that says what
    // is wrong.
    static std::string read(const std::vector<OptionSpec>& options, const std::vector<std::string>& arguments,
                            std::vector<Given>& given);

    // A program's whole line as read: help, its version, or the options of a
    // run; or the one line, beginning with the program's name, that says
    // what is wrong with them.
    struct Request {
        bool help = false;
        bool version = false;
        std::vector<Given> given;
        std::string problem;
        // Whether the program has its answer without looking at the options.
        bool endsHere() const { return help || version || !problem.empty(); }
    };

    // How both programs begin reading their lines: help and the version are
    // answered whatever else the line holds, help first; then the options
    // are read.
    static Request readProgramLine(const std::string& program, const std::vector<OptionSpec>& options,
                                   const std::vector<std::string>& arguments);

    // The option list of --help: each option with its value, then its help
    // indented below it.
    static std::string optionList(const std::vector<OptionSpec>& options);

    // The option whose name is nearest `name` (a few letters off, or a
    // beginning of it), or empty.
    static std::string nearest(const std::vector<OptionSpec>& options, const std::string& name);
};

} // namespace modules
