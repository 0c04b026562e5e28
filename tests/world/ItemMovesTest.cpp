#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "world/ItemMoves.h"

using irr::u32;
using irr::core::line3df;
using irr::core::vector3df;
using modules::ItemMoves;

namespace {

const irr::core::rectf ARENA(-4.5f, -4.5f, 4.5f, 4.5f);

double distanceToSegmentXZ(double x, double z, const line3df& segment)
{
    const double sx = segment.start.X, sz = segment.start.Z;
    const double rx = segment.end.X - sx, rz = segment.end.Z - sz;
    const double lengthSQ = rx * rx + rz * rz;
    double along = lengthSQ > 0 ? ((x - sx) * rx + (z - sz) * rz) / lengthSQ : 0.0;
    along = std::min(std::max(along, 0.0), 1.0);
    return std::hypot(x - (sx + along * rx), z - (sz + along * rz));
}

struct Arrival {
    u32 item;
    vector3df place;
};

// Moves `count` items to random places, some of them twice, some of them
// outside the arena.
std::vector<Arrival> moveItems(ItemMoves& moves, size_t count, std::mt19937& random)
{
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    std::uniform_int_distribution<u32> item(0, 999);
    std::vector<Arrival> arrivals;
    for (size_t k = 0; k < count; ++k) {
        const Arrival arrival{item(random), vector3df(coordinate(random), 0.05f, coordinate(random))};
        moves.record(arrival.item, arrival.place);
        arrivals.push_back(arrival);
    }
    return arrivals;
}

} // namespace

// Every place an item went to within reach of a point or a segment is
// visited, with its item, whether there are few places (looked through one
// by one) or many (looked up in the grid); the segment's visit may end early
// only where its caller lets it.
TEST(ItemMoves, VisitsEveryArrivalWithinReach)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-4.5f, 4.5f);
    std::uniform_real_distribution<float> length(-2.0f, 2.0f);
    for (size_t count : {size_t(5), size_t(40), size_t(400), size_t(3000)}) {
        SCOPED_TRACE(count);
        ItemMoves moves;
        moves.prepare(ARENA, 0.125f, count, 1000);
        moves.clear();
        const std::vector<Arrival> arrivals = moveItems(moves, count, random);
        EXPECT_EQ(moves.size(), count);
        for (int query = 0; query < 200; ++query) {
            const vector3df start(coordinate(random), 0, coordinate(random));
            const line3df segment(start, start + vector3df(length(random), 0, length(random)));
            const double reach = query % 2 ? 0.1 : 0.2;
            std::set<std::pair<u32, float>> nearPoint, alongSegment;
            moves.visitArrivalsNear(start, reach, [&](u32 item, float x, float) { nearPoint.insert({item, x}); });
            moves.visitArrivalsNearSegment(
                segment, reach, [&](u32 item, float x, float) { alongSegment.insert({item, x}); },
                [](double) { return true; });
            for (const Arrival& arrival : arrivals) {
                const double x = arrival.place.X, z = arrival.place.Z;
                if (std::hypot(x - start.X, z - start.Z) <= reach)
                    EXPECT_EQ(nearPoint.count({arrival.item, arrival.place.X}), 1u) << "near the point: " << arrival.item;
                if (distanceToSegmentXZ(x, z, segment) <= reach)
                    EXPECT_EQ(alongSegment.count({arrival.item, arrival.place.X}), 1u) << "along: " << arrival.item;
            }
        }
    }
}

TEST(ItemMoves, KnowsWhichItemsMovedUntilCleared)
{
    ItemMoves moves;
    moves.prepare(ARENA, 0.125f, 4, 10);
    moves.clear();
    EXPECT_TRUE(moves.empty());
    moves.record(3, vector3df(1, 0, 1));
    moves.record(7, vector3df(-1, 0, 2));
    EXPECT_TRUE(moves.moved(3));
    EXPECT_TRUE(moves.moved(7));
    EXPECT_FALSE(moves.moved(4));
    EXPECT_FALSE(moves.moved(10)) << "an item beyond those prepared for never moved";
    moves.clear();
    EXPECT_FALSE(moves.moved(3));
    EXPECT_TRUE(moves.empty());
    int visited = 0;
    moves.visitArrivalsNear(vector3df(1, 0, 1), 0.5, [&](u32, float, float) { ++visited; });
    EXPECT_EQ(visited, 0) << "a cleared step has no arrivals";
}
