/*
 * Writes a population as plain text, one key and its value to a line and then one line per
 * network, and reads it back with strict checks. Reading goes from LineReader, which limits each
 * line's length and characters, through splitFields to Parser, which expects the lines in the very
 * order in which write puts them. A problem is thrown with its line number, and
 * PopulationFile::read turns it into a message. The caller's population is replaced only when the
 * whole text has passed, so a change to the format must be made in both write and Parser.
 */
#include "evolution/PopulationFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

namespace modules {

const char* const PopulationFile::FORMAT_NAME = "velmora-population";

namespace {

// Writer and reader share this table: a digit's position is its value. Capital letters are not in
// it, so the reader refuses them.
const char* const HEX_DIGITS = "0123456789abcdef";

// Longer than any number the writer produces, short enough to bound a line.
constexpr std::size_t MAX_NUMBER_LENGTH = 32;
constexpr std::size_t MAX_KIND_LENGTH = 32;
// The line with the random state is the longest: two digits for each byte, and at most 40
// characters for the word, the kind and two spaces, which the 64 covers.
constexpr std::size_t MAX_FIELD_LINE_LENGTH = 2 * PopulationFile::MAX_RANDOM_STATE_BYTES + 64;
// Shown in messages, so that a long field keeps the message short.
constexpr std::size_t MAX_SHOWN_LENGTH = 40;

// What the parser throws. It is not a standard exception, so only the handler in
// PopulationFile::read takes it; lines count from 1.
struct Problem {
    int line;
    std::string text;
};

// Being marked as never returning lets functions such as Parser::selector end in a call to it
// without returning a value.
[[noreturn]] void fail(int line, const std::string& text)
{
    throw Problem{line, text};
}

std::string shown(std::string_view field)
{
    if (field.size() <= MAX_SHOWN_LENGTH)
        return "'" + std::string(field) + "'";
    return "'" + std::string(field.substr(0, MAX_SHOWN_LENGTH)) + "...'";
}

std::string floatText(float value)
{
    char text[MAX_NUMBER_LENGTH];
    const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Hands out the file's lines one at a time, never holding more of a line
// than the caller allows, and only printable ASCII. A line ends in LF or
// CR LF.
class LineReader {
public:
    // Reads from the stream's buffer directly. An exception from a failing read then reaches
    // readFile, where the stream's own functions would catch it and set a flag. The stream must
    // outlive the reader.
    explicit LineReader(std::istream& in) : buffer(in.rdbuf()) {}

    int number() const { return lineNumber; }

    // False at the end of the file.
    bool next(std::size_t limit, const char* whatIsTooLong, std::string& line)
    {
        line.clear();
        // Counted before reading, so number() names the line in hand, or the one that was missing
        // when the file has ended.
        ++lineNumber;
        if (!buffer)
            return false;
        for (;;) {
            const int c = buffer->sbumpc();
            if (c == std::char_traits<char>::eof()) {
                // The end of the file is allowed only where a line would begin; after even one
                // character it means a cut-off line.
                if (line.empty())
                    return false;
                fail(lineNumber, "the line has no line end: the file is truncated");
            }
            if (c == '\n')
                return true;
            // Windows editors and text-mode streams end lines with CR LF.
            if (c == '\r') {
                const int following = buffer->sbumpc();
                if (following == '\n')
                    return true;
                if (following == std::char_traits<char>::eof())
                    fail(lineNumber, "the line has no line end: the file is truncated");
                fail(lineNumber, "a carriage return (byte 0x0d) without a line feed after it; "
                                 "lines must end in LF or CR LF");
            }
            // This also refuses tabs and any byte of a non-ASCII character, so text from the file
            // can go into messages as it is.
            if (c < 0x20 || c > 0x7e) {
                char text[96];
                std::snprintf(text, sizeof text, "byte 0x%02x is not text; is this a population file?",
                              static_cast<unsigned>(c));
                fail(lineNumber, text);
            }
            // Tested before the character is added, so the line never grows past the limit. A line
            // of exactly that length passes, because its line end is met further up.
            if (line.size() == limit)
                fail(lineNumber, std::string("the line is longer than ") + whatIsTooLong);
            line.push_back(static_cast<char>(c));
        }
    }

    // Looks at the next byte without taking it.
    bool atEnd() { return !buffer || buffer->sgetc() == std::char_traits<char>::eof(); }

private:
    std::streambuf* buffer;
    int lineNumber = 0;
};

// Fills `fields`, whose storage is reused from line to line.
void splitFields(std::string_view line, int number, std::vector<std::string_view>& fields)
{
    if (line.empty())
        fail(number, "the line is empty");
    // The fields are views into the caller's line and go stale as soon as that line is read anew.
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = line.find(' ', start);
        // In "items 60" the space is at 5, so the first field is the 5 characters from 0 and the
        // next starts at 6. With no space left, npos as the length takes the rest.
        const std::string_view field = line.substr(start, space == std::string_view::npos ? space : space - start);
        // Two spaces in a row, or one at either end, show up here as an empty field. Later code
        // relies on this and looks at a field's first character without a test.
        if (field.empty())
            fail(number, "fields must be separated by exactly one space, with none at either end");
        fields.push_back(field);
        if (space == std::string_view::npos)
            return;
        start = space + 1;
    }
}

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

long long wholeNumber(std::string_view text, long long lowest, long long highest, const std::string& what, int line)
{
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars alone would accept "-5" and would stop quietly at the x of "60x"; the digit test
    // refuses both. A number too large for long long comes back as an error in result.ec.
    if (!allDigits(text) || result.ec != std::errc() || value < lowest || value > highest)
        fail(line, what + " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                       ", not " + shown(text));
    return value;
}

// Parses the whole field, or nothing: no sign other than '-', no spaces,
// nothing infinite or not a number. Empty when `value` was read; otherwise
// what is wrong with the text.
std::string readFloat(std::string_view text, float& value)
{
    if (text.size() > MAX_NUMBER_LENGTH)
        return "is longer than " + std::to_string(MAX_NUMBER_LENGTH) + " characters";
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    // An unread rest, as in "1.5x", is an error. A value out of range has been read to its end, so
    // it is let through here to get a message of its own.
    if (result.ptr != end || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range))
        return "is not a number";
    if (result.ec == std::errc::result_out_of_range) {
        // Past a float's range one way or the other: the text as a double tells which.
        double wide = 0;
        std::from_chars(text.data(), end, wide, std::chars_format::general);
        return std::fabs(wide) < 1 ? "is too close to 0 for a float, yet not 0" : "is too large for a float";
    }
    // from_chars takes "inf" and "nan" as numbers, without an error.
    if (!std::isfinite(value))
        return "is not a finite number";
    return "";
}

float floatNumber(std::string_view text, float lowest, float highest, const std::string& what, int line)
{
    float value = 0;
    // The panel's boxes take no sign, and none of these values is below 0:
    // not even "-0" is written for them.
    std::string problem = text.front() == '-' ? "has a sign" : readFloat(text, value);
    // Both limits are themselves allowed.
    if (problem.empty() && (value < lowest || value > highest))
        problem = "is out of range";
    if (!problem.empty()) {
        // Every limit is a whole number.
        char range[96];
        // HUGE_VALF stands for no upper limit, so the message leaves one out.
        if (highest == HUGE_VALF)
            std::snprintf(range, sizeof range, "a number from %.0f up", lowest);
        else
            std::snprintf(range, sizeof range, "a number from %.0f to %.0f", lowest, highest);
        fail(line, what + " must be " + range + ", not " + shown(text) + ", which " + problem);
    }
    return value;
}

// Reads the lines in their one permitted order, each checked against what came before. The member
// line holds the current text, and the views handed between the methods point into it, so a value
// must be used or copied before the next line is read. It fills the population as it goes, and a
// failure leaves it half filled.
class Parser {
public:
    explicit Parser(std::istream& in) : lines(in) {}

