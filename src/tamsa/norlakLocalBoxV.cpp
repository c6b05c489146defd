// NEON local box normalisation (cpu/norlakLocalBox.h): the same results as
// the C members, bit for bit.
//
// 8-bit: the column sums of the box rows slide down the image in 32-bit
// lanes (a row enters and a row leaves, sixteen pixels a step); each row's
// column sums are turned into running totals four lanes a step, so a box
// sum is the difference of two totals (exact in wrapping 32-bit lanes as
// long as the box sum itself fits). The quotients are formed in double
// lanes from the same exact integers as the portable expression: n (x -
// mean) and n^2 variance in 64-bit lanes, converted once, divided, square
// rooted, rounded half away from zero and saturated. Boxes of more than
// 66051 pixels could overflow the 32-bit sums of squares (65025 x 66051 <
// 2^32) and go through the C member.
//
// f32: the sums are not exact, so they keep the portable order: each
// column's sum top to bottom, two columns a vector, then two outputs a
// vector adding the column sums left to right. Columns whose box is
// clipped by the image edge go through the portable expression.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakLocalBox.h"
#include "tamsa/norlakV.h"

using namespace nrk::localbox;

namespace {

constexpr uint64_t kMaxExactBox = 66051;

// Adds (or takes away) one image row to the 32-bit column sums.
template <bool Add>
void slideRow(const uint8_t* p, uint32_t* sums, uint32_t* squares, size_t w)
{
    size_t k = 0;
    for (; k + 16 <= w; k += 16) {
        const uint8x16_t v = vld1q_u8(p + k);
        const uint16x8_t lo = vmovl_u8(vget_low_u8(v)), hi = vmovl_high_u8(v);
        const uint16x8_t sqLo = vmull_u8(vget_low_u8(v), vget_low_u8(v)), sqHi = vmull_high_u8(v, v);
        const uint16x8_t parts[4] = {lo, hi, sqLo, sqHi};
        for (int half = 0; half < 2; ++half) {
            uint32_t* s = sums + k + 8 * half;
            uint32_t* q = squares + k + 8 * half;
            const uint16x8_t a = parts[half], b = parts[2 + half];
            if constexpr (Add) {
                vst1q_u32(s, vaddw_u16(vld1q_u32(s), vget_low_u16(a)));
                vst1q_u32(s + 4, vaddw_high_u16(vld1q_u32(s + 4), a));
                vst1q_u32(q, vaddw_u16(vld1q_u32(q), vget_low_u16(b)));
                vst1q_u32(q + 4, vaddw_high_u16(vld1q_u32(q + 4), b));
            } else {
                vst1q_u32(s, vsubw_u16(vld1q_u32(s), vget_low_u16(a)));
                vst1q_u32(s + 4, vsubw_high_u16(vld1q_u32(s + 4), a));
                vst1q_u32(q, vsubw_u16(vld1q_u32(q), vget_low_u16(b)));
                vst1q_u32(q + 4, vsubw_high_u16(vld1q_u32(q + 4), b));
            }
        }
    }
    for (; k < w; ++k) {
        const uint32_t x = p[k];
        if constexpr (Add) {
            sums[k] += x;
            squares[k] += x * x;
        } else {
            sums[k] -= x;
            squares[k] -= x * x;
        }
    }
}

// total[0] = 0, total[k + 1] = total[k] + col[k] (wrapping), for k < w
// rounded up to whole vectors (col is zero past w).
void runningTotals(const uint32_t* col, uint32_t* total, size_t w)
{
    const uint32x4_t zero = vdupq_n_u32(0);
    uint32x4_t carry = zero;
    total[0] = 0;
    for (size_t k = 0; k < w; k += 4) {
        uint32x4_t v = vld1q_u32(col + k);
        v = vaddq_u32(v, vextq_u32(zero, v, 3));
        v = vaddq_u32(v, vextq_u32(zero, v, 2));
        v = vaddq_u32(v, carry);
        vst1q_u32(total + k + 1, v);
        carry = vdupq_laneq_u32(v, 3);
    }
}

// Two outputs from their pixel x, box sum s, sum of squares q and size n.
int64x2_t finishU8Lanes(uint32x2_t x, uint32x2_t s, uint32x2_t q, uint32x2_t n, bool useStdDev)
{
    const int64x2_t centred = vsubq_s64(vreinterpretq_s64_u64(vmull_u32(x, n)), vreinterpretq_s64_u64(vmovl_u32(s)));
    const float64x2_t c = vcvtq_f64_s64(centred);
    float64x2_t r;
    if (!useStdDev) {
        r = vdivq_f64(c, vcvtq_f64_u64(vmovl_u32(n)));
    } else {
        const int64x2_t spread = vsubq_s64(vreinterpretq_s64_u64(vmull_u32(q, n)),
                                           vreinterpretq_s64_u64(vmull_u32(s, s)));
        const float64x2_t quotient =
            vdivq_f64(vmulq_f64(vdupq_n_f64(32.0), c), vsqrtq_f64(vcvtq_f64_s64(spread)));
        // A flat box (spread 0) gives 0, not the quotient's NaN or infinity.
        r = vbslq_f64(vcgtq_s64(spread, vdupq_n_s64(0)), quotient, vdupq_n_f64(0.0));
    }
    r = vminq_f64(vmaxq_f64(vrndaq_f64(r), vdupq_n_f64(-128.0)), vdupq_n_f64(127.0));
    return vcvtq_s64_f64(r);
}

int8x8_t narrowToS8(int64x2_t a, int64x2_t b, int64x2_t c, int64x2_t d)
{
    const int32x4_t lo = vcombine_s32(vmovn_s64(a), vmovn_s64(b)), hi = vcombine_s32(vmovn_s64(c), vmovn_s64(d));
    return vmovn_s16(vcombine_s16(vmovn_s32(lo), vmovn_s32(hi)));
}

} // namespace

