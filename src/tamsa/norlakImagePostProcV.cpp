// NEON wavelet-domain edge weighting: eight LL positions of a row per step.
// Samples are loaded in 16-bit lanes and widened at once: the smoothed
// values and their differences reach 4 * 65535 and need 32 bits. The
// weighting gives the portable worker's exact, saturated results. The
// first position of a row (whose left neighbour is mirrored), the positions
// after the last whole step and the last LL column of an odd-width map are
// done by the portable bodies.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakEdgeWeighting.h"
#include "tamsa/norlakV.h"

namespace {

using nrk::edge::Map;
using nrk::edge::Weights;

struct Wide {
    int32x4_t lo, hi;
};

inline Wide widen(const int16_t* p)
{
    const int16x8_t v = vld1q_s16(p);
    return {vmovl_s16(vget_low_s16(v)), vmovl_s16(vget_high_s16(v))};
}

// a + 2b + c
inline Wide smooth(Wide a, Wide b, Wide c)
{
    return {vaddq_s32(vaddq_s32(a.lo, c.lo), vshlq_n_s32(b.lo, 1)),
            vaddq_s32(vaddq_s32(a.hi, c.hi), vshlq_n_s32(b.hi, 1))};
}
inline Wide absDiff(Wide a, Wide b) { return {vabdq_s32(a.lo, b.lo), vabdq_s32(a.hi, b.hi)}; }

// The portable weigh() on four lanes: the products are widened to 64 bits,
// the gain held at 2^32 - 1 (vqmovn) and a at 2^32 - 1 (vqrshrn: the
// rounding shift), then at 32768.
inline int32x4_t weighHalf(int16x4_t c, int32x4_t G, uint32_t T, const Weights& w)
{
    const uint32x4_t m = vmovl_u16(vreinterpret_u16_s16(vabs_s16(c))); // |-32768| is 32768 as uint16
    const uint32x4_t g = vreinterpretq_u32_s32(G);
    const uint32x2_t factor = vdup_n_u32(w.factor);
    const uint32x4_t fg = vcombine_u32(vqmovn_u64(vmull_u32(vget_low_u32(g), factor)),
                                       vqmovn_u64(vmull_u32(vget_high_u32(g), factor)));
    const uint32x4_t gain = vqaddq_u32(vdupq_n_u32(w.weight), fg);
    const uint32x4_t a = vcombine_u32(vqrshrn_n_u64(vmull_u32(vget_low_u32(m), vget_low_u32(gain)), 15),
                                      vqrshrn_n_u64(vmull_u32(vget_high_u32(m), vget_high_u32(gain)), 15));
    const int32x4_t held = vreinterpretq_s32_u32(vminq_u32(a, vdupq_n_u32(32768)));
    const int32x4_t v = vmaxq_s32(held, vsubq_s32(vreinterpretq_s32_u32(m), vdupq_n_s32(static_cast<int32_t>(T))));
    return vbslq_s32(vcgtq_s32(vmovl_s16(c), vdupq_n_s32(0)), v, vnegq_s32(v));
}

inline void weighEight(int16_t* p, Wide G, uint32_t T, const Weights& w)
{
    const int16x8_t c = vld1q_s16(p);
    const int32x4_t lo = weighHalf(vget_low_s16(c), G.lo, T, w), hi = weighHalf(vget_high_s16(c), G.hi, T, w);
    vst1q_s16(p, vcombine_s16(vqmovn_s32(lo), vqmovn_s32(hi))); // 32768 saturates to 32767
}

inline Wide limit(Wide g, int32_t edgeLimit)
{
    const int32x4_t l = vdupq_n_s32(edgeLimit);
    return {vminq_s32(g.lo, l), vminq_s32(g.hi, l)};
}

} // namespace

void dwt_edge_weightingV(int16_t* p_input, uint32_t width, uint32_t height, size_t stride, uint32_t weight,
                         uint32_t edge_limit, uint32_t hl_threshold, uint32_t hh_threshold,
                         uint32_t edge_denoise_factor)
{
    Map map(p_input, width, height, stride);
    if (edge_limit == 0 || !map.usable()) return;
    const Weights w(weight, edge_denoise_factor, hl_threshold, hh_threshold, edge_limit);
    for (size_t i = 0; i < map.ch; ++i) {
        const int16_t* up = map.line(map.row(static_cast<ptrdiff_t>(i) - 1));
        const int16_t* mid = map.line(i);
        const int16_t* down = map.line(map.row(static_cast<ptrdiff_t>(i) + 1));
        int16_t* top = map.line(i) + map.cw;
        const auto gradientH = [&](size_t j) {
            return absDiff(smooth(widen(up + j), widen(mid + j), widen(down + j)),
                           smooth(widen(up + j + 1), widen(mid + j + 1), widen(down + j + 1)));
        };
        nrk::edge::weighRow(map, i, 0, 1, w);
        // Columns j-1 .. j+8 are read: a step needs j >= 1 and j + 8 < cw.
        size_t j = 1;
        if (i < map.rows) {
            int16_t* bottom = map.line(map.ch + i);
            for (; j + 8 < map.cw; j += 8) {
                const Wide gv = absDiff(smooth(widen(mid + j - 1), widen(mid + j), widen(mid + j + 1)),
                                        smooth(widen(down + j - 1), widen(down + j), widen(down + j + 1)));
                const Wide gh = gradientH(j);
                const Wide gd = {vshrq_n_s32(vaddq_s32(gv.lo, gh.lo), 1), vshrq_n_s32(vaddq_s32(gv.hi, gh.hi), 1)};
                weighEight(bottom + j, limit(gv, w.edgeLimit), w.hlThreshold, w);
                weighEight(top + j, limit(gh, w.edgeLimit), w.hlThreshold, w);
                weighEight(bottom + map.cw + j, limit(gd, w.edgeLimit), w.hhThreshold, w);
            }
        } else {
            // The last LL row of an odd-height map has top-right coefficients only.
            for (; j + 8 < map.cw; j += 8) weighEight(top + j, limit(gradientH(j), w.edgeLimit), w.hlThreshold, w);
        }
        nrk::edge::weighRow(map, i, j, map.cols, w);
    }
    nrk::edge::weighLastColumn(map, w);
}

void nrkEdgeWeightings16V(int16_t* edgeMap, uint32_t edgeMapWidth, uint32_t edgeMapHeight, uint32_t edgeMapStride,
                          uint32_t weight, uint32_t edge_limit, uint32_t hl_threshold, uint32_t hh_threshold,
                          uint32_t edge_denoise_factor)
{
    nrk::edge::weighMap<dwt_edge_weightingV>(edgeMap, edgeMapWidth, edgeMapHeight, edgeMapStride, weight,
                                             edge_limit, hl_threshold, hh_threshold, edge_denoise_factor);
}
