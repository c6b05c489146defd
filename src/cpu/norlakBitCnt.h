// Bit counts and Hamming distances: the per-byte count table shared by the
// portable and NEON members, and the table-driven loops that the portable
// members are made of and that the NEON members finish their last bytes
// with. Counts are uint32 and wrap modulo 2^32 on both, so that they agree
// for any length.
#pragma once

#include <cstddef>
#include <cstdint>

// Number of set bits of every byte value; read-only.
extern const uint8_t precomputed[256];

namespace nrk::bitcount {

inline uint32_t countBytes(const uint8_t* p, size_t from, size_t to)
{
    uint32_t sum = 0;
    for (size_t i = from; i < to; ++i) sum += precomputed[p[i]];
    return sum;
}

inline uint32_t differingBits(const uint8_t* a, const uint8_t* b, size_t from, size_t to)
{
    uint32_t sum = 0;
    for (size_t i = from; i < to; ++i) sum += precomputed[a[i] ^ b[i]];
    return sum;
}

} // namespace nrk::bitcount

// Parameters of the four-vector members and the arguments that pass them on.
#define NRK_COUNT4_PARAMS const uint8_t *A, const uint8_t *B, const uint8_t *C, const uint8_t *D, uint32_t *count
#define NRK_COUNT4_ARGS A, B, C, D, count
#define NRK_HAMMING4_PARAMS \
    const uint8_t *A, const uint8_t *B, const uint8_t *C, const uint8_t *D, const uint8_t *E, uint32_t *HamminDistances
#define NRK_HAMMING4_ARGS A, B, C, D, E, HamminDistances
