// Float SVD and the Cholesky and LDL solvers in NEON registers. The steps
// are those of the shared cores (norlakSVD.h, norlakSolve.h); this module
// supplies their loops in four-float vectors:
// - element-wise rotations, scalings and row updates, the same values as
//   the portable loops, a scalar tail after the whole vectors;
// - the SVD's dot products and sums of squares in four lane sums (lane q
//   takes the indices congruent to q modulo 4), added across pairwise,
//   (l0 + l1) + (l2 + l3), then the remaining products one by one: the
//   order of nrk::svd::LaneSums, which is their scalar reference;
// - the singular values stay in column order (no sort);
// - 8x8 matrices take a fixed-size path whose rows are two vectors each,
//   with the same sums, so its results equal the general path's bit for bit.
// Cholesky back substitution, cnt = N-1-k terms right of the diagonal,
// cnt >= 4: lane sums over the whole groups of four give the pair sums
// (l0 + l1, l2 + l3); when cnt mod 4 >= 2 the next two products p0, p1 are
// added to them as {(l0 + l1) + p0, (l2 + l3) + p1}; f = (f - pair0) - pair1,
// and a last product (cnt mod 4 = 3) is subtracted on its own. LDL forward
// substitution, i >= 4 terms: y = (y - (l0 + l1)) - (l2 + l3) over the whole
// groups, then the rest one by one. Shorter sums run one term at a time.
#include "common/norlakHelper.h"
#include "cpu/norlakSolve.h"
#include "tamsa/norlakV.h"

namespace {

using nrk::svd::ElementWise;

inline float32x4_t rotatedX(float32x4_t x, float32x4_t y, float32x4_t c, float32x4_t s)
{
    return vaddq_f32(vmulq_f32(c, x), vmulq_f32(s, y));
}
inline float32x4_t rotatedY(float32x4_t x, float32x4_t y, float32x4_t c, float32x4_t s)
{
    return vsubq_f32(vmulq_f32(c, y), vmulq_f32(s, x));
}

struct NeonElementWise {
    static void rotate(float* a, float* b, uint32_t n, float c, float s)
    {
        const float32x4_t vc = vdupq_n_f32(c), vs = vdupq_n_f32(s);
        uint32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            const float32x4_t x = vld1q_f32(a + i), y = vld1q_f32(b + i);
            vst1q_f32(a + i, rotatedX(x, y, vc, vs));
            vst1q_f32(b + i, rotatedY(x, y, vc, vs));
        }
        ElementWise::rotate(a + i, b + i, n - i, c, s);
    }
    // Rows of four or more: whole vectors from the start, and a last vector
    // ending at the row's end. That one is formed from the values as they
    // were before any store and stored last, so where it overlaps the
    // vector before it writes the same values. Shorter rows run one element
    // at a time.
    static void scale(float* a, uint32_t n, float f)
    {
        if (n < 4) return ElementWise::scale(a, n, f);
        const uint32_t t = n - 4;
        const float32x4_t last = vmulq_n_f32(vld1q_f32(a + t), f);
        uint32_t i = 0;
        for (; i + 4 < t; i += 8) {
            vst1q_f32(a + i, vmulq_n_f32(vld1q_f32(a + i), f));
            vst1q_f32(a + i + 4, vmulq_n_f32(vld1q_f32(a + i + 4), f));
        }
        if (i < t) vst1q_f32(a + i, vmulq_n_f32(vld1q_f32(a + i), f));
        vst1q_f32(a + t, last);
    }
    // a and b do not overlap.
    static void subtractScaled(float* a, const float* b, uint32_t n, float d)
    {
        if (n < 4) return ElementWise::subtractScaled(a, b, n, d);
        const uint32_t t = n - 4;
        const float32x4_t last = vsubq_f32(vld1q_f32(a + t), vmulq_n_f32(vld1q_f32(b + t), d));
        uint32_t i = 0;
        for (; i + 4 < t; i += 8) {
            vst1q_f32(a + i, vsubq_f32(vld1q_f32(a + i), vmulq_n_f32(vld1q_f32(b + i), d)));
            vst1q_f32(a + i + 4, vsubq_f32(vld1q_f32(a + i + 4), vmulq_n_f32(vld1q_f32(b + i + 4), d)));
        }
        if (i < t) vst1q_f32(a + i, vsubq_f32(vld1q_f32(a + i), vmulq_n_f32(vld1q_f32(b + i), d)));
        vst1q_f32(a + t, last);
    }
};

