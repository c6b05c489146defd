// NEON Canny detectors: the members of cpu/norlakCannyMembers.def over NEON
// rows, with the NEON Sobel filters and binary threshold. Every row works on
// 8 pixels per step and finishes with the scalar code of the family header,
// which computes the same values; the hysteresis and the 3x3 trace follow
// single pixels and stay scalar.
//
// 3x3 gradients: the differences of the smoothed rows in 16-bit lanes, the
// squared magnitude widened to 32 bits, the direction code by selects.
// Suppression (canny_non_max): 8 codes per step; a step whose codes are all
// 0 is skipped; each half of 4 pixels compares with the neighbours of its
// code, one pair of loads when the four codes agree, else the pairs of all
// four codes selected lane by lane.
// General detector: magnitudes (L1 |gx| + |gy| exact in 32 bits, L2 the
// widening products) and the classification of 8 pixels as masks; the
// established pixels of a step are pushed in column order.
#include "cpu/norlakCanny.h"

#include "tamsa/norlakEdgeV.h"
#include "tamsa/norlakV.h"

using namespace nrk::canny;

namespace {

inline int16x8_t widenDiff(uint8x8_t a, uint8x8_t b) { return vreinterpretq_s16_u16(vsubl_u8(a, b)); }

// Flags of 4 pixels at mag + i whose codes (all non-zero or not) are in c.
inline uint32x4_t flags4(const int32_t* mag, size_t i, uint32x4_t c, const Steps& steps, int32x4_t low,
                         int32x4_t high)
{
    const int32x4_t m = vld1q_s32(mag + i);
    auto localMax = [&](int code) {
        const ptrdiff_t d = steps.along[code];
        return vandq_u32(vcgeq_s32(m, vld1q_s32(mag + i + d)), vcgtq_s32(m, vld1q_s32(mag + i - d)));
    };
    uint32x4_t lm;
    const uint32_t first = vgetq_lane_u32(c, 0);
    if (first != 0 && vminvq_u32(c) == first && vmaxvq_u32(c) == first) {
        lm = localMax(static_cast<int>(first));
    } else {
        lm = vdupq_n_u32(0);
        for (int code = 1; code <= 4; ++code)
            lm = vorrq_u32(lm, vandq_u32(vceqq_u32(c, vdupq_n_u32(code)), localMax(code)));
    }
    uint32x4_t f = vandq_u32(lm, vdupq_n_u32(kLocalMax));
    f = vorrq_u32(f, vandq_u32(vcgeq_s32(m, low), vdupq_n_u32(kAboveLow)));
    f = vorrq_u32(f, vandq_u32(vcgeq_s32(m, high), vdupq_n_u32(kAboveHigh)));
    return vbicq_u32(f, vceqq_u32(c, vdupq_n_u32(0)));
}

struct NeonLanes {
    static int32_t gradientRow(const GradientRow& r, uint32_t w, int32_t maxmag)
    {
        int32x4_t vmax = vdupq_n_s32(maxmag);
        size_t x = 2;
        for (; x + 8 + 2 <= w; x += 8) {
            const uint8x8_t s2 = vld1_u8(r.S2 + x);
            const int16x8_t dx = widenDiff(s2, vld1_u8(r.S2 + x - 1)), dy = widenDiff(s2, vld1_u8(r.S1 + x));
            const int32x4_t mLo = vmlal_s16(vmull_s16(vget_low_s16(dx), vget_low_s16(dx)), vget_low_s16(dy),
                                            vget_low_s16(dy));
            const int32x4_t mHi = vmlal_s16(vmull_s16(vget_high_s16(dx), vget_high_s16(dx)), vget_high_s16(dy),
                                            vget_high_s16(dy));
            vst1q_s32(r.mag + x, mLo);
            vst1q_s32(r.mag + x + 4, mHi);
            vmax = vmaxq_s32(vmax, vmaxq_s32(mLo, mHi));
            // |d| <= 255, so 2|d| fits the lane.
            const int16x8_t ax = vabsq_s16(dx), ay = vabsq_s16(dy);
            const uint16x8_t horizontal = vcgtq_s16(ax, vshlq_n_s16(ay, 1));
            const uint16x8_t vertical = vcgtq_s16(ay, vshlq_n_s16(ax, 1));
            const uint16x8_t none = vceqq_s16(vorrq_s16(dx, dy), vdupq_n_s16(0));
            const uint16x8_t sameSign = vceqq_u16(vcgtq_s16(dx, vdupq_n_s16(0)), vcgtq_s16(dy, vdupq_n_s16(0)));
            uint16x8_t code = vbslq_u16(sameSign, vdupq_n_u16(3), vdupq_n_u16(4));
            code = vbslq_u16(vertical, vdupq_n_u16(2), code);
            code = vbslq_u16(horizontal, vdupq_n_u16(1), code);
            code = vbicq_u16(code, none);
            vst1_u8(r.dir + x, vmovn_u16(code));
            if (r.yx) {
                vst1q_s16(r.yx + x, dx);
                vst1q_s16(r.yy + x, dy);
            }
        }
        return gradientsScalar(r, x, w - 2, vmaxvq_s32(vmax));
    }

