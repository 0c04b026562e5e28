/*
 * Tests the network through its flat data vector, its printed errors and the outputs of process.
 * Networks are built with addLayer, which draws random values, or with makeNetwork from a shape
 * and given values where a test needs known weights. Tests that predict random values make a
 * RandomTape, which seeds the generator, records its draws and rewinds it, and then compare the
 * network with the tape. The generator is shared by the whole program, so a test that depends on
 * its draws seeds it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nn/NeuralNetwork.h"
#include "nn/RandomGenerator.h"
#include "nn/RandomTape.h"
#include "nn/TestNetworks.h"

using modules::NeuralNetwork;
using modules::Neuron;

namespace {

// Gives start, start + 1 and so on, so a value read back from a network tells its place in the
// flat vector. Floats hold these small whole numbers exactly, which allows exact comparison.
std::vector<float> countingValues(std::size_t count, float start = 0.0f)
{
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = start + static_cast<float>(i);
    }
    return values;
}

// Works in double and narrows to float once, at the end. Several tests compare the result exactly
// with a network's output, so another formula, such as one with std::exp, could fail them in the
// last bit.
float logistic(double x)
{
    return static_cast<float>(1.0 / (std::pow(2.718281828459045, -x) + 1.0));
}

NeuralNetwork controller(float weightRange = 1.0f)
{
    NeuralNetwork network(weightRange);
    network.addLayer(4);
    network.addLayer(4);
    network.addLayer(2);
    return network;
}

} // namespace

TEST(NeuralNetwork, startsEmptyWithTheGivenWeightRange)
{
    const NeuralNetwork byDefault;
    EXPECT_TRUE(byDefault.layers.empty());
    EXPECT_EQ(byDefault.fitness, 0.0f);
    EXPECT_EQ(byDefault.weightRange, 1.0f);
    EXPECT_EQ(NeuralNetwork(2.5f).weightRange, 2.5f);
}

struct ShapeCase {
    std::vector<int> shape;
    std::size_t valueCount;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* out)
{
    *out << "shape " << testing::PrintToString(c.shape) << ", " << c.valueCount << " values";
}

class NeuralNetworkShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(NeuralNetworkShape, connectsEachLayerToTheOneBeforeAndFlattensToTheRightLength)
{
    modules::programRandom().seed(11);
    NeuralNetwork network(0.5f);
    for (int count : GetParam().shape) {
        network.addLayer(count);
    }
    ASSERT_EQ(network.layers.size(), GetParam().shape.size());
    for (std::size_t i = 0; i < network.layers.size(); ++i) {
        ASSERT_EQ(network.layers[i].size(), static_cast<std::size_t>(GetParam().shape[i]));
        // Input neurons have no weights, and neither have neurons that follow an empty layer.
        const std::size_t inputs = i == 0 ? 0 : network.layers[i - 1].size();
        for (const Neuron& neuron : network.layers[i]) {
            EXPECT_EQ(neuron.weights.size(), inputs) << "layer " << i;
            EXPECT_EQ(neuron.weightRange, 0.5f);
        }
    }
    const std::vector<float> data = network.getData();
    EXPECT_EQ(data.size(), GetParam().valueCount);
    for (float value : data) {
        // The largest magnitude drawn is 0.9999, and it is scaled by the weight range of 0.5.
        EXPECT_LE(std::fabs(value), 0.9999f * 0.5f);
    }
}

// An input neuron adds its threshold alone, any other neuron one weight per neuron of the layer
// before plus a threshold: {4, 4, 2} gives 4 + 4 x 5 + 2 x 5 = 34. In {2, 0, 3} the last layer has
// nothing to connect to, so 2 + 3 = 5.
INSTANTIATE_TEST_SUITE_P(Shapes, NeuralNetworkShape,
                         testing::Values(ShapeCase{{4, 4, 2}, 34}, ShapeCase{{4, 1, 2}, 13}, ShapeCase{{4, 8, 2}, 62},
                                         ShapeCase{{3}, 3}, ShapeCase{{2, 0, 3}, 5}, ShapeCase{{}, 0}));

TEST(NeuralNetwork, addLayerDrawsThresholdThenWeightsSignBeforeMagnitude)
{
    // Must come before the addLayer calls, because it rewinds the generator to the start of the
    // draws they will make.
    RandomTape tape(2024);
    NeuralNetwork network(0.5f);
    network.addLayer(2);
    network.addLayer(3);

    for (const Neuron& neuron : network.layers[0]) {
        EXPECT_EQ(neuron.threshold, tape.fRand2() * 0.5f);
    }
    for (const Neuron& neuron : network.layers[1]) {
        EXPECT_EQ(neuron.threshold, tape.fRand2() * 0.5f);
        for (float weight : neuron.weights) {
            EXPECT_EQ(weight, tape.fRand2() * 0.5f);
        }
    }
    // Two input thresholds and three neurons of three values make 11 values, at two draws each.
    EXPECT_EQ(tape.position, 22u);
    // This check draws three more numbers from the generator to find its place, so it has to come
    // last.
    EXPECT_EQ(tape.drawsConsumed(), 22);
}

TEST(NeuralNetwork, randomizeRedrawsEveryNeuronWithItsOwnRangeInputLayerIncluded)
{
    NeuralNetwork network = makeNetwork({2, 2}, countingValues(8));
    network.layers[1][1].weightRange = 3.0f;
    // Made after the network, so that anything drawn while building it does not count.
    RandomTape tape(99);
    network.randomize();

    std::vector<float> expected;
    for (int neuron = 0; neuron < 2; ++neuron) {
        expected.push_back(tape.fRand2());
    }
    for (float range : {1.0f, 3.0f}) {
        // Drawn into named values because the orders differ: randomize draws the threshold first,
        // while the flat vector puts it after the weights.
        const float threshold = tape.fRand2() * range;
        const float first = tape.fRand2() * range;
        const float second = tape.fRand2() * range;
        expected.insert(expected.end(), {first, second, threshold});
    }
    EXPECT_EQ(network.getData(), expected);
    EXPECT_EQ(tape.drawsConsumed(), 16);
}

TEST(NeuralNetwork, twoRunsSeededAlikeBuildIdenticalNetworks)
{
    modules::programRandom().seed(5);
    const std::vector<float> first = controller().getData();
    modules::programRandom().seed(5);
    const std::vector<float> second = controller().getData();
    // A third seed shows that the values do depend on the generator; networks that ignored it
    // would pass the first comparison too.
    modules::programRandom().seed(6);
    const std::vector<float> other = controller().getData();
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(NeuralNetwork, addLayerRefusesANegativeCountWithoutDrawing)
{
    NeuralNetwork network = makeNetwork({2}, {0.1f, 0.2f});
    RandomTape tape(3);
    testing::internal::CaptureStdout();
    network.addLayer(-3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: NeuralNetwork::addLayer: negative neuron count -3\n");
    EXPECT_EQ(network.layers.size(), 1u);
    EXPECT_EQ(tape.drawsConsumed(), 0);
}

TEST(NeuralNetwork, flatVectorIsWeightsThenThresholdPerNeuronLayerByLayer)
{
    NeuralNetwork network = controller();
    // Each value equals its index. After 4 input thresholds and 4 x 5 hidden values, hidden neuron
    // j starts at 4 + 5j and output neuron k at 24 + 5k.
    network.setData(countingValues(34));

    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(network.layers[0][j].threshold, static_cast<float>(j));
    }
    // Hidden neuron 2 holds values 14 to 18, output neuron 1 values 29 to 33.
    EXPECT_EQ(network.layers[1][2].weights, (std::vector<float>{14, 15, 16, 17}));
    EXPECT_EQ(network.layers[1][2].threshold, 18.0f);
    EXPECT_EQ(network.layers[2][0].weights, (std::vector<float>{24, 25, 26, 27}));
    EXPECT_EQ(network.layers[2][1].threshold, 33.0f);
    EXPECT_EQ(network.getData(), countingValues(34));
}

TEST(NeuralNetwork, setDataOfGetDataChangesNothing)
{
    modules::programRandom().seed(17);
    NeuralNetwork network = controller(2.0f);
    const NeuralNetwork before = network;
    network.setData(network.getData());
    EXPECT_EQ(network.getData(), before.getData());
    // The flat vector does not carry the weight range, so setData has to leave it as it was.
    EXPECT_EQ(network.layers[1][3].weightRange, 2.0f);
}

TEST(NeuralNetwork, setDataRefusesAVectorOfTheWrongLength)
{
    // An empty vector, one value too few and one too many.
    for (std::size_t length : {0u, 33u, 35u}) {
        NeuralNetwork network = makeNetwork({4, 4, 2}, countingValues(34));
        testing::internal::CaptureStdout();
        // Starting at 100 keeps these values apart from the 0 to 33 already held, so even a
        // partial write would show.
        network.setData(countingValues(length, 100.0f));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Error: NeuralNetwork::setData: expected 34 values, got " + std::to_string(length) + "\n");
        EXPECT_EQ(network.getData(), countingValues(34)) << "length " << length;
    }
}

TEST(NeuralNetwork, copiesShareNothing)
{
    NeuralNetwork original = makeNetwork({2, 1}, {1, 2, 3, 4, 5}, 7.0f);
    NeuralNetwork copy = original;
    // Changes a weight deep inside the copy as well as a plain field, so shared layers would show
    // in the original.
    copy.layers[1][0].weights[0] = -1.0f;
    copy.fitness = 0.0f;
    EXPECT_EQ(original.getData(), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(original.fitness, 7.0f);
}

TEST(NeuralNetworkProcess, failsWithOneLineAndLeavesTheOutputs)
{
    struct Case {
        const char* name;
        std::vector<int> shape;
        std::vector<float> inputs;
        const char* line;
    };
    const Case cases[] = {
        {"no layers", {}, {1, 2, 3, 4}, "Error: NeuralNetwork::process: no neuron layers.\n"},
        {"three inputs for four",
         {4, 4, 2},
         {1, 2, 3},
         "Error: NeuralNetwork::process: incorrect number of inputs given\n"},
        {"five inputs for four",
         {4, 4, 2},
         {1, 2, 3, 4, 5},
         "Error: NeuralNetwork::process: incorrect number of inputs given\n"},
    };
    for (const Case& c : cases) {
        NeuralNetwork network = makeNetwork(c.shape, countingValues(c.shape.empty() ? 0 : 34));
        // Three entries where the network has at most two outputs: a resize shows as well as a
        // write.
        std::vector<float> outputs = {0.0f, 0.0f, 9.0f};
        testing::internal::CaptureStdout();
        network.process(c.inputs, outputs);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line) << c.name;
        EXPECT_EQ(outputs, (std::vector<float>{0.0f, 0.0f, 9.0f})) << c.name;
    }
}

TEST(NeuralNetworkProcess, inputLayerPassesValuesThroughDespiteItsThresholds)
{
    // Input thresholds 3 and -3 must be ignored; the output neuron sums 5*1 + 2*(-1) - 0.5.
    NeuralNetwork network = makeNetwork({2, 1}, {3.0f, -3.0f, 1.0f, -1.0f, 0.5f});
    std::vector<float> outputs;
    network.process({5.0f, 2.0f}, outputs);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], logistic(2.5));
    // The input neuron keeps the plain input as its output, with neither the threshold of 3 nor
    // the logistic applied.
    EXPECT_EQ(network.layers[0][0].output, 5.0f);
}

TEST(NeuralNetworkProcess, neuronWithZeroWeightsAndThresholdGivesOneHalf)
{
    NeuralNetwork network = makeNetwork({2, 1}, {0.3f, 0.7f, 0.0f, 0.0f, 0.0f});
    // The three old entries must be replaced by the single output, not added to. A sum of zero
    // gives 1 / (1 + 1), exactly one half.
    std::vector<float> outputs = {4.0f, 4.0f, 4.0f};
    network.process({123.0f, -45.0f}, outputs);
    EXPECT_EQ(outputs, (std::vector<float>{0.5f}));
}

TEST(NeuralNetworkProcess, computesEveryLayerFromTheOneBefore)
{
    // 2 inputs, 2 hidden, 2 outputs; each neuron: weights, then threshold.
    NeuralNetwork network =
        makeNetwork({2, 2, 2}, {0, 0, 0.5f, -1.0f, 0.25f, 2.0f, 1.5f, -0.5f, 1.0f, 1.0f, 0.0f, -3.0f, 2.0f, 1.0f});
    std::vector<float> outputs = {0.0f, 0.0f};
    network.process({1.0f, 2.0f}, outputs);

    // Thresholds are subtracted, so the second hidden neuron's threshold of -0.5 adds 0.5. The
    // sums are -1.75 and 5.5.
    const float hidden0 = logistic(0.5 * 1 - 1.0 * 2 - 0.25);
    const float hidden1 = logistic(2.0 * 1 + 1.5 * 2 + 0.5);
    const float output0 = logistic(static_cast<double>(hidden0 + hidden1) - 0.0);
    const float output1 = logistic(static_cast<double>(-3.0f * hidden0 + 2.0f * hidden1) - 1.0);
    // The output sums multiply rounded hidden values, so a few units in the last place are allowed
    // here; the hidden sums are exact, and so is their check.
    EXPECT_FLOAT_EQ(outputs[0], output0);
    EXPECT_FLOAT_EQ(outputs[1], output1);
    EXPECT_EQ(network.layers[1][0].output, hidden0);
}

TEST(NeuralNetworkProcess, layerAfterAnEmptyLayerGivesTheLogisticOfMinusItsThreshold)
{
    // The output neurons have no weights, so their sum is 0 and the thresholds 1 and -2 give 0 - 1
    // = -1 and 0 + 2 = 2.
    NeuralNetwork network = makeNetwork({2, 0, 2}, {0.1f, 0.2f, 1.0f, -2.0f});
    std::vector<float> outputs;
    network.process({7.0f, 8.0f}, outputs);
    EXPECT_EQ(outputs, (std::vector<float>{logistic(-1.0), logistic(2.0)}));
}

TEST(NeuralNetworkProcess, inputThresholdsDoNotChangeTheOutputs)
{
    modules::programRandom().seed(41);
    NeuralNetwork network = controller();
    const std::vector<float> inputs = {0.1f, 0.9f, 0.4f, 0.0f};
    std::vector<float> before;
    network.process(inputs, before);

    std::vector<float> data = network.getData();
    // Entry 0 is the threshold of the first input neuron.
    data[0] += 0.5f;
    network.setData(data);
    std::vector<float> after;
    network.process(inputs, after);

    // Proves that the new threshold did arrive; otherwise equal outputs would say nothing.
    EXPECT_EQ(network.getData()[0], data[0]);
    EXPECT_EQ(after, before);
}

TEST(NeuralNetworkGetFittest, returnsTheFirstOfTheHighestAndChangesNothing)
{
    struct Case {
        std::vector<float> fitness;
        std::size_t fittest;
    };
    // On a tie the earlier network wins, as in 3, 7, 7, 1. The all-negative rows would fail a
    // search that takes 0 as its first best.
    const Case cases[] = {
        {{3, 7, 7, 1}, 1}, {{5}, 0}, {{1, 2, 3}, 2}, {{-1, -2}, 0}, {{0, 0, 0}, 0}, {{-5, -1, -1}, 1},
    };
    for (const Case& c : cases) {
        std::vector<NeuralNetwork> population;
        for (std::size_t i = 0; i < c.fitness.size(); ++i) {
            population.push_back(makeTagged(static_cast<float>(i), c.fitness[i]));
        }
        // Compares addresses: the result points into the population itself, so it holds just as
        // long as the vector is not reallocated.
        EXPECT_EQ(NeuralNetwork::getFittest(population), &population[c.fittest]) << testing::PrintToString(c.fitness);
        for (std::size_t i = 0; i < c.fitness.size(); ++i) {
            // Each network is tagged with its index, so any reordering by the search would show.
            EXPECT_EQ(tagOf(population[i]), static_cast<float>(i));
            EXPECT_EQ(population[i].fitness, c.fitness[i]);
        }
    }
}

TEST(NeuralNetworkGetFittest, findsNoneInAnEmptyPopulation)
{
    std::vector<NeuralNetwork> empty;
    EXPECT_EQ(NeuralNetwork::getFittest(empty), nullptr);
}
