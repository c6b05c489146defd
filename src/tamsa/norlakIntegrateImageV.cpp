// NEON integral images and patch integrals.
//
// Bordered forms: four source rows by eight columns a step. The four rows
// are added to the block's running column sums (uint32), and each row's
// integral values are the running horizontal sum of its column sums within
// the block plus the row's carry from the previous block. Every pixel is
// read once; the column sums live in the output's row height-1 (see
// nrk::integral::bordered), so no scratch memory is needed. Columns past the
// last whole block and rows past the last group of four go through the
// scalar walks the C members use, hence the same bits.
#include "cpu/norlakIntegral.h"
#include "tamsa/norlakV.h"

#include <cstring>

using namespace nrk::integral;

namespace {

// Eight 16-bit values per output for one row's eight columns at x.
template <class S>
struct Lanes;

template <>
struct Lanes<Pixels> {
    static void load(const uint8_t* row, size_t x, uint16x8_t* v) { v[0] = vmovl_u8(vld1_u8(row + x)); }
};

// Squares as 16-bit products: 255 * 255 fits.
template <>
struct Lanes<PixelsAndSquares> {
    static void load(const uint8_t* row, size_t x, uint16x8_t* v)
    {
        const uint8x8_t p = vld1_u8(row + x);
        v[0] = vmovl_u8(p);
        v[1] = vmull_u8(p, p);
    }
};

template <>
struct Lanes<Pairs> {
    static void load(const uint8_t* row, size_t x, uint16x8_t* v)
    {
        const uint8x8x2_t p = vld2_u8(row + 2 * x);
        v[0] = vmovl_u8(p.val[0]);
        v[1] = vmovl_u8(p.val[1]);
    }
};

// Running sum across the eight uint32 lanes of (lo, hi), wrapping.
inline void prefix8(uint32x4_t& lo, uint32x4_t& hi)
{
    const uint32x4_t z = vdupq_n_u32(0);
    lo = vaddq_u32(lo, vextq_u32(z, lo, 3));
    lo = vaddq_u32(lo, vextq_u32(z, lo, 2));
    hi = vaddq_u32(hi, vextq_u32(z, hi, 3));
    hi = vaddq_u32(hi, vextq_u32(z, hi, 2));
    hi = vaddq_u32(hi, vdupq_laneq_u32(lo, 3));
}

// One row's eight integral values from its column sums and carry; the carry
// becomes the row's last value.
inline void integralRow(uint32x4_t lo, uint32x4_t hi, uint32x4_t& carry, uint32_t* out)
{
    prefix8(lo, hi);
    lo = vaddq_u32(lo, carry);
    hi = vaddq_u32(hi, carry);
    carry = vdupq_laneq_u32(hi, 3);
    vst1q_u32(out, lo);
    vst1q_u32(out + 4, hi);
}

// `blocks` blocks of eight columns of four rows for the outputs of S.
// The line buffer may be one of rows 2 and 3 of the group (the last group
// when it ends at or next to row height-1), so those two rows are stored
// only after the updated column sums.
template <class S>
void fourRows(const uint8_t* src, size_t srcStride, const Outputs<S::kOutputs>& out, uint32_t* const* lineBuff,
              size_t blocks)
{
    constexpr size_t N = S::kOutputs;
    uint32x4_t carry[4][N];
    for (auto& row : carry)
        for (auto& c : row) c = vdupq_n_u32(0);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t x = 8 * b;
        uint32x4_t lo[N], hi[N], lo2[N], hi2[N];
        for (size_t o = 0; o < N; ++o) {
            lo[o] = vld1q_u32(lineBuff[o] + x);
            hi[o] = vld1q_u32(lineBuff[o] + x + 4);
        }
        for (size_t k = 0; k < 4; ++k) {
            uint16x8_t v[N];
            Lanes<S>::load(src + k * srcStride, x, v);
            for (size_t o = 0; o < N; ++o) {
                lo[o] = vaddw_u16(lo[o], vget_low_u16(v[o]));
                hi[o] = vaddw_u16(hi[o], vget_high_u16(v[o]));
                if (k < 2) {
                    integralRow(lo[o], hi[o], carry[k][o], out.row(o, k) + x);
                } else if (k == 2) {
                    lo2[o] = lo[o];
                    hi2[o] = hi[o];
                }
            }
        }
        for (size_t o = 0; o < N; ++o) {
            vst1q_u32(lineBuff[o] + x, lo[o]);
            vst1q_u32(lineBuff[o] + x + 4, hi[o]);
            integralRow(lo2[o], hi2[o], carry[2][o], out.row(o, 2) + x);
            integralRow(lo[o], hi[o], carry[3][o], out.row(o, 3) + x);
        }
    }
}