    void parse(SavedPopulation& population)
    {
        readHeader();
        EvolutionParameters& p = population.parameters;
        p.generationTime = floatField("generation-time", 0, EvolutionParameters::MAX_GENERATION_TIME);
        p.itemCount = wholeField("items", 0, EvolutionParameters::MAX_ITEM_COUNT);
        p.populationSize = wholeField("population", 1, EvolutionParameters::MAX_POPULATION_SIZE);
        // May exceed the population size read just before: with 30 elites for 20 networks,
        // Evolver::step stops copying at 20.
        p.eliteCount = wholeField("elite", 0, EvolutionParameters::MAX_POPULATION_SIZE);
        p.selectorType = selector(value("selector"));
        p.crossoverRate = floatField("crossover-rate", 0, HUGE_VALF);
        p.mutationRate = floatField("mutation-rate", 0, HUGE_VALF);
        p.mutationMagnitude = floatField("mutation-magnitude", 0, EvolutionParameters::MAX_WEIGHT_SCALE);
        p.hiddenNeuronCount = wholeField("hidden", 0, EvolutionParameters::MAX_HIDDEN_NEURON_COUNT);
        p.weightRange = floatField("weight-range", 0, EvolutionParameters::MAX_WEIGHT_SCALE);
        population.generation = wholeField("generation", 1, PopulationFile::MAX_GENERATION);
        readShape(p);

        // The random state may be left out, so this line can be either of two. After a random
        // state the fields are read again, since the old views no longer hold.
        std::vector<std::string_view> fields = fieldLine("'random' or 'networks'");
        if (fields.front() == "random") {
            readRandomState(fields, population);
            fields = fieldLine("'networks'");
        }
        expectKey(fields, "networks");
        // Lowest and highest are the same, so the count must equal the population size given
        // above.
        const long long count =
            wholeNumber(fields[1], p.populationSize, p.populationSize, "networks (the population)", lines.number());
        readNetworks(static_cast<int>(count), population);
        fields = fieldLine("'end'");
        if (fields.size() != 1 || fields.front() != "end")
            fail(lines.number(), "expected 'end' after the last network, found " + shown(line));
        // atEnd only looks ahead, so the reader still stands on the 'end' line and the surplus
        // begins one line further on.
        if (!lines.atEnd())
            fail(lines.number() + 1, "there is more after 'end'");
    }

private:
    void readHeader()
    {
        if (!lines.next(MAX_FIELD_LINE_LENGTH, "a population file's first line", line))
            fail(1, "the file is empty");
        std::vector<std::string_view> fields;
        splitFields(line, lines.number(), fields);
        // The name is tested before the number of fields, so that some other kind of file is told
        // apart from a damaged first line.
        if (fields.front() != PopulationFile::FORMAT_NAME)
            fail(lines.number(), std::string("not a population file: it begins with ") + shown(fields.front()) +
                                     ", not '" + PopulationFile::FORMAT_NAME + "'");
        if (fields.size() != 2)
            fail(lines.number(), std::string("the first line must be '") + PopulationFile::FORMAT_NAME + " VERSION'");
        const std::string_view version = fields[1];
        // Compared as text, so a version with a leading zero is refused too.
        if (version != std::to_string(PopulationFile::FORMAT_VERSION))
            fail(lines.number(), "format version " + shown(version) + " is not supported; this program reads version " +
                                     std::to_string(PopulationFile::FORMAT_VERSION));
    }