nrkStatus nrkNormalizeLocalBoxu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, int8_t* dst,
                                  uint32_t dstStride)
{
    const size_t w = srcWidth, h = srcHeight;
    if (w == 0 || h == 0 || patchWidth == 0 || patchHeight == 0) return NORLAK_SUCCESS;
    if (uint64_t{std::min(patchWidth, srcWidth)} * std::min(patchHeight, srcHeight) > kMaxExactBox)
        return nrkNormalizeLocalBoxu8C(src, srcWidth, srcHeight, srcStride, patchWidth, patchHeight, useStdDev, dst,
                                       dstStride);
    // Column sums and squares, then their running totals (one more each).
    const size_t wv = (w + 3) / 4 * 4;
    Scratch<uint32_t> scratch(uint64_t{wv} * 4 + 8);
    uint32_t* sums = scratch.get();
    if (!sums) return NORLAK_ENORES;
    uint32_t* squares = sums + wv;
    uint32_t* totalS = squares + wv;
    uint32_t* totalQ = totalS + wv + 4;
    std::fill(sums, sums + 2 * wv, 0u);
    const bool useStd = useStdDev != 0;
    // Columns whose box lies inside the image: first .. end-1.
    const auto [ax, bx, ay, by, first, end] = boxReach(patchWidth, patchHeight, w);
    size_t inTop = 0, inEnd = 0; // rows inTop .. inEnd-1 are in the column sums
    for (size_t y = 0; y < h; ++y) {
        size_t y0, y1;
        boxRange(y, ay, by, h, y0, y1);
        for (; inEnd <= y1; ++inEnd) slideRow<true>(src + inEnd * srcStride, sums, squares, w);
        for (; inTop < y0; ++inTop) slideRow<false>(src + inTop * srcStride, sums, squares, w);
        runningTotals(sums, totalS, w);
        runningTotals(squares, totalQ, w);
        const uint8_t* row = src + y * srcStride;
        int8_t* out = dst + y * size_t{dstStride};
        const uint64_t rows = y1 - y0 + 1;
        // ax, bx by name: clang 14 cannot capture structured bindings.
        auto scalar = [&, &ax = ax, &bx = bx](size_t x) {
            size_t x0, x1;
            boxRange(x, ax, bx, w, x0, x1);
            const uint32_t s = totalS[x1 + 1] - totalS[x0], q = totalQ[x1 + 1] - totalQ[x0];
            out[x] = finishU8(row[x], s, q, rows * (x1 - x0 + 1), useStd);
        };
        size_t x = 0;
        for (; x < first && x < w; ++x) scalar(x);
        if (first < end) {
            const uint32x2_t n = vdup_n_u32(static_cast<uint32_t>(rows * patchWidth));
            for (; x + 8 <= end; x += 8) {
                const uint16x8_t px = vmovl_u8(vld1_u8(row + x));
                const uint32x4_t p[2] = {vmovl_u16(vget_low_u16(px)), vmovl_high_u16(px)};
                int64x2_t r[4];
                for (int k = 0; k < 2; ++k) {
                    const size_t lo = x + 4 * k - ax, hi = x + 4 * k + bx + 1;
                    const uint32x4_t s = vsubq_u32(vld1q_u32(totalS + hi), vld1q_u32(totalS + lo));
                    const uint32x4_t q = vsubq_u32(vld1q_u32(totalQ + hi), vld1q_u32(totalQ + lo));
                    r[2 * k] = finishU8Lanes(vget_low_u32(p[k]), vget_low_u32(s), vget_low_u32(q), n, useStd);
                    r[2 * k + 1] = finishU8Lanes(vget_high_u32(p[k]), vget_high_u32(s), vget_high_u32(q), n, useStd);
                }
                vst1_s8(out + x, narrowToS8(r[0], r[1], r[2], r[3]));
            }
        }
        for (; x < w; ++x) scalar(x);
    }
    return NORLAK_SUCCESS;
}