template <class S>
void borderedV(const uint8_t* src, size_t srcStride, size_t width, size_t height, const Outputs<S::kOutputs>& out)
{
    const size_t blocks = width / 8;
    bordered<S>(src, srcStride, width, height, out, blocks,
                [&](const uint8_t* rows, const Outputs<S::kOutputs>& four, uint32_t* const* lineBuff) {
                    fourRows<S>(rows, srcStride, four, lineBuff, blocks);
                });
}

} // namespace

void nrkIntegratePatch4Rowsu8V(const uint8_t* src, uint32_t srcWidth, size_t srcStride, uint32_t* dst1,
                               uint32_t* dst2, size_t dst1Stride, size_t dst2Stride, uint32_t* lineBuff1,
                               uint32_t* lineBuff2)
{
    uint32_t* const lineBuff[2] = {lineBuff1, lineBuff2};
    fourRows<PixelsAndSquares>(src, srcStride, Outputs<2>{{dst1, dst2}, {dst1Stride, dst2Stride}}, lineBuff,
                               srcWidth / 8);
}

// ---- The bordered image integral, 16 columns a step ---------------------------
//
// I[y][x+1+j] = I[y-1][x+1+j] + R + P[j]: the row above, the row's sum left
// of the block (R, a uint32 carry per row) and the block's running row sum
// P (at most 16 * 255, so 16-bit lanes). P takes four doubling steps, the
// first while widening the bytes; a group of rows keeps the row above in
// registers, so each row costs one source load and four stores.

namespace {

// Running sum across 16 bytes, as two vectors of eight uint16 lanes.
inline void prefix16u8(uint8x16_t p, uint16x8_t& lo, uint16x8_t& hi)
{
    const uint8x16_t prev = vextq_u8(vdupq_n_u8(0), p, 15);
    lo = vaddl_u8(vget_low_u8(p), vget_low_u8(prev));
    hi = vaddl_u8(vget_high_u8(p), vget_high_u8(prev));
    const uint16x8_t z = vdupq_n_u16(0);
    hi = vaddq_u16(hi, vextq_u16(lo, hi, 6));
    lo = vaddq_u16(lo, vextq_u16(z, lo, 6));
    hi = vaddq_u16(hi, vextq_u16(lo, hi, 4));
    lo = vaddq_u16(lo, vextq_u16(z, lo, 4));
    hi = vaddq_u16(hi, lo);
}

// Rows 1..Rows of dst (row 0 is the finished row above; rows are stride
// elements apart, dst at column 1) from Rows source rows, `blocks` blocks of
// 16 columns.
template <size_t Rows>
void integralRows(const uint8_t* src, size_t srcStride, uint32_t* dst, size_t stride, size_t blocks)
{
    uint32x4_t carry[Rows];
    for (auto& c : carry) c = vdupq_n_u32(0);
    for (size_t b = 0; b < blocks; ++b) {
        const size_t x = 16 * b;
        const uint32_t* above = dst + x;
        uint32x4_t v0 = vld1q_u32(above), v1 = vld1q_u32(above + 4), v2 = vld1q_u32(above + 8),
                   v3 = vld1q_u32(above + 12);
        for (size_t k = 0; k < Rows; ++k) {
            uint16x8_t lo, hi;
            prefix16u8(vld1q_u8(src + k * srcStride + x), lo, hi);
            v0 = vaddw_u16(vaddq_u32(v0, carry[k]), vget_low_u16(lo));
            v1 = vaddw_high_u16(vaddq_u32(v1, carry[k]), lo);
            v2 = vaddw_u16(vaddq_u32(v2, carry[k]), vget_low_u16(hi));
            v3 = vaddw_high_u16(vaddq_u32(v3, carry[k]), hi);
            carry[k] = vaddw_u16(carry[k], vdup_laneq_u16(hi, 7));
            uint32_t* out = dst + (k + 1) * stride + x;
            vst1q_u32(out, v0);
            vst1q_u32(out + 4, v1);
            vst1q_u32(out + 8, v2);
            vst1q_u32(out + 12, v3);
        }
    }
}

} // namespace

