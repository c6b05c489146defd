// Divisibility by a power of two for any count, shared by the pyramid
// entries' level test and the builders' own.
#pragma once

#include <cstdint>

namespace nrk {

// size is a multiple of 2^n, for any count n: from n = 32 on only 0 is (a
// count taken modulo 32 would let every size pass there).
inline bool multipleOfPow2(uint32_t size, uint32_t n) { return n > 31 ? size == 0 : (size & ((1u << n) - 1u)) == 0; }

} // namespace nrk
