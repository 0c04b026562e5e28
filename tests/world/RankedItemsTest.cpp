/*
 * Checks a ranking of fixed capacity that keeps the items with the smallest keys. One test feeds
 * lists of offers through a helper that reads the kept items back in rank order, at capacities 3
 * and 1; the other follows a single ranking from empty to full and back through clear.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "world/RankedItems.h"

using modules::RankedItems;

namespace {

struct Offer {
    float key;
    irr::u32 item;
};

// The expected list is written for a capacity of 3, so a case with more distinct items also shows
// which one is left out.
struct RankingCase {
    const char* name;
    std::vector<Offer> offers;
    // The kept items, best first.
    std::vector<irr::u32> kept;
};

// Capacity is a template argument so that the same offers can be replayed at another size; each
// call starts from an empty ranking.
template <size_t Capacity>
std::vector<irr::u32> rank(const std::vector<Offer>& offers)
{
    RankedItems<Capacity> ranked;
    for (const Offer& offer : offers)
        ranked.offer(offer.key, offer.item);
    std::vector<irr::u32> kept;
    for (size_t rank = 0; rank < ranked.size(); ++rank)
        kept.push_back(ranked.index(rank));
    return kept;
}

} // namespace

// Ranked by key, then by the lower item number, whatever the order offered;
// a full ranking keeps only its best, and an item offered twice counts once.
TEST(RankedItems, KeepsTheBestByKeyThenByLowerNumber)
{
    // In the lower-number tie, items 1, 2 and 8 fill the ranking; item 5 then matches the last
    // key, 0.3, and replaces 8 because 5 is lower.
    const std::vector<RankingCase> cases = {
        {"nothing offered", {}, {}},
        {"keys in any order", {{0.5f, 1}, {0.1f, 2}, {0.3f, 3}}, {2, 3, 1}},
        {"equal keys: lower number first", {{0.2f, 9}, {0.2f, 4}, {0.2f, 7}}, {4, 7, 9}},
        {"full: a worse item is dropped", {{0.1f, 1}, {0.2f, 2}, {0.3f, 3}, {0.4f, 4}}, {1, 2, 3}},
        {"full: a better item pushes out the last", {{0.2f, 2}, {0.3f, 3}, {0.4f, 4}, {0.1f, 1}}, {1, 2, 3}},
        {"full: a tie with the last and a lower number gets in",
         {{0.1f, 1}, {0.2f, 2}, {0.3f, 8}, {0.3f, 5}},
         {1, 2, 5}},
        {"full: a tie with the last and a higher number stays out",
         {{0.1f, 1}, {0.2f, 2}, {0.3f, 5}, {0.3f, 8}},
         {1, 2, 5}},
        {"the same item twice", {{0.2f, 6}, {0.2f, 6}, {0.1f, 3}}, {3, 6}},
        {"keys of 0: by number alone", {{0, 12}, {0, 3}, {0, 40}, {0, 7}}, {3, 7, 12}},
    };
    for (const RankingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rank<3>(c.offers), c.kept);
        // One kept is the best alone.
        const std::vector<irr::u32> best = rank<1>(c.offers);
        // The empty case is split off because front() on an empty vector is undefined.
        EXPECT_EQ(best, c.kept.empty() ? std::vector<irr::u32>() : std::vector<irr::u32>{c.kept.front()});
    }
}

TEST(RankedItems, SaysWhenFullAndWhatTheLastKeyIs)
{
    RankedItems<2> ranked;
    EXPECT_TRUE(ranked.empty());
    EXPECT_EQ(ranked.first(), RankedItems<2>::NONE);
    ranked.offer(0.4f, 1);
    EXPECT_FALSE(ranked.full());
    ranked.offer(0.2f, 2);
    EXPECT_TRUE(ranked.full());
    EXPECT_EQ(ranked.first(), 2u);
    // The last key belongs to the worst item kept, here item 1 at 0.4, though it was offered
    // first.
    EXPECT_FLOAT_EQ(ranked.lastKey(), 0.4f);
    ranked.clear();
    EXPECT_TRUE(ranked.empty());
}