void nrkIntegrateImageu8_v2V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t* dst, uint32_t dstStride)
{
    const size_t stride = dstStride / 4u, width = srcWidth, blocks = width / 16;
    const Outputs<1> out{{dst}, {stride}};
    std::fill(dst, dst + width + 1, 0u);
    for (size_t y = 0; y < srcHeight;) {
        const size_t rows = std::min<size_t>(4, srcHeight - y);
        const uint8_t* first = src + y * srcStride;
        for (size_t k = 1; k <= rows; ++k) out.row(0, y + k)[0] = 0;
        uint32_t* above = out.row(0, y) + 1;
        switch (rows) {
        case 4: integralRows<4>(first, srcStride, above, stride, blocks); break;
        case 3: integralRows<3>(first, srcStride, above, stride, blocks); break;
        case 2: integralRows<2>(first, srcStride, above, stride, blocks); break;
        default: integralRows<1>(first, srcStride, above, stride, blocks); break;
        }
        for (size_t k = 0; k < rows; ++k) rowFrom<Pixels>(first + k * srcStride, out, y + k + 1, 16 * blocks, width);
        y += rows;
    }
}

namespace {

void patchV(const uint8_t* first, size_t srcStride, size_t patchW, size_t patchH, const Outputs<2>& out)
{
    bordered<PixelsAndSquares>(first, srcStride, patchW, patchH, out, patchW / 8,
                               [&](const uint8_t* rows, const Outputs<2>& four, uint32_t* const* lineBuff) {
                                   nrkIntegratePatch4Rowsu8V(rows, static_cast<uint32_t>(patchW), srcStride,
                                                             four.base[0], four.base[1], out.stride[0],
                                                             out.stride[1], lineBuff[0], lineBuff[1]);
                               });
}

} // namespace

nrkStatus nrkIntegratePatchu8_v3V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t patchX, uint32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* dst1,
                                  uint32_t intgrlStride, uint32_t* dst2, uint32_t intgrlSqrdStride)
{
    return patchWithStrides(src, srcWidth, srcHeight, srcStride, patchX, patchY, patchW, patchH, dst1, intgrlStride,
                            dst2, intgrlSqrdStride, patchV);
}

void nrkIntegratePatchu8_v2V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             int32_t patchX, int32_t patchY, uint32_t patchW, uint32_t patchH, uint32_t* dst1,
                             uint32_t* dst2)
{
    patchPacked(src, srcWidth, srcHeight, srcStride, patchX, patchY, patchW, patchH, dst1, dst2, patchV);
}

// ---- Unbordered integral with 64-bit squared sums -----------------------------