// Lane sums of a[i] * b[i] over the whole groups of four. Two groups a step
// still add into the lanes one after the other, keeping the lane order.
inline float32x4_t laneProducts(const float* a, const float* b, uint32_t q4)
{
    float32x4_t acc = vdupq_n_f32(0.0f);
    uint32_t i = 0;
    for (; i + 8 <= q4; i += 8) {
        acc = vaddq_f32(acc, vmulq_f32(vld1q_f32(a + i), vld1q_f32(b + i)));
        acc = vaddq_f32(acc, vmulq_f32(vld1q_f32(a + i + 4), vld1q_f32(b + i + 4)));
    }
    if (i < q4) acc = vaddq_f32(acc, vmulq_f32(vld1q_f32(a + i), vld1q_f32(b + i)));
    return acc;
}

inline float laneDot(const float* a, const float* b, uint32_t n)
{
    const uint32_t q4 = n / 4 * 4;
    float s = vaddvq_f32(laneProducts(a, b, q4));
    for (uint32_t i = q4; i < n; ++i) s = s + a[i] * b[i];
    return s;
}

struct NeonSums : NeonElementWise {
    static float dot(const float* a, const float* b, uint32_t n) { return laneDot(a, b, n); }
    static float sumSquares(const float* a, uint32_t n) { return laneDot(a, a, n); }
    static void rotateNorms(float* a, float* b, uint32_t n, float c, float s, float& an, float& bn)
    {
        const float32x4_t vc = vdupq_n_f32(c), vs = vdupq_n_f32(s);
        float32x4_t sa = vdupq_n_f32(0.0f), sb = sa;
        const uint32_t q4 = n / 4 * 4;
        for (uint32_t i = 0; i < q4; i += 4) {
            const float32x4_t x = vld1q_f32(a + i), y = vld1q_f32(b + i);
            const float32x4_t nx = rotatedX(x, y, vc, vs), ny = rotatedY(x, y, vc, vs);
            vst1q_f32(a + i, nx);
            vst1q_f32(b + i, ny);
            sa = vaddq_f32(sa, vmulq_f32(nx, nx));
            sb = vaddq_f32(sb, vmulq_f32(ny, ny));
        }
        ElementWise::rotate(a + q4, b + q4, n - q4, c, s);
        float ta = vaddvq_f32(sa), tb = vaddvq_f32(sb);
        for (uint32_t i = q4; i < n; ++i) {
            ta = ta + a[i] * a[i];
            tb = tb + b[i] * b[i];
        }
        an = ta;
        bn = tb;
    }
};

// 8x8 rotation of two rows held in two vectors each.
inline void nrkVBLASGivens8_32f(float* a, float* b, float c, float s)
{
    const float32x4_t vc = vdupq_n_f32(c), vs = vdupq_n_f32(s);
    const float32x4_t x0 = vld1q_f32(a), x1 = vld1q_f32(a + 4), y0 = vld1q_f32(b), y1 = vld1q_f32(b + 4);
    vst1q_f32(a, rotatedX(x0, y0, vc, vs));
    vst1q_f32(a + 4, rotatedX(x1, y1, vc, vs));
    vst1q_f32(b, rotatedY(x0, y0, vc, vs));
    vst1q_f32(b + 4, rotatedY(x1, y1, vc, vs));
}

inline float32x4_t lanes8(float32x4_t a0, float32x4_t a1, float32x4_t b0, float32x4_t b1)
{
    return vaddq_f32(vaddq_f32(vdupq_n_f32(0.0f), vmulq_f32(a0, b0)), vmulq_f32(a1, b1));
}

