/*
 * Tests the text form of a saved population from both sides. Some tests build a population, write
 * it to a string, read that back and compare the two bit by bit; others take the text of one good
 * file, spoil it and expect a message that begins with the file name, the line number and the
 * problem. The table of spoiled files counts on the exact line numbers of goodText(), so a change
 * to the layout or to makePopulation() must be carried into it. Reading from disk and random
 * damage come last.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "evolution/PopulationFile.h"
#include "evolution/SavedPopulation.h"

using modules::EvolutionParameters;
using modules::NeuralNetwork;
using modules::PopulationFile;
using modules::SavedPopulation;

namespace {

// Floats are compared through their bits because == calls 0.0 and -0.0 equal, and a lost sign
// would go unnoticed: here they give 0x00000000 and 0x80000000. memcpy reads the bits without
// breaking the aliasing rules, as a pointer cast would.
std::uint32_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Hard cases for a text round trip first, then values from a fixed generator
// (not the C library's, which the runs use).
SavedPopulation makePopulation(int size, int hidden)
{
    SavedPopulation population;
    EvolutionParameters& p = population.parameters;
    p.generationTime = 2.5f;
    p.itemCount = 7;
    p.populationSize = size;
    p.eliteCount = 1;
    p.selectorType = 1;
    p.crossoverRate = 0.7f;
    p.mutationRate = 0.0000004f;
    p.mutationMagnitude = 0.1f;
    p.hiddenNeuronCount = hidden;
    p.weightRange = 1000000.0f;
    population.generation = 12;
    population.randomStateKind = "test-kind";
    // A zero byte in front and bytes above 0x7f would show a lost leading zero or a sign carried
    // into the hexadecimal digits.
    population.randomState = {0x00, 0x7f, 0x80, 0xff, 0x12};
    // The 12 values include both zeros, the smallest positive denormal and normal floats, the two
    // extremes and fractions that binary cannot hold exactly. 16777217 is 2^24 + 1, which a float
    // rounds to 16777216.
    const float hard[] = {0.1f,        -0.0f,       0.0f,     std::numeric_limits<float>::denorm_min(),
                          FLT_MIN,     FLT_MAX,     -FLT_MAX, 1e-30f,
                          16777217.0f, 1.0f / 3.0f, -2.5e-7f, 123456.789f};
    std::mt19937 generator(12345);
    std::uniform_real_distribution<float> spread(-50.0f, 50.0f);
    std::size_t next = 0;
    for (int n = 0; n < size; ++n) {
        // The network gets its shape from the parameters, so hiddenNeuronCount must be set before
        // this loop; setData() below then puts back as many values as getData() gave.
        NeuralNetwork network = SavedPopulation::emptyNetwork(p);
        std::vector<float> values = network.getData();
        // The index runs on across networks, so a hard value is used at most once. With one hidden
        // neuron a network has 13 values: the first network takes all 12 hard ones and one random
        // one.
        for (float& value : values)
            value = next < std::size(hard) ? hard[next++] : spread(generator);
        network.setData(values);
        // Gives 0, 1.5, 3 and so on; it must not be negative, since the reader refuses a fitness
        // below 0.
        network.fitness = static_cast<float>(n) * 1.5f;
        population.networks.push_back(network);
    }
    return population;
}

std::string textOf(const SavedPopulation& population)
{
    std::ostringstream out;
    PopulationFile::write(population, out);
    return out.str();
}

std::string readText(const std::string& text, SavedPopulation& population)
{
    std::istringstream in(text);
    return PopulationFile::read(in, "pop.txt", population);
}

// Returns nothing because the ASSERT macros inside need a void function. A failed ASSERT leaves
// only this function, and the calling test goes on.
void expectSame(const SavedPopulation& actual, const SavedPopulation& expected)
{
    const EvolutionParameters& a = actual.parameters;
    const EvolutionParameters& e = expected.parameters;
    EXPECT_EQ(bitsOf(a.generationTime), bitsOf(e.generationTime));
    EXPECT_EQ(a.itemCount, e.itemCount);
    EXPECT_EQ(a.populationSize, e.populationSize);
    EXPECT_EQ(a.eliteCount, e.eliteCount);
    EXPECT_EQ(a.selectorType, e.selectorType);
    EXPECT_EQ(bitsOf(a.crossoverRate), bitsOf(e.crossoverRate));
    EXPECT_EQ(bitsOf(a.mutationRate), bitsOf(e.mutationRate));
    EXPECT_EQ(bitsOf(a.mutationMagnitude), bitsOf(e.mutationMagnitude));
    EXPECT_EQ(a.hiddenNeuronCount, e.hiddenNeuronCount);
    EXPECT_EQ(bitsOf(a.weightRange), bitsOf(e.weightRange));
    EXPECT_EQ(actual.generation, expected.generation);
    EXPECT_EQ(actual.randomStateKind, expected.randomStateKind);
    EXPECT_EQ(actual.randomState, expected.randomState);
    // Must stop here on a difference, as the loop indexes both lists by the length of the first.
    ASSERT_EQ(actual.networks.size(), expected.networks.size());
    for (std::size_t n = 0; n < actual.networks.size(); ++n) {
        SCOPED_TRACE("network " + std::to_string(n + 1));
        EXPECT_EQ(bitsOf(actual.networks[n].fitness), bitsOf(expected.networks[n].fitness));
        const std::vector<float> actualValues = actual.networks[n].getData();
        const std::vector<float> expectedValues = expected.networks[n].getData();
        ASSERT_EQ(actualValues.size(), expectedValues.size());
        for (std::size_t i = 0; i < actualValues.size(); ++i)
            ASSERT_EQ(bitsOf(actualValues[i]), bitsOf(expectedValues[i])) << "value " << i + 1;
        // The file holds the weight range once, in the header, yet each neuron has its own copy;
        // this checks that reading set it on every one of them.
        for (const std::vector<modules::Neuron>& layer : actual.networks[n].layers) {
            for (const modules::Neuron& neuron : layer)
                EXPECT_EQ(bitsOf(neuron.weightRange), bitsOf(expected.parameters.weightRange));
        }
    }
}

// getline() drops the line feed and joinLines() puts one after each line, so text that ends in a
// line feed comes back unchanged. An empty list joins to an empty text, which is how the "empty"
// case gets a file without any bytes.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace

TEST(PopulationFile, WritesTheDocumentedLayout)
{
    SavedPopulation population = makePopulation(2, 1);
    population.parameters.eliteCount = 2;
    // Two digits a byte: 0x01 must come out as "01", not "1".
    population.randomState = {0xab, 0x01};
    // Shape 4 1 2 takes 13 values. In the text below, the first number of a network line is its
    // fitness, so "network 0 1 2" is fitness 0 followed by the values 1 and 2.
    population.networks[0].setData({1, 2, 3, 4, 0.5f, 6, 7, 8, 9, 10, 11, 12, 13});
    population.networks[1].setData({-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1e-7f});
    population.networks[1].fitness = 3;
    EXPECT_EQ(textOf(population), "velmora-population 1\n"
                                  "generation-time 2.5\n"
                                  "items 7\n"
                                  "population 2\n"
                                  "elite 2\n"
                                  "selector tournament\n"
                                  "crossover-rate 0.7\n"
                                  "mutation-rate 4e-07\n"
                                  "mutation-magnitude 0.1\n"
                                  "hidden 1\n"
                                  "weight-range 1e+06\n"
                                  "generation 12\n"
                                  "shape 4 1 2\n"
                                  "random test-kind ab01\n"
                                  "networks 2\n"
                                  "network 0 1 2 3 4 0.5 6 7 8 9 10 11 12 13\n"
                                  "network 3 -1 0 0 0 0 0 0 0 0 0 0 0 1e-07\n"
                                  "end\n");
}

TEST(PopulationFile, ReadsBackEveryValueBitForBit)
{
    const SavedPopulation original = makePopulation(12, 30);
    SavedPopulation read;
    ASSERT_EQ(readText(textOf(original), read), "");
    expectSame(read, original);
}

// Values the panel takes at the edge of what a run can do: no hidden neuron,
// more elites than networks, the longest generation.
TEST(PopulationFile, ReadsBackTheValuesAtThePanelsLimits)
{
    SavedPopulation original = makePopulation(3, 0);
    // The population stays at 3 networks, so the elite count is far above it; the reader checks it
    // against the general limit, not against this file's population.
    original.parameters.eliteCount = EvolutionParameters::MAX_POPULATION_SIZE;
    original.parameters.generationTime = EvolutionParameters::MAX_GENERATION_TIME;
    SavedPopulation read;
    ASSERT_EQ(readText(textOf(original), read), "");
    expectSame(read, original);
}

TEST(PopulationFile, ReadsBackAnyFiniteFloatBitForBit)
{
    SavedPopulation original = makePopulation(10, 100);
    std::mt19937 generator(99);
    for (NeuralNetwork& network : original.networks) {
        std::vector<float> values = network.getData();
        for (float& value : values) {
            // One bit pattern in 256 has all exponent bits set and is an infinity or NaN, which
            // the reader refuses, so it is drawn again. The fitness values keep what
            // makePopulation() gave them, since random ones could be negative.
            do {
                const std::uint32_t bits = generator();
                std::memcpy(&value, &bits, sizeof value);
            } while (!std::isfinite(value));
        }
        network.setData(values);
    }
    SavedPopulation read;
    ASSERT_EQ(readText(textOf(original), read), "");
    expectSame(read, original);
}

TEST(PopulationFile, WritesNoRandomLineWithoutAState)
{
    SavedPopulation original = makePopulation(3, 2);
    // With kind and state both empty the line is left out altogether. No other field name contains
    // "random", so a search of the whole text is enough.
    original.randomStateKind.clear();
    original.randomState.clear();
    const std::string text = textOf(original);
    EXPECT_EQ(text.find("random"), std::string::npos);
    SavedPopulation read;
    ASSERT_EQ(readText(text, read), "");
    expectSame(read, original);
}

// Files saved by Windows editors or written through text-mode streams.
TEST(PopulationFile, ReadsLinesEndingInCarriageReturnAndLineFeed)
{
    const SavedPopulation original = makePopulation(5, 3);
    const std::vector<std::string> lines = splitLines(textOf(original));
    std::string everyLine;
    std::string everyOtherLine;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        everyLine += lines[i] + "\r\n";
        everyOtherLine += lines[i] + (i % 2 == 0 ? "\r\n" : "\n");
    }
    for (const std::string& text : {everyLine, everyOtherLine}) {
        SavedPopulation read;
        ASSERT_EQ(readText(text, read), "");
        expectSame(read, original);
    }
}

TEST(PopulationFile, ReadsTheMostNetworksAndTheLargestNetworksTheLimitsAllow)
{
    // Tries each limit on its own, as both at once would make a huge text: the most networks with
    // one hidden neuron, then two networks with the most hidden neurons.
    for (const auto& [size, hidden] : {std::pair<int, int>{EvolutionParameters::MAX_POPULATION_SIZE, 1},
                                       {2, EvolutionParameters::MAX_HIDDEN_NEURON_COUNT}}) {
        SCOPED_TRACE(std::to_string(size) + " networks, " + std::to_string(hidden) + " hidden");
        const SavedPopulation original = makePopulation(size, hidden);
        SavedPopulation read;
        ASSERT_EQ(readText(textOf(original), read), "");
        ASSERT_EQ(read.networks.size(), original.networks.size());
        // The last network is right only if reading kept in step to the end. Plain == is enough,
        // because the hard values, with their -0.0, were all used up in the first network.
        EXPECT_EQ(read.networks.back().getData(), original.networks.back().getData());
    }
}

namespace {

struct BrokenFile {
    const char* what;
    // Spoils the lines of a good file: 3 networks, 2 hidden neurons, so 20
    // values a network; line 14 is "random", 15 "networks", 16-18 the
    // networks and 19 "end".
    std::function<void(std::vector<std::string>&)> spoil;
    // Only the beginning of the message is compared, so an entry may leave off the tail, as the
    // one for "shape 4 2 2 2" does.
    const char* expected;
};

void replaceLine(std::vector<std::string>& lines, std::size_t number, const std::string& text)
{
    lines.at(number - 1) = text;
}

std::function<void(std::vector<std::string>&)> lineBecomes(std::size_t number, std::string text)
{
    // Number and text are captured by value: the function is stored in BROKEN_FILES and runs long
    // after the arguments are gone.
    return [number, text](std::vector<std::string>& lines) { replaceLine(lines, number, text); };
}

std::function<void(std::vector<std::string>&)> lineGoes(std::size_t number)
{
    return [number](std::vector<std::string>& lines) { lines.erase(lines.begin() + static_cast<long>(number) - 1); };
}

// Field `index` (0 is the line's first word) of line `number` becomes `text`.
std::function<void(std::vector<std::string>&)> fieldBecomes(std::size_t number, std::size_t index, std::string text)
{
    return [number, index, text](std::vector<std::string>& lines) {
        // Splits at each space and joins again with one. On a network line field 0 is "network",
        // field 1 the fitness and field 2 the first value, so field 21 is value 20, the last one
        // of a network in the good file.
        std::vector<std::string> fields;
        std::istringstream in(lines.at(number - 1));
        for (std::string field; std::getline(in, field, ' ');)
            fields.push_back(field);
        fields.at(index) = text;
        std::string line;
        for (const std::string& field : fields)
            line += (line.empty() ? "" : " ") + field;
        replaceLine(lines, number, line);
    };
}

const BrokenFile BROKEN_FILES[] = {
    {"empty", [](auto& lines) { lines.clear(); }, "pop.txt:1: the file is empty"},
    {"another format", lineBecomes(1, "velmora-settings 1"),
     "pop.txt:1: not a population file: it begins with 'velmora-settings'"},
    {"a newer version", lineBecomes(1, "velmora-population 2"),
     "pop.txt:1: format version '2' is not supported; this program reads version 1"},
    {"no version", lineBecomes(1, "velmora-population"),
     "pop.txt:1: the first line must be 'velmora-population VERSION'"},
    {"a missing field", lineGoes(3), "pop.txt:3: expected 'items', found 'population'"},
    {"a repeated field", [](auto& lines) { lines.insert(lines.begin() + 3, lines[2]); },
     "pop.txt:4: expected 'population', found 'items'"},
    {"an extra value", lineBecomes(3, "items 7 8"), "pop.txt:3: 'items' takes exactly one value, found 2"},
    {"a missing value", lineBecomes(3, "items"), "pop.txt:3: 'items' takes exactly one value, found 0"},
    {"an empty line", lineBecomes(3, ""), "pop.txt:3: the line is empty"},
    {"two spaces", lineBecomes(3, "items  7"), "pop.txt:3: fields must be separated by exactly one space"},
    {"a trailing space", lineBecomes(3, "items 7 "), "pop.txt:3: fields must be separated by exactly one space"},
    {"a tab", lineBecomes(3, "items\t7"), "pop.txt:3: byte 0x09 is not text"},
    {"a carriage return inside a line", lineBecomes(3, "items\r7"),
     "pop.txt:3: a carriage return (byte 0x0d) without a line feed after it"},
    {"a carriage return doubled at a line end", [](auto& lines) { lines[0] += "\r\r"; },
     "pop.txt:1: a carriage return (byte 0x0d) without a line feed after it"},
    {"too many items", lineBecomes(3, "items 10001"),
     "pop.txt:3: items must be a whole number from 0 to 10000, not '10001'"},
    {"a signed count", lineBecomes(3, "items +7"), "pop.txt:3: items must be a whole number from 0 to 10000, not '+7'"},
    {"a fractional count", lineBecomes(3, "items 7.0"), "pop.txt:3: items must be a whole number"},
    {"a count past any integer", lineBecomes(3, "items 99999999999999999999999"),
     "pop.txt:3: items must be a whole number"},
    {"no population", lineBecomes(4, "population 0"), "pop.txt:4: population must be a whole number from 1 to 5000"},
    {"more elite than the most cars", lineBecomes(5, "elite 5001"),
     "pop.txt:5: elite must be a whole number from 0 to 5000, not '5001'"},
    {"an unknown selector", lineBecomes(6, "selector best"),
     "pop.txt:6: selector must be roulette or tournament, not 'best'"},
    {"a negative time", lineBecomes(2, "generation-time -1"),
     "pop.txt:2: generation-time must be a number from 0 to 524288, not '-1'"},
    {"a time too long", lineBecomes(2, "generation-time 524288.1"),
     "pop.txt:2: generation-time must be a number from 0 to 524288"},
    {"not a number", lineBecomes(2, "generation-time NaN"), "pop.txt:2: generation-time must be a number"},
    {"infinity", lineBecomes(7, "crossover-rate inf"),
     "pop.txt:7: crossover-rate must be a number from 0 up, not 'inf'"},
    {"a float past the range", lineBecomes(7, "crossover-rate 1e39"),
     "pop.txt:7: crossover-rate must be a number from 0 up, not '1e39', which is too large for a float"},
    {"negative zero", lineBecomes(7, "crossover-rate -0"),
     "pop.txt:7: crossover-rate must be a number from 0 up, not '-0', which has a sign"},
    {"negative zero time", lineBecomes(2, "generation-time -0.0"),
     "pop.txt:2: generation-time must be a number from 0 to 524288, not '-0.0', which has a sign"},
    {"a rate too close to 0 for a float", lineBecomes(8, "mutation-rate 1e-46"),
     "pop.txt:8: mutation-rate must be a number from 0 up, not '1e-46', which is too close to 0 for a float, yet not "
     "0"},
    {"hexadecimal", lineBecomes(7, "crossover-rate 0x1p-2"), "pop.txt:7: crossover-rate must be a number from 0 up"},
    {"a negative rate", lineBecomes(8, "mutation-rate -0.5"), "pop.txt:8: mutation-rate must be a number from 0 up"},
    {"a wild magnitude", lineBecomes(9, "mutation-magnitude 1000001"),
     "pop.txt:9: mutation-magnitude must be a number from 0 to 1000000"},
    {"too many hidden neurons", lineBecomes(10, "hidden 1001"),
     "pop.txt:10: hidden must be a whole number from 0 to 1000"},
    {"a wild weight range", lineBecomes(11, "weight-range 2e6"),
     "pop.txt:11: weight-range must be a number from 0 to 1000000"},
    {"generation 0", lineBecomes(12, "generation 0"),
     "pop.txt:12: generation must be a whole number from 1 to 1000000000"},
    {"a shape that is not the hidden count", lineBecomes(13, "shape 4 3 2"),
     "pop.txt:13: the network shape must be 4 2 2 (inputs, hidden = 2, outputs), not '4 3 2'"},
    {"a shape with a layer more", lineBecomes(13, "shape 4 2 2 2"), "pop.txt:13: the network shape must be 4 2 2"},
    {"no shape", lineBecomes(13, "shape"),
     "pop.txt:13: the network shape must be 4 2 2 (inputs, hidden = 2, outputs), not ''"},
    {"a random state of odd length", lineBecomes(14, "random test-kind 007"),
     "pop.txt:14: the random state must be an even number of hexadecimal digits"},
    {"a random state in capitals", lineBecomes(14, "random test-kind 7F"),
     "pop.txt:14: the random state must be an even number of hexadecimal digits"},
    {"a random state too long", lineBecomes(14, "random test-kind " + std::string(2050, '0')),
     "pop.txt:14: the random state must be"},
    {"a random state line too long to be one", lineBecomes(14, "random test-kind " + std::string(100000, '0')),
     "pop.txt:14: the line is longer than any field line can be"},
    {"a strange random kind", lineBecomes(14, "random Test/kind 00"),
     "pop.txt:14: the random state's kind 'Test/kind' must be"},
    {"a random state without kind", lineBecomes(14, "random 00"),
     "pop.txt:14: 'random' takes a kind and a state in hexadecimal"},
    {"networks not the population", lineBecomes(15, "networks 2"),
     "pop.txt:15: networks (the population) must be a whole number from 3 to 3, not '2'"},
    {"a billion networks", lineBecomes(15, "networks 1000000000"),
     "pop.txt:15: networks (the population) must be a whole number from 3 to 3"},
    {"no networks line", lineGoes(15), "pop.txt:15: expected 'networks', found 'network'"},
    {"a network short of a value", [](auto& lines) { lines[15].erase(lines[15].rfind(' ')); },
     "pop.txt:16: network 1 has 20 numbers; a fitness and 20 weights and thresholds were expected"},
    {"a network with a value more", [](auto& lines) { lines[16] += " 1"; }, "pop.txt:17: network 2 has 22 numbers"},
    {"a network line of another name", [](auto& lines) { lines[16].replace(0, 7, "neuron"); },
     "pop.txt:17: expected 'network', found 'neuron'"},
    {"a weight that is not a number", fieldBecomes(18, 2, "x"), "pop.txt:18: network 3: value 1, 'x', is not a number"},
    {"an infinite weight", fieldBecomes(16, 5, "-inf"),
     "pop.txt:16: network 1: value 4, '-inf', is not a finite number"},
    {"a weight with a comma", fieldBecomes(16, 21, "0,5"), "pop.txt:16: network 1: value 20, '0,5', is not a number"},
    {"a negative fitness", fieldBecomes(16, 1, "-1"),
     "pop.txt:16: network 1: the fitness '-1' is below 0; it must be a finite number from 0 up"},
    {"a fitness that is not a number", fieldBecomes(16, 1, "fit"),
     "pop.txt:16: network 1: the fitness 'fit' is not a number; it must be a finite number from 0 up"},
    {"a weight too close to 0 for a float", fieldBecomes(17, 3, "-1e-46"),
     "pop.txt:17: network 2: value 2, '-1e-46', is too close to 0 for a float, yet not 0"},
    {"a network line far too long", [](auto& lines) { lines[15] += std::string(10000000, '1'); },
     "pop.txt:16: the line is longer than a network of this shape can be"},
    {"a number too long to be one", fieldBecomes(16, 21, std::string(50, '1')),
     "pop.txt:16: network 1: value 20, '1111111111111111111111111111111111111111...', is longer than 32 characters"},
    {"a file cut after a network", [](auto& lines) { lines.resize(16); },
     "pop.txt:17: the file ends after 1 of 3 networks: it is truncated"},
    {"a file cut after the header", [](auto& lines) { lines.resize(1); },
     "pop.txt:2: the file ends where 'generation-time' should come: it is truncated"},
    {"no end", lineGoes(19), "pop.txt:19: the file ends where 'end' should come: it is truncated"},
    {"something else at the end", lineBecomes(19, "the end"),
     "pop.txt:19: expected 'end' after the last network, found 'the end'"},
    {"more after the end", [](auto& lines) { lines.push_back(""); }, "pop.txt:20: there is more after 'end'"},
};

std::string goodText()
{
    // Three networks and two hidden neurons give the 19 lines that the line and field numbers in
    // BROKEN_FILES count on.
    return textOf(makePopulation(3, 2));
}

} // namespace

TEST(PopulationFile, RefusesEveryBrokenFileWithTheFileTheLineAndTheProblem)
{
    ASSERT_EQ(splitLines(goodText()).size(), 19u);
    ASSERT_EQ(splitLines(goodText())[13].rfind("random ", 0), 0u);
    for (const BrokenFile& broken : BROKEN_FILES) {
        SCOPED_TRACE(broken.what);
        std::vector<std::string> lines = splitLines(goodText());
        broken.spoil(lines);
        // Starts with 1 network and 1 hidden neuron, unlike the 3 and 2 of the file, so anything
        // copied over before the refusal shows in the last two checks.
        SavedPopulation population = makePopulation(1, 1);
        const std::string message = readText(joinLines(lines), population);
        // rfind(text, 0) can match only at position 0, so this tests the beginning of the message
        // and does not search the rest.
        EXPECT_EQ(message.rfind(broken.expected, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos);
        // Must hold even when the spoiled line has ten million characters, so a message may quote
        // only a short piece of the file.
        EXPECT_LT(message.size(), 300u) << message;
        // Nothing is changed by a refused file.
        EXPECT_EQ(population.networks.size(), 1u);
        EXPECT_EQ(population.parameters.hiddenNeuronCount, 1);
    }
}

TEST(PopulationFile, RefusesFilesThatAreNotLinesOfText)
{
    const struct {
        const char* what;
        // A std::string, because the picture and the NUL case hold zero bytes: they are built with
        // an explicit length, where a plain literal would end at the first zero.
        std::string text;
        const char* expected;
    } cases[] = {
        {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "pop.txt:1: byte 0x89 is not text; is this a population file?"},
        {"a NUL byte", std::string("velmora-population 1\ngeneration-time 2\0\n", 41),
         "pop.txt:2: byte 0x00 is not text"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbfvelmora-population 1\n", "pop.txt:1: byte 0xef is not text"},
        {"a last line without its end", "velmora-population 1",
         "pop.txt:1: the line has no line end: the file is truncated"},
        {"a last line cut between CR and LF", "velmora-population 1\r",
         "pop.txt:1: the line has no line end: the file is truncated"},
        {"one huge line", std::string(5000000, 'v'),
         "pop.txt:1: the line is longer than a population file's first line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SavedPopulation population;
        // The second readText() is evaluated only when the check fails, to show the full message.
        EXPECT_EQ(readText(c.text, population).rfind(c.expected, 0), 0u) << readText(c.text, population);
    }
}

TEST(PopulationFile, ReadingAFileOnDiskNamesItInEveryMessage)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-population-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.txt").string();
    const std::string broken = (folder / "broken.txt").string();
    // Each stream is a temporary that closes at the end of its statement, so the text is in the
    // file before readFile() opens it.
    std::ofstream(good) << goodText();
    std::ofstream(broken) << "velmora-population 1\n";

    // One population serves all the reads: the good file fills it with 3 networks, and the last
    // check shows that the three failed reads left them alone.
    SavedPopulation population;
    EXPECT_EQ(PopulationFile::readFile(good, population), "");
    EXPECT_EQ(population.networks.size(), 3u);
    EXPECT_EQ(PopulationFile::readFile(broken, population),
              broken + ":2: the file ends where 'generation-time' should come: it is truncated");
    EXPECT_EQ(PopulationFile::readFile((folder / "missing.txt").string(), population),
              (folder / "missing.txt").string() + ": cannot open it: No such file or directory");
    EXPECT_EQ(PopulationFile::readFile(folder.string(), population),
              folder.string() + ": it is a folder, not a population file");
    EXPECT_EQ(population.networks.size(), 3u);
    // The checks above are EXPECT and not ASSERT, so a failed one still gets here and the folder
    // is removed.
    std::filesystem::remove_all(folder);
}

// Random damage to a good file: every result is either a population that
// writes back to the text it came from or one line naming the file and line.
TEST(PopulationFile, SurvivesThousandsOfRandomMutations)
{
    const std::string good = goodText();
    // The fixed seed makes a failure come back on the next run with the same standard library; the
    // distribution's results may differ between libraries.
    std::mt19937 generator(2024);
    // Gives 0 to bound - 1. The bound must not be 0, as 0 - 1 would wrap round to the largest
    // size_t.
    auto below = [&](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(generator); };
    // Characters that numbers and separators are made of, with the letters of "nan" and "inf", get
    // further into the reader than random bytes do. The draws below use sizeof - 1 to leave out
    // the closing zero byte.
    const char interesting[] = "0123456789.-+e \nnaif";
    int accepted = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = good;
        const int mutations = 1 + static_cast<int>(below(3));
        // A round makes 1 to 3 changes but stops early once the text is empty, which cutting it at
        // position 0 or erasing a short rest can cause; below() and the indexing need at least one
        // character.
        for (int m = 0; m < mutations && !text.empty(); ++m) {
            const std::size_t at = below(text.size());
            switch (below(6)) {
            case 0: text[at] = static_cast<char>(below(256)); break;
            case 1: text[at] = interesting[below(sizeof interesting - 1)]; break;
            case 2: text.erase(at, 1 + below(8)); break;
            case 3: text.insert(at, text.substr(below(text.size()), 1 + below(40))); break;
            case 4: text.resize(at); break;
            default: text.insert(at, 1, interesting[below(sizeof interesting - 1)]); break;
            }
        }
        SavedPopulation population;
        const std::string message = readText(text, population);
        if (message.empty()) {
            ++accepted;
            SavedPopulation again;
            ASSERT_EQ(readText(textOf(population), again), "");
            // Compares two writings and not the damaged text itself, which may be accepted in
            // another spelling: a line end of CR LF is read, but LF is written.
            ASSERT_EQ(textOf(again), textOf(population));
            continue;
        }
        ASSERT_EQ(message.rfind("pop.txt:", 0), 0u) << message;
        ASSERT_EQ(message.find('\n'), std::string::npos) << message;
        ASSERT_LT(message.size(), 300u) << message;
    }
    // Some damage is harmless (a digit for a digit); most is not.
    EXPECT_GT(accepted, 0);
    EXPECT_LT(accepted, 4000);
}