namespace {

// Running sum across four uint64 values (a, b), plus carry; the carry
// becomes the last value.
inline void prefix4x64(uint64x2_t& a, uint64x2_t& b, uint64x2_t& carry)
{
    const uint64x2_t z = vdupq_n_u64(0);
    a = vaddq_u64(a, vextq_u64(z, a, 1));
    b = vaddq_u64(b, vextq_u64(z, b, 1));
    a = vaddq_u64(a, carry);
    b = vaddq_u64(b, vdupq_laneq_u64(a, 1));
    carry = vdupq_laneq_u64(b, 1);
}

// Four rows by `blocks` blocks of eight columns: the rows go into the
// column sums and column square sums (uint32 line buffers in scratch
// memory); each row's sums run across the block with a 32-bit carry, its
// square sums widened to 64 bits with a 64-bit carry.
void fourRowsU64(const uint8_t* src, size_t srcStride, uint32_t* out, size_t outStride, uint64_t* out2,
                 size_t out2Stride, uint32_t* col, uint32_t* col2, size_t blocks)
{
    uint32x4_t carry[4];
    uint64x2_t carry2[4];
    for (size_t k = 0; k < 4; ++k) {
        carry[k] = vdupq_n_u32(0);
        carry2[k] = vdupq_n_u64(0);
    }
    for (size_t b = 0; b < blocks; ++b) {
        const size_t x = 8 * b;
        uint32x4_t lo = vld1q_u32(col + x), hi = vld1q_u32(col + x + 4);
        uint32x4_t lo2 = vld1q_u32(col2 + x), hi2 = vld1q_u32(col2 + x + 4);
        for (size_t k = 0; k < 4; ++k) {
            const uint8x8_t p = vld1_u8(src + k * srcStride + x);
            const uint16x8_t p16 = vmovl_u8(p), q16 = vmull_u8(p, p);
            lo = vaddw_u16(lo, vget_low_u16(p16));
            hi = vaddw_u16(hi, vget_high_u16(p16));
            lo2 = vaddw_u16(lo2, vget_low_u16(q16));
            hi2 = vaddw_u16(hi2, vget_high_u16(q16));
            integralRow(lo, hi, carry[k], out + k * outStride + x);
            uint64x2_t a = vmovl_u32(vget_low_u32(lo2)), b2 = vmovl_u32(vget_high_u32(lo2));
            uint64x2_t c = vmovl_u32(vget_low_u32(hi2)), d = vmovl_u32(vget_high_u32(hi2));
            prefix4x64(a, b2, carry2[k]);
            prefix4x64(c, d, carry2[k]);
            uint64_t* o2 = out2 + k * out2Stride + x;
            vst1q_u64(o2, a);
            vst1q_u64(o2 + 2, b2);
            vst1q_u64(o2 + 4, c);
            vst1q_u64(o2 + 6, d);
        }
        vst1q_u32(col + x, lo);
        vst1q_u32(col + x + 4, hi);
        vst1q_u32(col2 + x, lo2);
        vst1q_u32(col2 + x + 4, hi2);
    }
}

} // namespace

void nrkIntegrateImageu8u64V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                             uint32_t* dst, uint64_t* dst2, uint32_t dstIntgrlStride, uint32_t dstIntgrlSqrdStride)
{
    const size_t stride = dstIntgrlStride / 4u, stride2 = dstIntgrlSqrdStride / 8u, blocks = srcWidth / 8;
    if (!unbordered(src, srcStride, srcWidth, srcHeight, dst, stride, dst2, stride2, blocks,
                    [&](const uint8_t* rows, uint32_t* out, uint64_t* out2, uint32_t* col, uint32_t* col2) {
                        fourRowsU64(rows, srcStride, out, stride, out2, stride2, col, col2, blocks);
                    }))
        unborderedRefused(srcWidth);
}

// ---- 12x12 and 18x18 patches ------------------------------------------------------
//
// Row by row: the running horizontal sums of a patch row fit 16-bit lanes
// (18 * 255), those of its squares are formed in 32-bit lanes; the previous
// integral row stays in registers.