// Every vector of the 8x8 problem (rows of At and of V) is 8 long; the
// length arguments are always 8.
struct NeonSums8 {
    static float dot(const float* a, const float* b, uint32_t)
    {
        return vaddvq_f32(lanes8(vld1q_f32(a), vld1q_f32(a + 4), vld1q_f32(b), vld1q_f32(b + 4)));
    }
    static float sumSquares(const float* a, uint32_t) { return dot(a, a, 8); }
    static void rotate(float* a, float* b, uint32_t, float c, float s) { nrkVBLASGivens8_32f(a, b, c, s); }
    static void rotateNorms(float* a, float* b, uint32_t, float c, float s, float& an, float& bn)
    {
        nrkVBLASGivens8_32f(a, b, c, s);
        const float32x4_t x0 = vld1q_f32(a), x1 = vld1q_f32(a + 4), y0 = vld1q_f32(b), y1 = vld1q_f32(b + 4);
        an = vaddvq_f32(lanes8(x0, x1, x0, x1));
        bn = vaddvq_f32(lanes8(y0, y1, y0, y1));
    }
    static void scale(float* a, uint32_t, float f)
    {
        vst1q_f32(a, vmulq_n_f32(vld1q_f32(a), f));
        vst1q_f32(a + 4, vmulq_n_f32(vld1q_f32(a + 4), f));
    }
    static void subtractScaled(float* a, const float* b, uint32_t, float d)
    {
        vst1q_f32(a, vsubq_f32(vld1q_f32(a), vmulq_n_f32(vld1q_f32(b), d)));
        vst1q_f32(a + 4, vsubq_f32(vld1q_f32(a + 4), vmulq_n_f32(vld1q_f32(b + 4), d)));
    }
};

struct NeonSolveOps : NeonElementWise {
    static float backSubtract(float f, const float* row, const float* x, uint32_t cnt)
    {
        if (cnt < 4) return nrk::solve::SequentialOps::backSubtract(f, row, x, cnt);
        const uint32_t q4 = cnt / 4 * 4;
        const float32x4_t l = laneProducts(row, x, q4);
        float32x2_t pairs = vpadd_f32(vget_low_f32(l), vget_high_f32(l));
        uint32_t i = q4;
        if (cnt % 4 >= 2) {
            pairs = vadd_f32(pairs, vmul_f32(vld1_f32(row + i), vld1_f32(x + i)));
            i += 2;
        }
        f = (f - vget_lane_f32(pairs, 0)) - vget_lane_f32(pairs, 1);
        return nrk::solve::SequentialOps::backSubtract(f, row + i, x + i, cnt - i);
    }
    static float forwardSubtract(float y, const float* row, const float* z, uint32_t cnt)
    {
        if (cnt < 4) return nrk::solve::SequentialOps::forwardSubtract(y, row, z, cnt);
        const uint32_t q4 = cnt / 4 * 4;
        const float32x4_t l = laneProducts(row, z, q4);
        const float32x2_t pairs = vpadd_f32(vget_low_f32(l), vget_high_f32(l));
        y = (y - vget_lane_f32(pairs, 0)) - vget_lane_f32(pairs, 1);
        return nrk::solve::SequentialOps::forwardSubtract(y, row + q4, z + q4, cnt - q4);
    }
};

} // namespace

nrkStatus nrkSVDf32_v2V(const float32_t* A, uint32_t m, uint32_t n, float32_t* w, float32_t* U, float32_t* Vt,
                        float32_t* tmpU, float32_t* tmpV, uint32_t computeFullUV)
{
    if (m == 8 && n == 8) return nrk::svd::decompose<NeonSums8>(A, m, n, w, U, Vt, tmpU, tmpV, computeFullUV, false);
    return nrk::svd::decompose<NeonSums>(A, m, n, w, U, Vt, tmpU, tmpV, computeFullUV, false);
}

void nrkSVDf32V(const float32_t* A, uint32_t m, uint32_t n, float32_t* w, float32_t* U, float32_t* Vt, float32_t* tmpU,
                float32_t* tmpV)
{
    nrkSVDf32_v2V(A, m, n, w, U, Vt, tmpU, tmpV, 0);
}

int32_t nrkSolveCholeskyf32V(float32_t* A, const float32_t* b, float32_t* diag, uint32_t N, float32_t* x)
{
    return nrk::solve::cholesky<NeonSolveOps>(A, b, diag, N, x);
}

int32_t nrkSolveLDLf32V(float32_t* A, const float32_t* b, float32_t* diag, uint32_t N, float32_t* x)
{
    return nrk::solve::ldl<NeonSolveOps>(A, b, diag, N, x);
}
