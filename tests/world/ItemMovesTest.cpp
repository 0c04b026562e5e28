/*
 * Tests ItemMoves, a log of which car moved which item where, which answers where items stood as
 * of a chosen car. The first test records random moves, rebuilds the same state in a plain map
 * with placesAfter, and holds point and segment searches to it. The second follows a short fixed
 * log until it is cleared. Both prepare and clear the log before recording, and record moves in
 * rising car order; seal, where used, comes after the last record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "world/ItemMoves.h"

using irr::u32;
using irr::core::line3df;
using irr::core::vector3df;
using modules::ItemMoves;

namespace {

const irr::core::rectf ARENA(-4.5f, -4.5f, 4.5f, 4.5f);

// Projects the point onto the segment and clamps the result to its ends, ignoring height. For a
// segment from (0, 0) to (2, 0) and the point (3, 1), along is 6 / 4 = 1.5, clamped to 1, so the
// distance is taken to (2, 0) and comes to about 1.41.
double distanceToSegmentXZ(double x, double z, const line3df& segment)
{
    const double sx = segment.start.X, sz = segment.start.Z;
    const double rx = segment.end.X - sx, rz = segment.end.Z - sz;
    const double lengthSQ = rx * rx + rz * rz;
    // A segment of no length would divide by zero; 0 measures from its start instead.
    double along = lengthSQ > 0 ? ((x - sx) * rx + (z - sz) * rz) / lengthSQ : 0.0;
    along = std::min(std::max(along, 0.0), 1.0);
    return std::hypot(x - (sx + along * rx), z - (sz + along * rz));
}

// The item stands at place from this car on, until a later Arrival names the same item.
struct Arrival {
    u32 item;
    vector3df place;
    u32 car;
};

// Cars move `count` items to random places, some of them twice, some of them
// outside the arena; a few cars collect nothing.
std::vector<Arrival> moveItems(ItemMoves& moves, size_t count, std::mt19937& random)
{
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    std::uniform_int_distribution<u32> item(0, 999);
    std::uniform_int_distribution<u32> skip(0, 3);
    std::vector<Arrival> arrivals;
    u32 car = 0;
    for (size_t k = 0; k < count; ++k) {
        // One draw in four, on average, skips a number, leaving a car without a move. The first
        // car is 1 or 2, so a query as of car 0 expects nothing.
        car += skip(random) == 0 ? 2 : 1;
        const Arrival arrival{item(random), vector3df(coordinate(random), 0.05f, coordinate(random)), car};
        moves.record(arrival.item, arrival.place, arrival.car);
        arrivals.push_back(arrival);
    }
    return arrivals;
}

// Where each item moved by the cars up to `car` then stood.
std::map<u32, vector3df> placesAfter(const std::vector<Arrival>& arrivals, u32 car)
{
    std::map<u32, vector3df> places;
    // Arrivals are in car order, so a later move of the same item overwrites the earlier one, and
    // the last one up to car remains.
    for (const Arrival& arrival : arrivals) {
        if (arrival.car <= car)
            places[arrival.item] = arrival.place;
    }
    return places;
}

} // namespace

// As of a car, every moved item is visited where it stood after the moves of
// the cars up to that car, when that place lies within reach of a point or a
// segment, and no item is visited anywhere else; whether there are few
// places (looked through one by one) or many (looked up in the grid), and
// before and after the places are sealed. The segment's visit may end early
// only where its caller lets it.
TEST(ItemMoves, VisitsWhereTheMovedItemsStoodAfterACar)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-4.5f, 4.5f);
    std::uniform_real_distribution<float> length(-2.0f, 2.0f);
    const struct {
        size_t count;
        bool sealed;
    } cases[] = {{5, false},   {5, true},   {40, false},   {40, true},
                 {400, false}, {400, true}, {3000, false}, {3000, true}};
    for (const auto& [count, sealed] : cases) {
        SCOPED_TRACE(count);
        SCOPED_TRACE(sealed ? "sealed" : "as recorded");
        ItemMoves moves;
        moves.prepare(ARENA, 0.125f, count, 1000);
        moves.clear();
        const std::vector<Arrival> arrivals = moveItems(moves, count, random);
        EXPECT_EQ(moves.size(), count);
        if (sealed)
            moves.seal();
        // Reaches one past the last car, so queries can fall before, between and after the moves.
        // back() needs at least one arrival; the smallest case has 5.
        std::uniform_int_distribution<u32> someCar(0, arrivals.back().car + 1);
        for (int query = 0; query < 200; ++query) {
            const u32 car = query % 10 == 0 ? ItemMoves::ANY_CAR : someCar(random);
            SCOPED_TRACE(car);
            const std::map<u32, vector3df> expected = placesAfter(arrivals, car);
            const vector3df start(coordinate(random), 0, coordinate(random));
            const line3df segment(start, start + vector3df(length(random), 0, length(random)));
            const double reach = query % 2 ? 0.1 : 0.2;
            std::map<u32, vector3df> nearPoint, alongSegment;
            // The ASSERT leaves only this lambda, and does so before at() could throw for an
            // unexpected item.
            auto visitedOnce = [&](std::map<u32, vector3df>& visited, u32 item, const vector3df& place) {
                EXPECT_TRUE(visited.emplace(item, place).second) << "visited twice: " << item;
                ASSERT_EQ(expected.count(item), 1u) << "not moved by then: " << item;
                EXPECT_EQ(expected.at(item), place) << "not where it stood then: " << item;
            };
            moves.visitArrivalsNear(start, reach, car,
                                    [&](u32 item, const vector3df& place) { visitedOnce(nearPoint, item, place); });
            moves.visitArrivalsNearSegment(
                segment, reach, car, [&](u32 item, const vector3df& place) { visitedOnce(alongSegment, item, place); },
                [](double) { return true; });
            for (const auto& [item, place] : expected) {
                EXPECT_TRUE(moves.moved(item, car));
                EXPECT_EQ(moves.placeAfter(item, car), place);
                const double x = place.X, z = place.Z;
                // Only a missed item fails here. A search may also hand over items beyond reach,
                // as long as visitedOnce finds their place right.
                if (std::hypot(x - start.X, z - start.Z) <= reach) {
                    EXPECT_EQ(nearPoint.count(item), 1u) << "near the point: " << item;
                }
                if (distanceToSegmentXZ(x, z, segment) <= reach) {
                    EXPECT_EQ(alongSegment.count(item), 1u) << "along: " << item;
                }
            }
        }
    }
}

TEST(ItemMoves, KnowsWhichItemsMovedByWhichCarUntilCleared)
{
    ItemMoves moves;
    moves.prepare(ARENA, 0.125f, 4, 10);
    moves.clear();
    EXPECT_TRUE(moves.empty());
    moves.record(3, vector3df(1, 0, 1), 2);
    moves.record(7, vector3df(-1, 0, 2), 5);
    moves.record(3, vector3df(2, 0, -1), 6);
    const struct {
        u32 car;
        bool moved3, moved7;
    } cases[] = {{1, false, false}, {2, true, false}, {5, true, true}, {ItemMoves::ANY_CAR, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        EXPECT_EQ(moves.moved(3, c.car), c.moved3);
        EXPECT_EQ(moves.moved(7, c.car), c.moved7);
        EXPECT_FALSE(moves.moved(4, c.car));
    }
    // Item 3 moved at cars 2 and 6: car 5 still sees the first place, and car 6 already sees its
    // own move.
    EXPECT_EQ(moves.placeAfter(3, 5), vector3df(1, 0, 1));
    EXPECT_EQ(moves.placeAfter(3, 6), vector3df(2, 0, -1));
    EXPECT_FALSE(moves.moved(10)) << "an item beyond those prepared for never moved";
    std::vector<u32> order;
    moves.forEach([&](u32 item, const vector3df&) { order.push_back(item); });
    EXPECT_EQ(order, (std::vector<u32>{3, 7, 3}));
    moves.seal();
    moves.clear();
    EXPECT_FALSE(moves.moved(3));
    EXPECT_FALSE(moves.moved(7, ItemMoves::ANY_CAR));
    EXPECT_TRUE(moves.empty());
    int visited = 0;
    // A move was recorded at this very point before the clear, so an arrival left in the search
    // would be visited.
    moves.visitArrivalsNear(vector3df(1, 0, 1), 0.5, ItemMoves::ANY_CAR, [&](u32, const vector3df&) { ++visited; });
    EXPECT_EQ(visited, 0) << "a cleared step has no arrivals";
}