    static void suppress(uint8_t* dir, uint32_t w, uint32_t h, int32_t low, int32_t high, const int32_t* mag)
    {
        if (w <= 4 || h <= 4) return;
        const Steps steps(w, 0);
        const int32x4_t vlow = vdupq_n_s32(low), vhigh = vdupq_n_s32(high);
        for (size_t y = 2; y + 3 <= h; ++y) {
            size_t x = 2;
            for (; x + 8 + 2 <= w; x += 8) {
                const size_t i = y * w + x;
                const uint8x8_t codes = vld1_u8(dir + i);
                if (vmaxv_u8(codes) == 0) continue;
                const uint16x8_t c16 = vmovl_u8(codes);
                const uint32x4_t lo = flags4(mag, i, vmovl_u16(vget_low_u16(c16)), steps, vlow, vhigh);
                const uint32x4_t hi = flags4(mag, i + 4, vmovl_u16(vget_high_u16(c16)), steps, vlow, vhigh);
                const uint8x8_t f = vmovn_u16(vcombine_u16(vmovn_u32(lo), vmovn_u32(hi)));
                vst1_u8(dir + i, vorr_u8(codes, f));
            }
            suppressScalar(dir, w, y, x, w - 2, low, high, mag, steps);
        }
    }

    static void magnitudeRow(const int16_t* gx, const int16_t* gy, uint32_t w, nrkNormType norm, uint32_t* out)
    {
        size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            const int16x8_t a = vld1q_s16(gx + x), b = vld1q_s16(gy + x);
            uint32x4_t lo, hi;
            if (norm == NORLAK_NORM_L2) {
                // Each square is at most 2^30; their sum fits unsigned lanes.
                lo = vaddq_u32(vreinterpretq_u32_s32(vmull_s16(vget_low_s16(a), vget_low_s16(a))),
                               vreinterpretq_u32_s32(vmull_s16(vget_low_s16(b), vget_low_s16(b))));
                hi = vaddq_u32(vreinterpretq_u32_s32(vmull_s16(vget_high_s16(a), vget_high_s16(a))),
                               vreinterpretq_u32_s32(vmull_s16(vget_high_s16(b), vget_high_s16(b))));
            } else {
                // Absolute values in 32-bit lanes: |-32768| is exact there.
                auto abs32 = [](int16x4_t v) { return vreinterpretq_u32_s32(vabsq_s32(vmovl_s16(v))); };
                lo = vaddq_u32(abs32(vget_low_s16(a)), abs32(vget_low_s16(b)));
                hi = vaddq_u32(abs32(vget_high_s16(a)), abs32(vget_high_s16(b)));
            }
            vst1q_u32(out + x, lo);
            vst1q_u32(out + x + 4, hi);
        }
        magnitudeScalar(gx, gy, x, w, norm, out);
    }