    // The fields of the next line; `expected` names what should come.
    std::vector<std::string_view> fieldLine(const std::string& expected)
    {
        if (!lines.next(MAX_FIELD_LINE_LENGTH, "any field line can be", line))
            fail(lines.number(), "the file ends where " + expected + " should come: it is truncated");
        std::vector<std::string_view> fields;
        splitFields(line, lines.number(), fields);
        return fields;
    }

    void expectKey(const std::vector<std::string_view>& fields, const char* key)
    {
        if (fields.front() != key)
            fail(lines.number(), std::string("expected '") + key + "', found " + shown(fields.front()));
        if (fields.size() != 2)
            fail(lines.number(),
                 std::string("'") + key + "' takes exactly one value, found " + std::to_string(fields.size() - 1));
    }

    float floatField(const char* key, float lowest, float highest)
    {
        // Taken before the call below: function arguments have no fixed order, and lines.number()
        // could otherwise be asked before the line is read.
        const std::string_view text = value(key);
        return floatNumber(text, lowest, highest, key, lines.number());
    }

    int wholeField(const char* key, int lowest, int highest)
    {
        const std::string_view text = value(key);
        return static_cast<int>(wholeNumber(text, lowest, highest, key, lines.number()));
    }

    std::string_view value(const char* key)
    {
        const std::vector<std::string_view> fields = fieldLine(std::string("'") + key + "'");
        expectKey(fields, key);
        // The view outlives the local vector, because it points into the member line. expectKey
        // has made sure that there is a second field.
        return fields[1];
    }

