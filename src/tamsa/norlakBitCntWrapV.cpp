// NEON bit counts and Hamming distances with the per-byte population count.
//
// Strings: blocks of 256 bytes are counted into 8-bit lanes (16 vectors of
// at most 8 per lane add up to at most 128, so no lane overflows) and
// widened once a block into two 64-bit lanes; the remaining 8-byte chunks
// (at most 31, at most 248 per lane) go into 8-bit lanes; the last len mod 8
// bytes through the shared table. The 64-bit block total is folded into the
// uint32 result modulo 2^32, like the portable sum. Words of
// nrkBitCountu32V are counted as their 4 x len bytes.
//
// Fixed sizes: one count per 16-byte part; the four-vector forms keep the
// four per-byte count vectors side by side and reduce them together with
// pairwise additions into one vector of four totals.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBitCnt.h"
#include "tamsa/norlakV.h"

using namespace nrk::bitcount;

namespace {

struct Bytes {
    const uint8_t* p;
    uint8x16_t q(size_t i) const { return vld1q_u8(p + i); }
    uint8x8_t d(size_t i) const { return vld1_u8(p + i); }
    uint32_t tail(size_t from, size_t to) const { return countBytes(p, from, to); }
};

struct Differences {
    const uint8_t* a;
    const uint8_t* b;
    uint8x16_t q(size_t i) const { return veorq_u8(vld1q_u8(a + i), vld1q_u8(b + i)); }
    uint8x8_t d(size_t i) const { return veor_u8(vld1_u8(a + i), vld1_u8(b + i)); }
    uint32_t tail(size_t from, size_t to) const { return differingBits(a, b, from, to); }
};

template <class Src>
uint32_t population(const Src& s, size_t len)
{
    size_t i = 0;
    uint64x2_t blocks = vdupq_n_u64(0);
    for (size_t n = len / 256; n > 0; --n) {
        uint8x16_t c0 = vdupq_n_u8(0), c1 = c0, c2 = c0, c3 = c0;
        for (size_t end = i + 256; i < end; i += 64) {
            c0 = vaddq_u8(c0, vcntq_u8(s.q(i)));
            c1 = vaddq_u8(c1, vcntq_u8(s.q(i + 16)));
            c2 = vaddq_u8(c2, vcntq_u8(s.q(i + 32)));
            c3 = vaddq_u8(c3, vcntq_u8(s.q(i + 48)));
        }
        const uint8x16_t c = vaddq_u8(vaddq_u8(c0, c1), vaddq_u8(c2, c3));
        blocks = vpadalq_u32(blocks, vpaddlq_u16(vpaddlq_u8(c)));
    }
    uint8x8_t chunks = vdup_n_u8(0);
    for (size_t n = (len / 8) % 32; n > 0; --n, i += 8) chunks = vadd_u8(chunks, vcnt_u8(s.d(i)));
    const uint64_t blockTotal = vgetq_lane_u64(blocks, 0) + vgetq_lane_u64(blocks, 1);
    return static_cast<uint32_t>(blockTotal) + uint32_t(vaddlv_u8(chunks)) + s.tail(i, len);
}

// Per-byte counts of an N-byte vector (N = 32 or 64): at most 8 x N / 16.
template <size_t N>
uint8x16_t byteCounts(const uint8x16_t (&v)[N / 16])
{
    uint8x16_t c = vcntq_u8(v[0]);
    for (size_t k = 1; k < N / 16; ++k) c = vaddq_u8(c, vcntq_u8(v[k]));
    return c;
}

template <size_t N>
void loadVector(const uint8_t* p, uint8x16_t (&v)[N / 16])
{
    for (size_t k = 0; k < N / 16; ++k) v[k] = vld1q_u8(p + 16 * k);
}

template <size_t N>
uint32_t count1(const uint8_t* p)
{
    uint8x16_t v[N / 16];
    loadVector<N>(p, v);
    return vaddlvq_u8(byteCounts<N>(v));
}

template <size_t N>
uint32_t hamming1(const uint8_t* a, const uint8_t* b)
{
    uint8x16_t v[N / 16];
    for (size_t k = 0; k < N / 16; ++k) v[k] = veorq_u8(vld1q_u8(a + 16 * k), vld1q_u8(b + 16 * k));
    return vaddlvq_u8(byteCounts<N>(v));
}

// Four count vectors (at most 32 per lane) to their four totals: two
// pairwise byte additions (at most 128 per lane), then two widening ones.
void storeTotals4(uint8x16_t a, uint8x16_t b, uint8x16_t c, uint8x16_t d, uint32_t* out)
{
    const uint8x16_t quarters = vpaddq_u8(vpaddq_u8(a, b), vpaddq_u8(c, d));
    vst1q_u32(out, vpaddlq_u16(vpaddlq_u8(quarters)));
}

template <size_t N>
void count4(const uint8_t* A, const uint8_t* B, const uint8_t* C, const uint8_t* D, uint32_t* count)
{
    uint8x16_t va[N / 16], vb[N / 16], vc[N / 16], vd[N / 16];
    loadVector<N>(A, va);
    loadVector<N>(B, vb);
    loadVector<N>(C, vc);
    loadVector<N>(D, vd);
    storeTotals4(byteCounts<N>(va), byteCounts<N>(vb), byteCounts<N>(vc), byteCounts<N>(vd), count);
}

template <size_t N>
void hamming4(const uint8_t* A, const uint8_t* B, const uint8_t* C, const uint8_t* D, const uint8_t* E,
              uint32_t* distances)
{
    uint8x16_t a[N / 16], x[4][N / 16];
    loadVector<N>(A, a);
    const uint8_t* others[4] = {B, C, D, E};
    for (int j = 0; j < 4; ++j)
        for (size_t k = 0; k < N / 16; ++k) x[j][k] = veorq_u8(a[k], vld1q_u8(others[j] + 16 * k));
    storeTotals4(byteCounts<N>(x[0]), byteCounts<N>(x[1]), byteCounts<N>(x[2]), byteCounts<N>(x[3]), distances);
}

} // namespace

