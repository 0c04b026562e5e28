#pragma once

#include <algorithm>
#include <cstddef>
#include <irrlicht.h>
#include <vector>

namespace modules {

// Files `count` things by cell in one array, by counting: how many each cell
// has, where each cell starts, then each thing into its cell's next slot,
// in their order. cellOf(k) is thing k's cell, below starts.size() - 1;
// file(k, slot) puts thing k in its slot. Afterwards a cell's things lie
// from its start to the next cell's, and the cells of a row, numbered one
// after another, lie one after another too.
template <typename CellOf, typename File>
void fileByCell(std::vector<irr::u32>& starts, size_t count, CellOf&& cellOf, File&& file)
{
    std::fill(starts.begin(), starts.end(), 0);
    for (size_t k = 0; k < count; ++k)
        ++starts[cellOf(k) + 1];
    for (size_t cell = 1; cell < starts.size(); ++cell)
        starts[cell] += starts[cell - 1];
    // Each slot taken moves its cell's start on, to the next cell's start
    // once the cell is full; so the starts are moved back by one cell.
    for (size_t k = 0; k < count; ++k)
        file(k, starts[cellOf(k)]++);
    for (size_t cell = starts.size() - 1; cell > 0; --cell)
        starts[cell] = starts[cell - 1];
    starts[0] = 0;
}

} // namespace modules