    // The 7x7 kernel's 32-bit gradients: L1 |gx| + |gy| (at most 2 * 640 *
    // 255) in 32-bit lanes, L2 the squares in 64-bit lanes.
    static void magnitudeRow(const int32_t* gx, const int32_t* gy, uint32_t w, nrkNormType norm, uint32_t* out)
    {
        size_t x = 0;
        if (norm == NORLAK_NORM_L1)
            for (; x + 4 <= w; x += 4)
                vst1q_u32(out + x, vreinterpretq_u32_s32(vaddq_s32(vabsq_s32(vld1q_s32(gx + x)),
                                                                   vabsq_s32(vld1q_s32(gy + x)))));
        magnitudeScalar(gx, gy, x, w, norm, out);
    }
    static void magnitudeRow(const int32_t* gx, const int32_t* gy, uint32_t w, nrkNormType norm, uint64_t* out)
    {
        size_t x = 0;
        if (norm == NORLAK_NORM_L2)
            for (; x + 4 <= w; x += 4) {
                const int32x4_t a = vld1q_s32(gx + x), b = vld1q_s32(gy + x);
                const int64x2_t lo = vmlal_s32(vmull_s32(vget_low_s32(a), vget_low_s32(a)), vget_low_s32(b),
                                               vget_low_s32(b));
                const int64x2_t hi = vmlal_s32(vmull_s32(vget_high_s32(a), vget_high_s32(a)), vget_high_s32(b),
                                               vget_high_s32(b));
                vst1q_u64(out + x, vreinterpretq_u64_s64(lo));
                vst1q_u64(out + x + 2, vreinterpretq_u64_s64(hi));
            }
        magnitudeScalar(gx, gy, x, w, norm, out);
    }

