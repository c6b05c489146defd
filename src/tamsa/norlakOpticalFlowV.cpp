// NEON kernels of the Lucas-Kanade tracker.
// - Derivatives (calcIxIy_32f_): four columns a vector, the last vector
//   ending at the row's last column; the (ix, iy) pairs stored interleaved
//   by one two-register store; the lanes evaluate the portable expression
//   (cpu/norlakOpticalFlow.h) in its order, and rows narrower than a vector
//   go through that expression.
// - Mismatch sums of a Gauss-Newton step (lkMismatch_): the pair in two
//   lanes, four pixels' derivatives loaded by one four-register load.
// - Gradient matrix sums (lkGradientMatrix_): (ix*ix, iy*iy) in two lanes,
//   ix*iy in a scalar, four pixels' derivatives a load.
// - Bilinear windows (lkBilinearWindow_): blocks of 8 (narrow windows: 4)
//   columns walked down the window, so that each source row is loaded and
//   converted once for the two output rows it feeds.
#include "common/norlakHelper.h"
#include "cpu/norlakCornerSubPix.h"
#include "cpu/norlakOpticalFlow.h"
#include "tamsa/norlakV.h"

#include <algorithm>
#include <cstring>

namespace {

#define NRK_FLOW_INLINE inline __attribute__((always_inline))

// One source row at a block of W columns: a holds columns c .. c+W-1 and b
// columns c+1 .. c+W, as floats, four a vector.
template <uint32_t W>
struct Taps {
    float32x4_t a[W / 4], b[W / 4];
};

NRK_FLOW_INLINE float32x4_t lowToF32(uint16x8_t v) { return vcvtq_f32_u32(vmovl_u16(vget_low_u16(v))); }

template <uint32_t W>
NRK_FLOW_INLINE Taps<W> tapsAt(const uint8_t* p)
{
    Taps<W> t;
    if constexpr (W == 8) {
        const uint16x8_t a = vmovl_u8(vld1_u8(p)), b = vmovl_u8(vld1_u8(p + 1));
        t.a[0] = lowToF32(a);
        t.a[1] = vcvtq_f32_u32(vmovl_high_u16(a));
        t.b[0] = lowToF32(b);
        t.b[1] = vcvtq_f32_u32(vmovl_high_u16(b));
    } else {
        // Four bytes each: a wider load could pass the window's last tap.
        uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + 1, 4);
        t.a[0] = lowToF32(vmovl_u8(vcreate_u8(a)));
        t.b[0] = lowToF32(vmovl_u8(vcreate_u8(b)));
    }
    return t;
}

// The window in blocks of W columns (the last block ends at the window's
// last column and may recompute columns of its predecessor); top row r0 and
// bottom row r1 of an output row, added in the portable order.
template <uint32_t W>
NRK_FLOW_INLINE void bilinearBlocks(const uint8_t* src, uint32_t stride, float* out, uint32_t pw, uint32_t ph,
                                    const float32x4_t* w)
{
    for (uint32_t i = 0; i < pw; i += W) {
        const uint32_t c = std::min(i, pw - W);
        const uint8_t* s = src + c;
        float* o = out + c;
        Taps<W> top = tapsAt<W>(s);
        for (uint32_t j = 0; j < ph; ++j, o += pw) {
            s += stride;
            const Taps<W> bottom = tapsAt<W>(s);
            for (uint32_t k = 0; k < W / 4; ++k) {
                const float32x4_t upper = vaddq_f32(vmulq_f32(top.a[k], w[0]), vmulq_f32(top.b[k], w[1]));
                const float32x4_t v =
                    vaddq_f32(vaddq_f32(upper, vmulq_f32(bottom.a[k], w[2])), vmulq_f32(bottom.b[k], w[3]));
                vst1q_f32(o + 4 * k, v);
            }
            top = bottom;
        }
    }
}

} // namespace

void lkBilinearWindowV(const uint8_t* src, uint32_t stride, float32_t* out, uint32_t pw, uint32_t ph,
                       const float32_t* w)
{
    const float32x4_t wv[4] = {vdupq_n_f32(w[0]), vdupq_n_f32(w[1]), vdupq_n_f32(w[2]), vdupq_n_f32(w[3])};
    if (pw >= 8)
        bilinearBlocks<8>(src, stride, out, pw, ph, wv);
    else if (pw >= 4)
        bilinearBlocks<4>(src, stride, out, pw, ph, wv);
    else
        for (uint32_t j = 0; j < ph; ++j, src += stride)
            nrk::subpix::bilinearRow(src, src + stride, out + size_t{j} * pw, 0, pw, w[0], w[1], w[2], w[3]);
}