    int selector(std::string_view name)
    {
        // The index of the name is the number stored as the selector type.
        for (int type = 0; type < EvolutionParameters::SELECTOR_COUNT; ++type) {
            if (name == EvolutionParameters::SELECTOR_NAMES[type])
                return type;
        }
        fail(lines.number(), "selector must be roulette or tournament, not " + shown(name));
    }

    void readShape(const EvolutionParameters& parameters)
    {
        const std::vector<std::string_view> fields = fieldLine("'shape'");
        const std::vector<int> expected = SavedPopulation::networkShape(parameters);
        std::string expectedText;
        for (const int size : expected)
            expectedText += " " + std::to_string(size);
        if (fields.front() != "shape")
            fail(lines.number(), "expected 'shape', found " + shown(fields.front()));
        // A wrong number of sizes ends the comparison before it begins, so the loop does not reach
        // past the fields.
        bool matches = fields.size() == expected.size() + 1;
        for (std::size_t i = 0; matches && i < expected.size(); ++i)
            matches = fields[i + 1] == std::to_string(expected[i]);
        const std::string_view given =
            fields.size() > 1 ? std::string_view(line).substr(fields.front().size() + 1) : std::string_view();
        if (!matches)
            fail(lines.number(), "the network shape must be" + expectedText + " (inputs, hidden = " +
                                     std::to_string(parameters.hiddenNeuronCount) + ", outputs), not " + shown(given));
    }

    void readRandomState(const std::vector<std::string_view>& fields, SavedPopulation& population)
    {
        if (fields.size() != 3)
            fail(lines.number(), "'random' takes a kind and a state in hexadecimal");
        const std::string_view kind = fields[1];
        const std::string_view hex = fields[2];
        bool kindValid = kind.size() <= MAX_KIND_LENGTH;
        for (const char c : kind)
            kindValid = kindValid && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
        if (!kindValid)
            fail(lines.number(), "the random state's kind " + shown(kind) + " must be at most 32 of a-z, 0-9 and '-'");
        // Must come before the decoding below, which takes digits in pairs and counts on finding
        // each one in the table.
        if (hex.size() % 2 != 0 || hex.size() > 2 * PopulationFile::MAX_RANDOM_STATE_BYTES ||
            hex.find_first_not_of(HEX_DIGITS) != std::string_view::npos)
            fail(lines.number(), "the random state must be an even number of hexadecimal digits (0-9, a-f), "
                                 "at most " +
                                     std::to_string(2 * PopulationFile::MAX_RANDOM_STATE_BYTES));
        population.randomStateKind = std::string(kind);
        population.randomState.clear();
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            // The first digit is the high half of the byte: "a7" gives 10 * 16 + 7 = 167.
            const auto digit = [](char c) { return static_cast<unsigned>(std::strchr(HEX_DIGITS, c) - HEX_DIGITS); };
            population.randomState.push_back(static_cast<unsigned char>(digit(hex[i]) * 16 + digit(hex[i + 1])));
        }
    }

    void readNetworks(int count, SavedPopulation& population)
    {
        const auto label = [](int index) { return "network " + std::to_string(index); };
        // Gives the number of values that a network of these parameters has, and serves as the
        // blank that each network is copied from.
        const NeuralNetwork empty = SavedPopulation::emptyNetwork(population.parameters);
        const std::size_t valueCount = empty.getData().size();
        // Room for the word, the fitness and the values, each at its longest and with a space: for
        // 30 values, 32 * 33 = 1056 characters.
        const std::size_t limit = (valueCount + 2) * (MAX_NUMBER_LENGTH + 1);
        std::vector<float> values(valueCount);
        std::vector<std::string_view> fields;
        // The count has been checked against the population size, so this reserves at most
        // MAX_POPULATION_SIZE networks.
        population.networks.reserve(static_cast<std::size_t>(count));
        for (int index = 1; index <= count; ++index) {
            if (!lines.next(limit, "a network of this shape can be", line))
                fail(lines.number(), "the file ends after " + std::to_string(index - 1) + " of " +
                                         std::to_string(count) + " networks: it is truncated");
            splitFields(line, lines.number(), fields);
            if (fields.front() != "network")
                fail(lines.number(), "expected 'network', found " + shown(fields.front()));
            if (fields.size() != valueCount + 2)
                fail(lines.number(), label(index) + " has " + std::to_string(fields.size() - 1) +
                                         " numbers; a fitness and " + std::to_string(valueCount) +
                                         " weights and thresholds were expected");
            float fitness = 0;
            std::string problem = readFloat(fields[1], fitness);
            if (problem.empty() && fitness < 0)
                problem = "is below 0";
            if (!problem.empty())
                fail(lines.number(), label(index) + ": the fitness " + shown(fields[1]) + " " + problem +
                                         "; it must be a finite number from 0 up");
            for (std::size_t i = 0; i < valueCount; ++i) {
                problem = readFloat(fields[i + 2], values[i]);
                if (!problem.empty())
                    fail(lines.number(), label(index) + ": value " + std::to_string(i + 1) + ", " +
                                             shown(fields[i + 2]) + ", " + problem);
            }
            population.networks.push_back(empty);
            population.networks.back().setData(values);
            population.networks.back().fitness = fitness;
        }
    }