    // The vertical pass of 8 columns in 16-bit lanes: s is at most 64 * 255,
    // d (wrapping in the unsigned lanes) within +-10 * 255.
    static void sobel7Vertical(const uint8_t* const r[7], int16_t* s, int16_t* d, uint32_t w)
    {
        size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            uint8x8_t c[7];
            for (int j = 0; j < 7; ++j) c[j] = vld1_u8(r[j] + x);
            uint16x8_t sum = vaddq_u16(vaddl_u8(c[0], c[6]), vmulq_n_u16(vmovl_u8(c[3]), 20));
            sum = vmlaq_n_u16(sum, vaddl_u8(c[1], c[5]), 6);
            sum = vmlaq_n_u16(sum, vaddl_u8(c[2], c[4]), 15);
            uint16x8_t diff = vsubl_u8(c[6], c[0]);
            diff = vmlaq_n_u16(diff, vsubl_u8(c[5], c[1]), 4);
            diff = vmlaq_n_u16(diff, vsubl_u8(c[4], c[2]), 5);
            vst1q_s16(s + x, vreinterpretq_s16_u16(sum));
            vst1q_s16(d + x, vreinterpretq_s16_u16(diff));
        }
        sobel7VerticalScalar(r, s, d, x, w);
    }

    // The horizontal pass of 8 columns: the differences of s and the sums
    // of d in 16-bit lanes (within +-64 * 255 and +-20 * 255), the weighted
    // sums widened to 32 bits, the outputs narrowed with saturation.
    static void sobel7Horizontal(const int16_t* s, const int16_t* d, int32_t* gx, int32_t* gy, int16_t* ox,
                                 int16_t* oy, uint32_t w)
    {
        size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            auto at = [x](const int16_t* p, ptrdiff_t o) { return vld1q_s16(p + static_cast<ptrdiff_t>(x) + o); };
            const int16x8_t t3 = vsubq_s16(at(s, 3), at(s, -3)), t2 = vsubq_s16(at(s, 2), at(s, -2)),
                            t1 = vsubq_s16(at(s, 1), at(s, -1));
            const int16x8_t u3 = vaddq_s16(at(d, 3), at(d, -3)), u2 = vaddq_s16(at(d, 2), at(d, -2)),
                            u1 = vaddq_s16(at(d, 1), at(d, -1)), u0 = at(d, 0);
            auto gxOf = [&](auto half) {
                return vmlal_n_s16(vmlal_n_s16(vmovl_s16(half(t3)), half(t2), 4), half(t1), 5);
            };
            auto gyOf = [&](auto half) {
                return vmlal_n_s16(vmlal_n_s16(vmlal_n_s16(vmovl_s16(half(u3)), half(u2), 6), half(u1), 15), half(u0),
                                   20);
            };
            auto low = [](int16x8_t v) { return vget_low_s16(v); };
            auto high = [](int16x8_t v) { return vget_high_s16(v); };
            const int32x4_t aLo = gxOf(low), aHi = gxOf(high), bLo = gyOf(low), bHi = gyOf(high);
            vst1q_s32(gx + x, aLo);
            vst1q_s32(gx + x + 4, aHi);
            vst1q_s32(gy + x, bLo);
            vst1q_s32(gy + x + 4, bHi);
            vst1q_s16(ox + x, vcombine_s16(vqmovn_s32(aLo), vqmovn_s32(aHi)));
            vst1q_s16(oy + x, vcombine_s16(vqmovn_s32(bLo), vqmovn_s32(bHi)));
        }
        sobel7HorizontalScalar(s, d, gx, gy, ox, oy, x, w);
    }

    // 4 pixels at x: 0 (non-edge), 128 (potential) or 255 (established) per lane.
    static uint32x4_t classify4(const ClassifyRow& r, size_t x)
    {
        const uint32x4_t m = vld1q_u32(r.cur + x);
        const int32x4_t g = vmovl_s16(vld1_s16(r.gx + x)), k = vmovl_s16(vld1_s16(r.gy + x));
        const uint32x4_t ax = vreinterpretq_u32_s32(vabsq_s32(g)), ay = vreinterpretq_u32_s32(vabsq_s32(k));
        const uint32x4_t y15 = vshlq_n_u32(ay, 15);
        const uint32x4_t horizontal = vcltq_u32(y15, vmulq_u32(ax, vdupq_n_u32(kTan22p5)));
        const uint32x4_t vertical = vcgtq_u32(y15, vmulq_u32(ax, vdupq_n_u32(kTan67p5)));
        const uint32x4_t negative = vcltq_s32(veorq_s32(g, k), vdupq_n_s32(0));
        auto at = [&](const uint32_t* row, ptrdiff_t o) { return vld1q_u32(row + x + o); };
        const uint32x4_t keepH = vandq_u32(vcgtq_u32(m, at(r.cur, -1)), vcgeq_u32(m, at(r.cur, 1)));
        const uint32x4_t keepV = vandq_u32(vcgtq_u32(m, at(r.above, 0)), vcgeq_u32(m, at(r.below, 0)));
        const uint32x4_t keepN = vandq_u32(vcgtq_u32(m, at(r.above, 1)), vcgtq_u32(m, at(r.below, -1)));
        const uint32x4_t keepP = vandq_u32(vcgtq_u32(m, at(r.above, -1)), vcgtq_u32(m, at(r.below, 1)));
        uint32x4_t keep = vbslq_u32(horizontal, keepH, vbslq_u32(vertical, keepV, vbslq_u32(negative, keepN, keepP)));
        keep = vandq_u32(keep, vcgtq_u32(m, vdupq_n_u32(r.lo)));
        const uint32x4_t strong = vandq_u32(keep, vcgtq_u32(m, vdupq_n_u32(r.hi)));
        return vbslq_u32(strong, vdupq_n_u32(kEstablishedEdge), vandq_u32(keep, vdupq_n_u32(kPotentialEdge)));
    }

    static void classifyRow(const ClassifyRow& r, uint32_t w, Stack& stack)
    {
        size_t x = 0;
        for (; x + 8 <= w; x += 8) {
            const uint16x8_t v16 = vcombine_u16(vmovn_u32(classify4(r, x)), vmovn_u32(classify4(r, x + 4)));
            const uint8x8_t v = vmovn_u16(v16);
            vst1_u8(r.map + x, v);
            uint64_t strong = vget_lane_u64(vreinterpret_u64_u8(vceq_u8(v, vdup_n_u8(kEstablishedEdge))), 0);
            for (size_t lane = 0; strong; ++lane, strong >>= 8)
                if (strong & 0xFF) stack.push(r.mapIndex + x + lane);
        }
        classifyScalar(r, x, w, stack);
    }
    template <class Mag>
    static void classifyRow(const ClassifyRowOf<int32_t, Mag>& r, uint32_t w, Stack& stack)
    {
        classifyScalar(r, 0, w, stack);
    }

    static constexpr auto sobel3 = nrkFilterSobel3x3u8s16V;
    static constexpr auto sobel5 = nrkFilterSobel5x5u8s16V;
    static constexpr auto sobel7 = nrkFilterSobel7x7u8s16V;
    static constexpr auto threshold = nrkFilterThresholdu8_v2V;
};

using M = Members<NeonLanes>;

} // namespace

#define NRK_CANNY_MEMBER(result, c, v, params, body) \
    result v params { return body; }
#include "cpu/norlakCannyMembers.def"
#undef NRK_CANNY_MEMBER