void calcIxIy_32fV(const float32_t* src, float32_t* ix, float32_t* iy, float32_t* ixiy, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return;
    const uint32_t w = static_cast<uint32_t>(width);
    if (w < 4) {
        for (uint32_t r = 0; r < static_cast<uint32_t>(height); ++r) nrk::flow::ixIyRange(src, ix, iy, ixiy, w, r, 0, w);
        return;
    }
    const size_t ps = size_t{w} + 2;
    const float32x4_t two = vdupq_n_f32(2.0f), eighth = vdupq_n_f32(0.125f);
    for (uint32_t r = 0; r < static_cast<uint32_t>(height); ++r) {
        const float* r0 = src + size_t{r} * ps;
        const float* r1 = r0 + ps;
        const float* r2 = r1 + ps;
        const size_t o = size_t{r} * w;
        // The last vector ends at the row's last column, rewriting the same
        // values into columns its predecessor wrote.
        for (uint32_t i = 0; i < w; i += 4) {
            const uint32_t x = std::min(i, w - 4);
            // Columns x .. x+3 of the output are patch columns x+1 .. x+4.
            const float32x4_t a0 = vld1q_f32(r0 + x), b0 = vld1q_f32(r0 + x + 1), c0 = vld1q_f32(r0 + x + 2);
            const float32x4_t a1 = vld1q_f32(r1 + x), c1 = vld1q_f32(r1 + x + 2);
            const float32x4_t a2 = vld1q_f32(r2 + x), b2 = vld1q_f32(r2 + x + 1), c2 = vld1q_f32(r2 + x + 2);
            const float32x4_t gx = vmulq_f32(
                vaddq_f32(vaddq_f32(vsubq_f32(c0, a0), vmulq_f32(two, vsubq_f32(c1, a1))), vsubq_f32(c2, a2)), eighth);
            const float32x4_t gy = vmulq_f32(
                vaddq_f32(vaddq_f32(vsubq_f32(a2, a0), vmulq_f32(two, vsubq_f32(b2, b0))), vsubq_f32(c2, c0)), eighth);
            vst1q_f32(ix + o + x, gx);
            vst1q_f32(iy + o + x, gy);
            float32x4x2_t pair;
            pair.val[0] = gx;
            pair.val[1] = gy;
            vst2q_f32(ixiy + 2 * (o + x), pair);
        }
    }
}

void lkGradientMatrixV(const float32_t* ixiy, uint32_t n, float32_t* g)
{
    float32x2_t squares = vdup_n_f32(0.0f);
    float cross = 0.0f;
    const float* d = ixiy;
    for (uint32_t q = n / 4; q; --q, d += 8) {
        const float32x2x4_t v = vld1_f32_x4(d);
        for (int k = 0; k < 4; ++k) {
            squares = vadd_f32(squares, vmul_f32(v.val[k], v.val[k]));
            cross += vget_lane_f32(vmul_lane_f32(v.val[k], v.val[k], 1), 0); // lane 0: ix * iy
        }
    }
    g[0] = vget_lane_f32(squares, 0);
    g[1] = cross;
    g[2] = vget_lane_f32(squares, 1);
    nrk::flow::gradientRange(ixiy, n & ~3u, n, g);
}

void lkMismatchV(const float32_t* iw, const float32_t* jw, const float32_t* ixiy, uint32_t n, float32_t* b)
{
    // (b1, b2) in one pair of lanes: each pixel's (ix, iy) times its
    // mismatch, added in window order as the portable loop does.
    float32x2_t acc = vld1_f32(b);
    const float *a = iw, *j = jw, *g = ixiy;
    for (uint32_t q = n / 4; q; --q, a += 4, j += 4, g += 8) {
        const float32x4_t e = vsubq_f32(vld1q_f32(a), vld1q_f32(j));
        const float32x2x4_t d = vld1_f32_x4(g);
        acc = vadd_f32(acc, vmul_laneq_f32(d.val[0], e, 0));
        acc = vadd_f32(acc, vmul_laneq_f32(d.val[1], e, 1));
        acc = vadd_f32(acc, vmul_laneq_f32(d.val[2], e, 2));
        acc = vadd_f32(acc, vmul_laneq_f32(d.val[3], e, 3));
    }
    vst1_f32(b, acc);
    nrk::flow::mismatchRange(iw, jw, ixiy, n & ~3u, n, b);
}