    LineReader lines;
    std::string line;
};

} // namespace

void PopulationFile::write(const SavedPopulation& population, std::ostream& out)
{
    const EvolutionParameters& p = population.parameters;
    // A selector type other than the tournament is written as the roulette wheel, the same choice
    // that Evolver::makeSelector falls back to, and the index stays within the names.
    out << FORMAT_NAME << ' ' << FORMAT_VERSION << '\n'
        << "generation-time " << floatText(p.generationTime) << '\n'
        << "items " << p.itemCount << '\n'
        << "population " << p.populationSize << '\n'
        << "elite " << p.eliteCount << '\n'
        << "selector "
        << EvolutionParameters::SELECTOR_NAMES[p.selectorType == EvolutionParameters::TOURNAMENT
                                                   ? EvolutionParameters::TOURNAMENT
                                                   : EvolutionParameters::ROULETTE_WHEEL]
        << '\n'
        << "crossover-rate " << floatText(p.crossoverRate) << '\n'
        << "mutation-rate " << floatText(p.mutationRate) << '\n'
        << "mutation-magnitude " << floatText(p.mutationMagnitude) << '\n'
        << "hidden " << p.hiddenNeuronCount << '\n'
        << "weight-range " << floatText(p.weightRange) << '\n'
        << "generation " << population.generation << '\n'
        << "shape";
    for (const int size : SavedPopulation::networkShape(p))
        out << ' ' << size;
    out << '\n';
    if (!population.randomStateKind.empty()) {
        out << "random " << population.randomStateKind << ' ';
        for (const unsigned char byte : population.randomState)
            out << HEX_DIGITS[byte >> 4] << HEX_DIGITS[byte & 0xf];
        out << '\n';
    }
    // The reader accepts this count only if it equals the population size written above, so the
    // two must agree in what is passed in.
    out << "networks " << population.networks.size() << '\n';
    std::string line;
    for (const NeuralNetwork& network : population.networks) {
        line = "network " + floatText(network.fitness);
        // The values go out in the order of getData, and the reader gives them back to setData in
        // that order.
        for (const float value : network.getData()) {
            line += ' ';
            line += floatText(value);
        }
        line += '\n';
        out << line;
    }
    out << "end\n";
}

std::string PopulationFile::read(std::istream& in, const std::string& name, SavedPopulation& population)
{
    SavedPopulation read;
    try {
        // Parses into a local, so a failure halfway leaves the caller's population untouched.
        Parser(in).parse(read);
    } catch (const Problem& problem) {
        return name + ":" + std::to_string(problem.line) + ": " + problem.text;
    }
    population = std::move(read);
    return std::string();
}

std::string PopulationFile::readFile(const std::string& path, SavedPopulation& population)
{
    std::error_code error;
    // With an error code given, status does not throw. A missing file passes both tests below and
    // is reported when opening it fails.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status))
        return path + ": it is a folder, not a population file";
    // A FIFO or a device would block or never end; a population is a file.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return path + ": it is not a regular file (a pipe or a device?); give a saved population file";
    // Binary mode leaves line ends as they are in the file; LineReader deals with CR LF itself.
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return path + ": cannot open it: " + std::strerror(errno);
    try {
        return read(in, path, population);
    } catch (const std::ios_base::failure&) {
        // The file stream reports a failing read (an I/O error) by throwing.
        return path + ": cannot read it: " + std::strerror(errno);
    }
}

} // namespace modules