namespace {

// Running sum across eight uint16 lanes.
inline uint16x8_t prefix16(uint16x8_t v)
{
    const uint16x8_t z = vdupq_n_u16(0);
    v = vaddq_u16(v, vextq_u16(z, v, 7));
    v = vaddq_u16(v, vextq_u16(z, v, 6));
    return vaddq_u16(v, vextq_u16(z, v, 4));
}

// Running sum across four uint32 lanes.
inline uint32x4_t prefix32(uint32x4_t v)
{
    const uint32x4_t z = vdupq_n_u32(0);
    v = vaddq_u32(v, vextq_u32(z, v, 3));
    return vaddq_u32(v, vextq_u32(z, v, 2));
}

// The first 16 pixels of a patch row as 16 lanes; a 12-pixel row fills
// lanes 12..15 with 0 and reads nothing past its 12 bytes.
template <size_t N>
inline uint8x16_t patchRow(const uint8_t* row)
{
    if constexpr (N >= 16) {
        return vld1q_u8(row);
    } else {
        static_assert(N == 12);
        uint32_t last;
        std::memcpy(&last, row + 8, sizeof last);
        return vcombine_u8(vld1_u8(row), vreinterpret_u8_u32(vset_lane_u32(last, vdup_n_u32(0), 0)));
    }
}

// Rows and columns 1..N of the packed (N+1) x (N+1) tables: the first 16
// columns (12 for N = 12) by vectors, columns 17 and 18 of the 18x18 form
// from the running sums of pixel columns 16 and 17.
template <size_t N>
void fixedPatchV(const uint8_t* first, size_t step, uint32_t* dst, uint32_t* dst2)
{
    constexpr size_t kRow = N + 1;
    constexpr size_t kVec = N >= 16 ? 4 : 3;  // uint32 vectors of the vector columns
    uint32x4_t sum[4] = {vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0)};
    uint32x4_t sq[4] = {vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0)};
    uint32_t colSum[2] = {0, 0}, colSq[2] = {0, 0};
    for (size_t r = 1; r <= N; ++r) {
        const uint8_t* row = first + (r - 1) * step;
        const uint8x16_t p = patchRow<N>(row);
        const uint16x8_t hLo = prefix16(vmovl_u8(vget_low_u8(p)));
        const uint16x8_t hHi = vaddq_u16(prefix16(vmovl_u8(vget_high_u8(p))), vdupq_laneq_u16(hLo, 7));
        const uint16x8_t qLo = vmull_u8(vget_low_u8(p), vget_low_u8(p));
        const uint16x8_t qHi = vmull_u8(vget_high_u8(p), vget_high_u8(p));
        uint32x4_t q[4] = {prefix32(vmovl_u16(vget_low_u16(qLo))), prefix32(vmovl_u16(vget_high_u16(qLo))),
                           prefix32(vmovl_u16(vget_low_u16(qHi))), prefix32(vmovl_u16(vget_high_u16(qHi)))};
        for (size_t i = 1; i < 4; ++i) q[i] = vaddq_u32(q[i], vdupq_laneq_u32(q[i - 1], 3));
        const uint32x4_t h[4] = {vmovl_u16(vget_low_u16(hLo)), vmovl_u16(vget_high_u16(hLo)),
                                 vmovl_u16(vget_low_u16(hHi)), vmovl_u16(vget_high_u16(hHi))};
        uint32_t* out = dst + r * kRow + 1;
        uint32_t* out2 = dst2 + r * kRow + 1;
        for (size_t i = 0; i < kVec; ++i) {
            sum[i] = vaddq_u32(sum[i], h[i]);
            sq[i] = vaddq_u32(sq[i], q[i]);
            vst1q_u32(out + 4 * i, sum[i]);
            vst1q_u32(out2 + 4 * i, sq[i]);
        }
        if constexpr (N > 16) {
            uint32_t s = vgetq_lane_u32(sum[3], 3), s2 = vgetq_lane_u32(sq[3], 3);
            for (size_t c = 0; c < N - 16; ++c) {
                const uint32_t v = row[16 + c];
                colSum[c] += v;
                colSq[c] += v * v;
                s += colSum[c];
                s2 += colSq[c];
                out[16 + c] = s;
                out2[16 + c] = s2;
            }
        }
    }
}

} // namespace

void nrkIntegratePatch12x12u8_v2V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  int32_t patchX, int32_t patchY, uint32_t* dst, uint32_t* dst2)
{
    fixedPatch<12>(src, srcWidth, srcHeight, srcStride, patchX, patchY, dst, dst2,
                   fixedPatchV<12>);
}

void nrkIntegratePatch18x18u8_v2V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  int32_t patchX, int32_t patchY, uint32_t* dst, uint32_t* dst2)
{
    fixedPatch<18>(src, srcWidth, srcHeight, srcStride, patchX, patchY, dst, dst2,
                   fixedPatchV<18>);
}

void nrkIntegratePatch12x12u8V(const uint8_t* src, uint32_t width, uint32_t height, int32_t patchX, int32_t patchY,
                               uint32_t* dst, uint32_t* dst2)
{
    fixedPatch<12>(src, width, height, width, patchX, patchY, dst, dst2, fixedPatchV<12>);
}

