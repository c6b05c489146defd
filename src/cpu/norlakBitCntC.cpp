// Portable bit counts and Hamming distances: one table look-up per byte
// (words of nrkBitCountu32C are counted byte by byte, so the result does
// not depend on byte order).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBitCnt.h"

using namespace nrk::bitcount;

// Each level fixes two more index bits, whose values 00, 01, 10 and 11 add 0, 1, 1 and 2 to the
// count so far. Index 0xB4 (10 11 01 00) goes through NRK_B6(1), NRK_B4(1 + 2) and NRK_B2(3 + 1)
// to the entry 4.
#define NRK_B2(n) n, n + 1, n + 1, n + 2
#define NRK_B4(n) NRK_B2(n), NRK_B2(n + 1), NRK_B2(n + 1), NRK_B2(n + 2)
#define NRK_B6(n) NRK_B4(n), NRK_B4(n + 1), NRK_B4(n + 1), NRK_B4(n + 2)
alignas(64) const uint8_t precomputed[256] = {NRK_B6(0), NRK_B6(1), NRK_B6(1), NRK_B6(2)};
#undef NRK_B6
#undef NRK_B4
#undef NRK_B2

namespace {

template <size_t N>
void count4(const uint8_t* a, const uint8_t* b, const uint8_t* c, const uint8_t* d, uint32_t* count)
{
    // Each count is stored before the next vector is read, so count must not overlap b, c or d.
    count[0] = countBytes(a, 0, N);
    count[1] = countBytes(b, 0, N);
    count[2] = countBytes(c, 0, N);
    count[3] = countBytes(d, 0, N);
}

// A against B, C, D and E: the four exclusive ORs, then their bit counts.
template <size_t N>
void hamming4(const uint8_t* A, const uint8_t* B, const uint8_t* C, const uint8_t* D, const uint8_t* E,
              uint32_t* distances)
{
    // The differences go to a local buffer, so all five inputs have been read before the first
    // distance is written.
    uint8_t x[4][N];
    const uint8_t* others[4] = {B, C, D, E};
    for (int k = 0; k < 4; ++k)
        for (size_t i = 0; i < N; ++i) x[k][i] = A[i] ^ others[k][i];
    // distances[0] belongs to B and distances[3] to E, the order of others.
    count4<N>(x[0], x[1], x[2], x[3], distances);
}

} // namespace

uint32_t nrkBitCountu8C(const uint8_t* src, uint32_t len) { return countBytes(src, 0, len); }
uint32_t nrkBitCount32x1u8C(const uint8_t* src) { return countBytes(src, 0, 32); }
uint32_t nrkBitCount64x1u8C(const uint8_t* src) { return countBytes(src, 0, 64); }

void nrkBitCount32x4u8C(NRK_COUNT4_PARAMS) { count4<32>(NRK_COUNT4_ARGS); }
void nrkBitCount64x4u8C(NRK_COUNT4_PARAMS) { count4<64>(NRK_COUNT4_ARGS); }

uint32_t nrkBitCountu32C(const uint32_t* src, uint32_t len)
{
    // Widened before the multiplication: in 32 bits a len of 0x40000000 would give 0 bytes.
    return countBytes(reinterpret_cast<const uint8_t*>(src), 0, size_t(len) * 4);
}

uint32_t nrkHammingDistanceu8C(const uint8_t* a, const uint8_t* b, uint32_t len) { return differingBits(a, b, 0, len); }
uint32_t nrkHammingDistance32x1u8C(const uint8_t* a, const uint8_t* b) { return differingBits(a, b, 0, 32); }
// Same loop as the member without a4: single-byte reads need no alignment.
uint32_t nrkHammingDistance32x1u8a4C(const uint8_t* a, const uint8_t* b) { return differingBits(a, b, 0, 32); }
uint32_t nrkHammingDistance64x1u8C(const uint8_t* a, const uint8_t* b) { return differingBits(a, b, 0, 64); }
uint32_t nrkHammingDistance64x1u8a4C(const uint8_t* a, const uint8_t* b) { return differingBits(a, b, 0, 64); }

void nrkHammingDistance32x4u8a4C(NRK_HAMMING4_PARAMS) { hamming4<32>(NRK_HAMMING4_ARGS); }
void nrkHammingDistance64x4u8C(NRK_HAMMING4_PARAMS) { hamming4<64>(NRK_HAMMING4_ARGS); }
void nrkHammingDistance64x4u8a4C(NRK_HAMMING4_PARAMS) { hamming4<64>(NRK_HAMMING4_ARGS); }
