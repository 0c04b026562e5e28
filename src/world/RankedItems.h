#pragma once

#include <cassert>
#include <cstddef>
#include <irrlicht.h>

namespace modules {

// The best few items of a search, best first, ranked by a key (a squared
// distance, or 0 to rank by number alone) and, on equal keys, by the lower
// item number. The first is the item the search answers with; the others
// let a later search go on from them when the first is gone. Once full, the
// ranking drops whatever ranks below its last, and a search may stop early
// then, so only a ranking that is not full is known to hold every item that
// passed.
template <size_t Capacity>
class RankedItems {
public:
    static constexpr irr::u32 NONE = ~0u;
    static_assert(Capacity >= 1, "a ranking keeps at least its first item");

    void clear() { count = 0; }

    bool empty() const { return count == 0; }
    bool full() const { return count == Capacity; }
    size_t size() const { return count; }
    irr::u32 index(size_t rank) const { return indices[rank]; }
    irr::f32 key(size_t rank) const { return keys[rank]; }
    irr::u32 first() const { return count > 0 ? indices[0] : NONE; }
    // The key an item must reach to be kept once the ranking is full.
    irr::f32 lastKey() const { return keys[count - 1]; }

    // Keeps the item in its place when it ranks among the best; offering a
    // kept item again changes nothing.
    void offer(irr::f32 itemKey, irr::u32 item)
    {
        size_t place = count;
        while (place > 0 && before(itemKey, item, keys[place - 1], indices[place - 1]))
            --place;
        if (place > 0 && keys[place - 1] == itemKey && indices[place - 1] == item)
            return;
        if (place == Capacity)
            return;
        if (count < Capacity)
            ++count;
        for (size_t moved = count - 1; moved > place; --moved) {
            keys[moved] = keys[moved - 1];
            indices[moved] = indices[moved - 1];
        }
        keys[place] = itemKey;
        indices[place] = item;
        assert(isOrdered());
    }

private:
    static bool before(irr::f32 keyA, irr::u32 itemA, irr::f32 keyB, irr::u32 itemB)
    {
        return keyA < keyB || (keyA == keyB && itemA < itemB);
    }

    bool isOrdered() const
    {
        for (size_t rank = 1; rank < count; ++rank) {
            if (!before(keys[rank - 1], indices[rank - 1], keys[rank], indices[rank]))
                return false;
        }
        return true;
    }

    irr::f32 keys[Capacity];
    irr::u32 indices[Capacity];
    size_t count = 0;
};

} // namespace modules