uint32_t nrkBitCountu8V(const uint8_t* src, uint32_t srcLength) { return population(Bytes{src}, srcLength); }
uint32_t nrkBitCount32x1u8V(const uint8_t* src) { return count1<32>(src); }
uint32_t nrkBitCount64x1u8V(const uint8_t* src) { return count1<64>(src); }

void nrkBitCount32x4u8V(NRK_COUNT4_PARAMS) { count4<32>(NRK_COUNT4_ARGS); }
void nrkBitCount64x4u8V(NRK_COUNT4_PARAMS) { count4<64>(NRK_COUNT4_ARGS); }

uint32_t nrkBitCountu32V(const uint32_t* src, uint32_t srcLength)
{
    return population(Bytes{reinterpret_cast<const uint8_t*>(src)}, size_t(srcLength) * 4);
}

uint32_t nrkHammingDistanceu8V(const uint8_t* a, const uint8_t* b, uint32_t len)
{
    return population(Differences{a, b}, len);
}

// Loads have no alignment requirement, so the aligned and unaligned rows
// share these members.
uint32_t nrkHammingDistance32x1u8a4V(const uint8_t* a, const uint8_t* b) { return hamming1<32>(a, b); }
uint32_t nrkHammingDistance64x1u8V(const uint8_t* a, const uint8_t* b) { return hamming1<64>(a, b); }

void nrkHammingDistance32x4u8a4V(NRK_HAMMING4_PARAMS) { hamming4<32>(NRK_HAMMING4_ARGS); }
void nrkHammingDistance64x4u8V(NRK_HAMMING4_PARAMS) { hamming4<64>(NRK_HAMMING4_ARGS); }
