/*
 * Places the neurons of a network's layers inside a box, and checks the colours, line widths and
 * labels they are drawn with. Layers become columns from the left edge to the right, and each
 * column is centred on the box's middle height. The tests cover layers too large for the box, odd
 * shapes, and weights and activations outside the expected range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "monitor/NetworkLayout.h"
#include "monitor/NetworkStyle.h"

using modules::Box;
using modules::NetworkLayout;
using modules::NetworkStyle;

TEST(NetworkLayout, SpreadsLayersAcrossAndNeuronsAboutTheMiddle)
{
    const NetworkLayout layout = NetworkLayout::arrange({4, 3, 2}, Box{0, 0, 300, 200});
    ASSERT_EQ(layout.layers.size(), 3u);
    const float xs[] = {0, 150, 300};
    // Neurons lie 32 apart about the middle at 100: four take 100 - 48 to 100 + 48, and three take
    // 68, 100 and 132.
    const std::vector<std::vector<float>> ys = {{52, 84, 116, 148}, {68, 100, 132}, {84, 116}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "layer " << i);
        ASSERT_EQ(layout.layers[i].neurons.size(), ys[i].size());
        EXPECT_EQ(layout.layers[i].neuronCount, static_cast<int>(ys[i].size()));
        for (size_t k = 0; k < ys[i].size(); ++k) {
            EXPECT_FLOAT_EQ(layout.layers[i].neurons[k].x, xs[i]);
            EXPECT_FLOAT_EQ(layout.layers[i].neurons[k].y, ys[i][k]);
        }
    }
    EXPECT_FLOAT_EQ(layout.radius, NetworkLayout::LARGEST_RADIUS);
}

TEST(NetworkLayout, ALayerTooLargeShowsItsFirstNeuronsAtTheSmallestPitch)
{
    const NetworkLayout layout = NetworkLayout::arrange({4, 1000, 2}, Box{10, 20, 210, 140});
    const NetworkLayout::Layer& hidden = layout.layers[1];
    EXPECT_EQ(hidden.neuronCount, 1000);
    // The height of 120 holds 20 neurons at a pitch of 6. The first lies half a pitch below the
    // top, at 23, and the last at 23 + 19 * 6 = 137. neuronCount still tells the full size, so it
    // may differ from the number of points.
    ASSERT_EQ(hidden.neurons.size(), 20u);
    EXPECT_FLOAT_EQ(hidden.neurons[0].y, 23);
    EXPECT_FLOAT_EQ(hidden.neurons[19].y, 137);
    EXPECT_FLOAT_EQ(layout.radius, NetworkLayout::SMALLEST_PITCH * 0.35f);
    EXPECT_EQ(layout.layers[0].neurons.size(), 4u);
}

TEST(NetworkLayout, NeedsRoomForTheLargestLayerAtTheLargestPitch)
{
    // The largest layer decides: 4 * 32 = 128. No layers at all count as one neuron.
    EXPECT_EQ(NetworkLayout::heightFor({4, 4, 2}), 128);
    EXPECT_EQ(NetworkLayout::heightFor({4, 1000, 2}), 32000);
    EXPECT_EQ(NetworkLayout::heightFor({}), 32);
}

TEST(NetworkLayout, OddShapesNeitherFailNorLeaveTheArea)
{
    const NetworkLayout single = NetworkLayout::arrange({3}, Box{0, 0, 100, 100});
    // A single layer has no left and right to spread between, so it stands in the middle.
    EXPECT_FLOAT_EQ(single.layers[0].neurons[0].x, 50);

    const NetworkLayout empty = NetworkLayout::arrange({4, 0, -3, 2}, Box{0, 0, 90, 60});
    ASSERT_EQ(empty.layers.size(), 4u);
    EXPECT_TRUE(empty.layers[1].neurons.empty());
    // A negative size counts as 0, and the layer keeps its place in the list.
    EXPECT_EQ(empty.layers[2].neuronCount, 0);

    const NetworkLayout flat = NetworkLayout::arrange({4, 2}, Box{0, 50, 100, 50});
    // Even an area without height shows one neuron of each layer.
    ASSERT_EQ(flat.layers[0].neurons.size(), 1u);
    EXPECT_FLOAT_EQ(flat.layers[0].neurons[0].y, 50);

    EXPECT_TRUE(NetworkLayout::arrange({}, Box{0, 0, 10, 10}).layers.empty());
}

namespace {

struct ConnectionCase {
    float weight, largest;
    // Alpha, red, green and blue, from the highest byte down.
    std::uint32_t colour;
    float thickness;
};

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The weight's share of the largest, limited to 1, moves alpha from 0x5A to 0xFF and thickness
// from 1 to 4. A weight of 1 out of 2 gives 90 + 165 / 2, rounded to 173 or 0xAD, and 1 + 3 / 2 =
// 2.5. A largest weight of 0 and a weight that is not a number both count as share 0 in the
// positive colour.
const ConnectionCase CONNECTION_CASES[] = {
    {2.0f, 2.0f, 0xFF1F6FE0, 4},      {-2.0f, 2.0f, 0xFFE0442A, 4},        {1.0f, 2.0f, 0xAD1F6FE0, 2.5f},
    {-0.5f, 2.0f, 0x83E0442A, 1.75f}, {0.0f, 2.0f, 0x5A1F6FE0, 1},         {-9.0f, 2.0f, 0xFFE0442A, 4},
    {-0.0f, 0.0f, 0x5A1F6FE0, 1},     {NOT_A_NUMBER, 1.0f, 0x5A1F6FE0, 1},
};

} // namespace

TEST(NetworkStyle, ColoursConnectionsBySignAndWeighsThemBySize)
{
    for (const ConnectionCase& c : CONNECTION_CASES) {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << " of " << c.largest);
        EXPECT_EQ(NetworkStyle::connectionColour(c.weight, c.largest), c.colour);
        EXPECT_FLOAT_EQ(NetworkStyle::connectionThickness(c.weight, c.largest), c.thickness);
    }
}

TEST(NetworkStyle, FillsNeuronsFromDarkAtZeroToBrightAtOne)
{
    EXPECT_EQ(NetworkStyle::neuronFill(0), NetworkStyle::QUIET_FILL);
    EXPECT_EQ(NetworkStyle::neuronFill(1), NetworkStyle::BUSY_FILL);
    // Halfway between the two fills; values outside 0 to 1 are held at the nearer end, and one
    // that is not a number counts as 0.
    EXPECT_EQ(NetworkStyle::neuronFill(0.5f), 0xFF908546u);
    EXPECT_EQ(NetworkStyle::neuronFill(-3), NetworkStyle::QUIET_FILL);
    EXPECT_EQ(NetworkStyle::neuronFill(7), NetworkStyle::BUSY_FILL);
    EXPECT_EQ(NetworkStyle::neuronFill(NOT_A_NUMBER), NetworkStyle::QUIET_FILL);
}

TEST(NetworkLayout, NamesTheLabelsOnlyWhileTheColumnsStayApart)
{
    using Labels = NetworkLayout::Labels;
    const struct {
        // Names are used when namedRoom plus leastGap for each gap fits the width: 160 + 2 * 56 =
        // 272 fits exactly, and 271 falls back to readings. A single layer is counted as having
        // one gap, hence 160 + 56 = 216.
        int width, layerCount, namedRoom, leastGap;
        Labels expected;
    } cases[] = {
        // Three layers: two gaps between the columns.
        {400, 3, 160, 56, Labels::NAMED},
        {272, 3, 160, 56, Labels::NAMED},
        {271, 3, 160, 56, Labels::READINGS},
        // The panel at 800x600: the names leave 27 pixels between columns.
        {226, 3, 172, 56, Labels::READINGS},
        {228, 2, 172, 56, Labels::NAMED},
        // More layers, more gaps.
        {400, 5, 160, 56, Labels::NAMED},
        {400, 6, 160, 56, Labels::READINGS},
        // One layer has no gap; the names need the room they take.
        {160, 1, 160, 56, Labels::READINGS},
        {216, 1, 160, 56, Labels::NAMED},
        {100, 3, 160, 56, Labels::READINGS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.layerCount << " layers");
        EXPECT_EQ(NetworkLayout::labelsFor(c.width, c.layerCount, c.namedRoom, c.leastGap), c.expected);
    }
}