nrkStatus nrkNormalizeLocalBoxf32V(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                   uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, float32_t* dst,
                                   uint32_t dstStride)
{
    const size_t w = srcWidth, h = srcHeight;
    if (w == 0 || h == 0 || patchWidth == 0 || patchHeight == 0) return NORLAK_SUCCESS;
    Scratch<double> scratch(uint64_t{w} * 2);
    double* sums = scratch.get();
    if (!sums) return NORLAK_ENORES;
    double* squares = sums + w;
    const size_t srcStep = srcStride / 4, dstStep = dstStride / 4;
    const bool useStd = useStdDev != 0;
    const auto [ax, bx, ay, by, first, end] = boxReach(patchWidth, patchHeight, w);
    const float64x2_t zero = vdupq_n_f64(0.0);
    for (size_t y = 0; y < h; ++y) {
        size_t y0, y1;
        boxRange(y, ay, by, h, y0, y1);
        size_t x = 0;
        for (; x + 4 <= w; x += 4) {
            float64x2_t s0 = zero, s1 = zero, q0 = zero, q1 = zero;
            for (size_t v = y0; v <= y1; ++v) {
                const float32x4_t p = vld1q_f32(src + v * srcStep + x);
                const float64x2_t lo = vcvt_f64_f32(vget_low_f32(p)), hi = vcvt_f64_f32(vget_high_f32(p));
                s0 = vaddq_f64(s0, lo);
                s1 = vaddq_f64(s1, hi);
                q0 = vaddq_f64(q0, vmulq_f64(lo, lo));
                q1 = vaddq_f64(q1, vmulq_f64(hi, hi));
            }
            vst1q_f64(sums + x, s0);
            vst1q_f64(sums + x + 2, s1);
            vst1q_f64(squares + x, q0);
            vst1q_f64(squares + x + 2, q1);
        }
        for (; x < w; ++x) columnSums(src, srcStep, x, y0, y1, sums[x], squares[x]);
        const float* row = src + y * srcStep;
        float* out = dst + y * dstStep;
        const uint64_t rows = y1 - y0 + 1;
        // ax, bx by name: clang 14 cannot capture structured bindings.
        auto scalar = [&, &ax = ax, &bx = bx](size_t c) {
            size_t x0, x1;
            boxRange(c, ax, bx, w, x0, x1);
            double s, q;
            boxSums(sums, squares, x0, x1, s, q);
            out[c] = finishF32(row[c], s, q, rows * (x1 - x0 + 1), useStd);
        };
        x = 0;
        for (; x < first && x < w; ++x) scalar(x);
        if (first < end) {
            const float64x2_t n = vdupq_n_f64(static_cast<double>(rows * patchWidth));
            for (; x + 4 <= end; x += 4) {
                float64x2_t s0 = zero, s1 = zero, q0 = zero, q1 = zero;
                const double* ps = sums + (x - ax);
                const double* pq = squares + (x - ax);
                for (uint32_t u = 0; u < patchWidth; ++u) {
                    s0 = vaddq_f64(s0, vld1q_f64(ps + u));
                    s1 = vaddq_f64(s1, vld1q_f64(ps + u + 2));
                    q0 = vaddq_f64(q0, vld1q_f64(pq + u));
                    q1 = vaddq_f64(q1, vld1q_f64(pq + u + 2));
                }
                const float32x4_t p = vld1q_f32(row + x);
                const float64x2_t px[2] = {vcvt_f64_f32(vget_low_f32(p)), vcvt_f64_f32(vget_high_f32(p))};
                const float64x2_t s[2] = {s0, s1}, q[2] = {q0, q1};
                float32x2_t r[2];
                for (int k = 0; k < 2; ++k) {
                    const float64x2_t mean = vdivq_f64(s[k], n);
                    const float64x2_t centred = vsubq_f64(px[k], mean);
                    if (!useStd) {
                        r[k] = vcvt_f32_f64(centred);
                        continue;
                    }
                    const float64x2_t variance = vsubq_f64(vdivq_f64(q[k], n), vmulq_f64(mean, mean));
                    const float64x2_t quotient = vdivq_f64(centred, vsqrtq_f64(variance));
                    // Not above 0 (a NaN included) gives 0.
                    r[k] = vcvt_f32_f64(vbslq_f64(vcgtq_f64(variance, zero), quotient, zero));
                }
                vst1q_f32(out + x, vcombine_f32(r[0], r[1]));
            }
        }
        for (; x < w; ++x) scalar(x);
    }
    return NORLAK_SUCCESS;
}
