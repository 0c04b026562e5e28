/*
 * Turns a program's arguments into options matched against its table, or into one line saying what
 * is wrong. readProgramLine looks for help and version first and calls read only when neither is
 * asked for. read looks each name up with find and, on a miss, asks nearest for a suggestion,
 * which compares beginnings and edit distances. Each Given points into the option table, so the
 * table must outlive the results.
 */
#include "parameters/CommandLine.h"

#include <algorithm>

#include "parameters/ParameterRefusal.h"

namespace modules {

namespace {

bool isHelp(const std::string& argument)
{
    return argument == "--help" || argument == "-h";
}

bool isVersion(const std::string& argument)
{
    return argument == "--version";
}

const OptionSpec* find(const std::vector<OptionSpec>& options, const std::string& name)
{
    for (const OptionSpec& option : options) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// Letters to insert, remove or change to turn one name into the other.
size_t editDistance(const std::string& a, const std::string& b)
{
    // One row stands in for the whole distance table: after round i, row[j] is the cost of turning
    // the first i letters of a into the first j of b. It starts as j insertions from nothing.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Kept before it is overwritten, because the next column needs it as its diagonal.
            // From "--sed" to "--seed" the result is 1, a single insertion.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

bool CommandLine::asksForHelp(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), isHelp);
}

bool CommandLine::asksForVersion(const std::vector<std::string>& arguments)
{
    return std::any_of(arguments.begin(), arguments.end(), isVersion);
}

std::string CommandLine::read(const std::vector<OptionSpec>& options, const std::vector<std::string>& arguments,
                              std::vector<Given>& given)
{
    // When a problem is returned, given still holds the options read before it, so look at the
    // returned text first.
    given.clear();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const size_t equals = argument.find('=');
        // Only an argument starting with "--" is split, and at its first '=': "--name=a=b" gives
        // the name "--name" and the value "a=b".
        const bool valueInline = argument.compare(0, 2, "--") == 0 && equals != std::string::npos;
        const std::string name = valueInline ? argument.substr(0, equals) : argument;
        const OptionSpec* option = find(options, name);
        if (!option) {
            const std::string meant = nearest(options, name);
            return "unknown option '" + ParameterRefusal::printable(argument) + "' (" +
                   (meant.empty() ? "see --help" : "did you mean " + meant + "?") + ")";
        }
        // Comparing table entries catches a repeat however its value was written, inline or as the
        // next argument.
        for (const Given& earlier : given) {
            if (earlier.option == option)
                return name + " is given twice";
        }
        Given taken{option, std::string()};
        if (option->value.empty()) {
            if (valueInline)
                return name + " takes no value";
        } else if (valueInline) {
            // Whatever follows '=' is taken, even nothing or a text starting with '-'.
            taken.value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && !(option->valueOptional && arguments[i + 1].compare(0, 1, "-") == 0)) {
            // Advancing i keeps the value from being read as an option. A required value may start
            // with '-', so "-5" is taken; an optional one is left for the next round.
            taken.value = arguments[++i];
        } else if (!option->valueOptional) {
            return name + " needs a value (see --help)";
        }
        given.push_back(taken);
    }
    return std::string();
}

CommandLine::Request CommandLine::readProgramLine(const std::string& program, const std::vector<OptionSpec>& options,
                                                  const std::vector<std::string>& arguments)
{
    Request request;
    request.help = asksForHelp(arguments);
    request.version = !request.help && asksForVersion(arguments);
    if (request.help || request.version)
        return request;
    const std::string problem = read(options, arguments, request.given);
    if (!problem.empty())
        request.problem = program + ": " + problem;
    return request;
}

std::string CommandLine::optionList(const std::vector<OptionSpec>& options)
{
    std::string text;
    for (const OptionSpec& option : options) {
        text += "  " + option.name;
        if (!option.value.empty())
            text += option.valueOptional ? " [" + option.value + "]" : " " + option.value;
        text += "\n";
        size_t start = 0;
        // The <= gives an empty help text one indented blank line. At the last line, end is the
        // text's size, so start passes it and the loop stops.
        while (start <= option.help.size()) {
            const size_t end = std::min(option.help.find('\n', start), option.help.size());
            text += "      " + option.help.substr(start, end - start) + "\n";
            start = end + 1;
        }
    }
    return text;
}

std::string CommandLine::nearest(const std::vector<OptionSpec>& options, const std::string& name)
{
    // Far enough for a typo or two, near enough not to guess at random.
    const size_t allowed = name.size() > 6 ? 2 : 1;
    std::string best;
    // Starting one past the limit leaves best empty when no name is near enough. A name of 6
    // characters, dashes included, may be 1 letter off, a longer one 2.
    size_t bestDistance = allowed + 1;
    for (const OptionSpec& option : options) {
        // At least four characters are needed, so that "--" and one letter do not match as a
        // beginning: "--se" finds "--seed" at distance 0.
        const bool beginning = name.size() > 3 && option.name.compare(0, name.size(), name) == 0;
        const size_t distance = beginning ? 0 : editDistance(name, option.name);
        // Strictly less, so the option listed first wins a tie.
        if (distance < bestDistance) {
            best = option.name;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace modules
