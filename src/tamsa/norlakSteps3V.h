// The walk of a row by steps of 16 outputs of a 3-wide window whose
// columns are formed once per block of 16 (a column extremum, a sorted
// column): each step takes its left and centre columns from its own block
// and the two after it by lane extraction, so no column is formed twice.
#pragma once

#include <algorithm>
#include <cstddef>

namespace nrk::neon {

// Outputs x0 .. x1-1 (x1 - x0 >= 16; columns x0-1 .. x1 readable).
// block(c): the columns c .. c+15; emit(x, cur, next): outputs x .. x+15
// from cur = block(x-1) and the first two lanes of next (columns x+15 and
// x+16); lastTwo(b): b with its last two lanes moved first. Whole steps
// carry their block on while the next one ends by column x1; the rest take
// the two columns from the last lanes of block(p+1), the final step ending
// at x1 (it rewrites a few outputs with the same values).
template <class Block, class LastTwo, class Emit>
inline void stepsOf16(size_t x0, size_t x1, Block block, LastTwo lastTwo, Emit emit)
{
    size_t x = x0;
    auto cur = block(x - 1);
    for (; x + 30 <= x1; x += 16) {
        const auto next = block(x + 15);
        emit(x, cur, next);
        cur = next;
    }
    for (; x < x1; x += 16) {
        const size_t p = std::min(x, x1 - 16);
        emit(p, block(p - 1), lastTwo(block(p + 1)));
    }
}

} // namespace nrk::neon