void nrkIntegratePatch18x18u8V(const uint8_t* src, uint32_t width, uint32_t height, int32_t patchX, int32_t patchY,
                               uint32_t* dst, uint32_t* dst2)
{
    fixedPatch<18>(src, width, height, width, patchX, patchY, dst, dst2, fixedPatchV<18>);
}

// ---- Line sums -----------------------------------------------------------------------
//
// Pairwise widening accumulation: pixels into 16-bit lanes (a 64-pixel
// block adds at most 8 * 255 per lane), those into 32-bit lanes once per
// block; squares as 16-bit products straight into 32-bit lanes.

namespace {

struct LineSums {
    uint32x4_t sum = vdupq_n_u32(0);
    uint32x4_t sq = vdupq_n_u32(0);

    void addSquares(uint8x16_t p)
    {
        sq = vpadalq_u16(sq, vmull_u8(vget_low_u8(p), vget_low_u8(p)));
        sq = vpadalq_u16(sq, vmull_u8(vget_high_u8(p), vget_high_u8(p)));
    }
    void add64(const uint8_t* px)
    {
        const uint8x16_t p0 = vld1q_u8(px), p1 = vld1q_u8(px + 16), p2 = vld1q_u8(px + 32), p3 = vld1q_u8(px + 48);
        uint16x8_t s = vpaddlq_u8(p0);
        s = vpadalq_u8(s, p1);
        s = vpadalq_u8(s, p2);
        s = vpadalq_u8(s, p3);
        sum = vpadalq_u16(sum, s);
        addSquares(p0);
        addSquares(p1);
        addSquares(p2);
        addSquares(p3);
    }
    void add16(const uint8_t* px)
    {
        const uint8x16_t p = vld1q_u8(px);
        sum = vpadalq_u16(sum, vpaddlq_u8(p));
        addSquares(p);
    }
};

} // namespace

void nrkIntegrateImageLineu8V(const uint8_t* imageIn, uint16_t numPxls, uint32_t* intgrl, uint32_t* intgrlSqrd)
{
    if (!imageIn || !intgrl || !intgrlSqrd) return;
    LineSums acc;
    size_t i = 0;
    for (; i + 64 <= numPxls; i += 64) acc.add64(imageIn + i);
    if (numPxls - i > 16)
        for (; i + 16 <= numPxls; i += 16) acc.add16(imageIn + i);
    uint32_t s = vaddvq_u32(acc.sum), q = vaddvq_u32(acc.sq);
    for (; i < numPxls; ++i) {
        s += imageIn[i];
        q += uint32_t{imageIn[i]} * imageIn[i];
    }
    *intgrl = s;
    *intgrlSqrd = q;
}

void nrkIntegrateImageLine64u8V(const uint8_t* pxls, uint16_t* sum, uint32_t* sum2)
{
    LineSums acc;
    acc.add64(pxls);
    *sum = static_cast<uint16_t>(vaddvq_u32(acc.sum));
    *sum2 = vaddvq_u32(acc.sq);
}

// ---- YCbCr 4:2:0 ----------------------------------------------------------------------

// The luma integral as the bordered image integral; the two chroma
// integrals in one pass over the interleaved pairs (two-way loads split
// eight pairs into Cb and Cr lanes).
void nrkIntegrateImageYCbCr420PseudoPlanaru8V(const uint8_t* srcY, const uint8_t* srcC, uint32_t srcWidth,
                                              uint32_t srcHeight, uint32_t srcYStride, uint32_t srcCStride,
                                              uint32_t* integralY, uint32_t* integralCb, uint32_t* integralCr,
                                              uint32_t integralYStride, uint32_t integralCbStride,
                                              uint32_t integralCrStride)
{
    nrkIntegrateImageu8_v2V(srcY, srcWidth, srcHeight, srcYStride, integralY, integralYStride);
    borderedV<Pairs>(srcC, srcCStride, srcWidth / 2, srcHeight / 2,
                     Outputs<2>{{integralCb, integralCr}, {integralCbStride / 4u, integralCrStride / 4u}});
}
