// Sub-pixel corner refinement (gradient orthogonality) and the bilinear patch
// sampler it shares with the Lucas-Kanade tracker: what the portable and the
// NEON members have in common. The members differ only in how they form the
// two central differences (the same values) and in the lanes of the five
// window sums (an array of four, or a NEON register, in one order), so the
// per-corner iteration and the sums are written once here.
//
// Exactness. Every float expression keeps the grouping written below (no
// contraction, -ffp-contract=off): the weights, the sampler, the sums and the
// update are the same operations in both members, which agree to the bit.
//
// Memory safety. The sampler clamps every tap to the image (the edge
// repeats), so an initial point anywhere, or an estimate that has wandered
// off (even to an infinity or a NaN), reads only pixels that exist. The
// scratch size is counted in 64 bits; a size the scratch service cannot
// express is a refused request (NORLAK_ENORES).
#pragma once

#include "common/norlakArith.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakCorners.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::subpix {

template <class T>
inline const T* rowAt(const T* base, size_t row, uint32_t stride)
{
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(base) + row * stride);
}

// patch (row j, column i), pw x ph packed floats, is the image sampled at
// (cx + i - (pw-1)/2, cy + j - (ph-1)/2): with p = the top-left sample
// position, a = p.x - floor(p.x) and b likewise,
//   p00*(1-a)(1-b) + p01*a(1-b) + p10*(1-a)b + p11*ab, added in this order;
// taps outside the image repeat its edge. Pixels are bytes or floats; the
// stride counts bytes.
// Where a pw x ph patch centred at (cx, cy) reads: the whole-pixel origin of
// its top-left tap (saturated) and the four weights w00, w01, w10, w11.
struct Bilinear {
    int64_t x0, y0;
    float w[4];
};

inline Bilinear bilinearAt(float cx, float cy, uint32_t pw, uint32_t ph)
{
    const float px = cx - static_cast<float>(pw - 1) * 0.5f;
    const float py = cy - static_cast<float>(ph - 1) * 0.5f;
    const float fx = std::floor(px), fy = std::floor(py);
    const float a = px - fx, b = py - fy;
    return {cvtFloorF32ToS32(fx),
            cvtFloorF32ToS32(fy),
            {(1.0f - a) * (1.0f - b), a * (1.0f - b), (1.0f - a) * b, a * b}};
}

// Every tap of the patch (columns x0 .. x0+pw, rows y0 .. y0+ph) in the image.
inline bool tapsInside(const Bilinear& g, uint32_t width, uint32_t height, uint32_t pw, uint32_t ph)
{
    return g.x0 >= 0 && g.y0 >= 0 && g.x0 + int64_t{pw} < int64_t{width} && g.y0 + int64_t{ph} < int64_t{height};
}

// Columns from .. to-1 of one patch row whose taps are all inside: r0 and r1
// are the two source rows at the row's first tap.
template <class T>
inline void bilinearRow(const T* r0, const T* r1, float* out, uint32_t from, uint32_t to, float w00, float w01,
                        float w10, float w11)
{
    for (uint32_t i = from; i < to; ++i)
        out[i] = ((static_cast<float>(r0[i]) * w00 + static_cast<float>(r0[i + 1]) * w01) +
                  static_cast<float>(r1[i]) * w10) +
                 static_cast<float>(r1[i + 1]) * w11;
}

template <class T>
inline void getRectSubPix(const T* src, uint32_t width, uint32_t height, uint32_t srcStride, float* patch,
                          uint32_t pw, uint32_t ph, float cx, float cy)
{
    const Bilinear g = bilinearAt(cx, cy, pw, ph);
    const float w00 = g.w[0], w01 = g.w[1], w10 = g.w[2], w11 = g.w[3];
    // Whole-pixel origin, saturated; every tap below is clamped separately.
    const int64_t x0 = g.x0, y0 = g.y0;
    auto clampTo = [](int64_t v, uint32_t n) { return v < 0 ? int64_t{0} : v >= int64_t{n} ? int64_t{n} - 1 : v; };
    const bool inside = tapsInside(g, width, height, pw, ph);
    for (uint32_t j = 0; j < ph; ++j) {
        float* out = patch + size_t{j} * pw;
        if (inside) {
            const T* r0 = rowAt(src, size_t(y0 + j), srcStride) + size_t(x0);
            bilinearRow(r0, rowAt(r0, 1, srcStride), out, 0, pw, w00, w01, w10, w11);
            continue;
        }
        const T* r0 = rowAt(src, size_t(clampTo(y0 + j, height)), srcStride);
        const T* r1 = rowAt(src, size_t(clampTo(y0 + j + 1, height)), srcStride);
        for (uint32_t i = 0; i < pw; ++i) {
            const size_t c0 = size_t(clampTo(x0 + i, width)), c1 = size_t(clampTo(x0 + i + 1, width));
            out[i] = ((static_cast<float>(r0[c0]) * w00 + static_cast<float>(r0[c1]) * w01) +
                      static_cast<float>(r1[c0]) * w10) +
                     static_cast<float>(r1[c1]) * w11;
        }
    }
}

// Gaussian weights of one direction, i = -r..r: expf(-(i*i) / (r*r)).
inline void gaussWeights(float* m, uint32_t r)
{
    const float coeff = 1.0f / static_cast<float>(uint64_t{r} * r);
    for (int64_t i = -int64_t{r}; i <= int64_t{r}; ++i)
        m[i + r] = std::exp(static_cast<float>(-(i * i)) * coeff);
}

// Geometry of one call: half sizes, window and patch sizes. A half size
// from 2^31 - 1 up wraps the 32-bit sides (blockWidth 2^31 gave a window 1
// wide, its corners refined on it as a success); n, the window's element
// count, is formed from the exact sides instead (capped at 2^40), so that
// the scratch request of such a window is one the service refuses.
struct Window {
    uint32_t w, h, ww, wh, pw, ph;
    uint64_t n;
    explicit Window(uint32_t bw, uint32_t bh)
        : w(bw), h(bh), ww(2 * bw + 1), wh(2 * bh + 1), pw(2 * bw + 3), ph(2 * bh + 3),
          n(std::min<uint64_t>(nrk::scratchProduct(2 * uint64_t{bw} + 1, 2 * uint64_t{bh} + 1), uint64_t{1} << 40))
    {
    }
};

// The five window sums of one iteration.
struct Sums {
    float a, b, c, bb1, bb2;
};

// One window pixel's terms: gxx = tx^2 w, gxy = tx ty w, gyy = ty^2 w,
// gxx px + py gxy and gxy px + py gyy, each product rounded as written.
inline void addTerms(Sums& s, float tx, float ty, float wt, float px, float py)
{
    const float gxx = (tx * tx) * wt, gxy = (tx * ty) * wt, gyy = (ty * ty) * wt;
    s.a += gxx;
    s.b += gxy;
    s.c += gyy;
    s.bb1 += gxx * px + py * gxy;
    s.bb2 += gxy * px + py * gyy;
}

// Four float lanes as the compiler's generic vector type, the portable
// member's vectors: +, - and * lane by lane, each lane rounded as a float
// (no contraction), the same operations as the NEON member's registers.
// GCC and clang turn them into the target's vector instructions (or four
// scalar ones); an array of four would leave the compiler to find the
// vectors itself, which GCC does not do here (the sums then run one float
// at a time, four times the NEON member's instructions).
struct LanesC {
    typedef float V __attribute__((vector_size(16)));
    static V dup(float f) { return V{f, f, f, f}; }
    static V iota() { return V{0.0f, 1.0f, 2.0f, 3.0f}; }
    static V load(const float* p)
    {
        V r;
        std::memcpy(&r, p, sizeof r);
        return r;
    }
    static V add(V a, V b) { return a + b; }
    static V sub(V a, V b) { return a - b; }
    static V mul(V a, V b) { return a * b; }
    static float join(V a) { return (a[0] + a[1]) + (a[2] + a[3]); }
};

// The five window sums of gradients dx, dy and weights m (g.wh rows of g.ww),
// in the one order both members add them, so that they agree to the bit: a
// refinement that does not converge repeats its step up to maxIterations
// times, and any difference in the sums' last bits grows with every step.
// Each sum keeps four lanes and a scalar over the whole window; in every row
// lane k takes the columns 4b + k of the whole four-column blocks, in block
// order, and the scalar the ww % 4 columns after them, in column order. The
// result is ((lane 0 + lane 1) + (lane 2 + lane 3)) + scalar. Column offsets
// are (i + k) - w, formed as (float(i) + k) - w.
//
// L: V, dup(f), iota() = {0, 1, 2, 3}, load(p), add, sub, mul (lane by
// lane) and join(v) = (v0 + v1) + (v2 + v3).
template <class L>
inline Sums windowSums(const float* dx, const float* dy, const float* m, const Window& g)
{
    using V = typename L::V;
    const V zero = L::dup(0.0f), lane = L::iota();
    V va = zero, vb = zero, vc = zero, v1 = zero, v2 = zero;
    Sums s{0, 0, 0, 0, 0};
    const uint32_t blocks = g.ww & ~3u;
    const float fw = static_cast<float>(g.w), fh = static_cast<float>(g.h);
    const V vfw = L::dup(fw);
    for (uint32_t j = 0; j < g.wh; ++j) {
        const float py = static_cast<float>(j) - fh;
        const V vpy = L::dup(py);
        const size_t r = size_t{j} * g.ww;
        uint32_t i = 0;
        for (; i < blocks; i += 4) {
            const V px = L::sub(L::add(L::dup(static_cast<float>(i)), lane), vfw);
            const V tx = L::load(dx + r + i), ty = L::load(dy + r + i), wt = L::load(m + r + i);
            const V gxx = L::mul(L::mul(tx, tx), wt);
            const V gxy = L::mul(L::mul(tx, ty), wt);
            const V gyy = L::mul(L::mul(ty, ty), wt);
            va = L::add(va, gxx);
            vb = L::add(vb, gxy);
            vc = L::add(vc, gyy);
            v1 = L::add(v1, L::add(L::mul(gxx, px), L::mul(vpy, gxy)));
            v2 = L::add(v2, L::add(L::mul(gxy, px), L::mul(vpy, gyy)));
        }
        for (; i < g.ww; ++i) addTerms(s, dx[r + i], dy[r + i], m[r + i], static_cast<float>(i) - fw, py);
    }
    return Sums{L::join(va) + s.a, L::join(vb) + s.b, L::join(vc) + s.c, L::join(v1) + s.bb1,
                L::join(v2) + s.bb2};
}

// Refines every corner. grads(patch, gx, gy) forms the central differences
// of the patch interior; sums(gx, gy, mask) forms the five sums. Buffers:
// mask (n), gx, gy (n each), patch (pw*ph).
template <class Grads, class SumsOf>
void refineCorners(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, const Window& g,
                   uint32_t maxIterations, float stopCriteria, const uint32_t* xyInitial, uint32_t nCorners,
                   float* xyOut, float* mask, float* gx, float* gy, float* patch, Grads grads, SumsOf sums)
{
    const float stop2 = stopCriteria * stopCriteria;
    const float fw = static_cast<float>(g.w), fh = static_cast<float>(g.h);
    for (uint32_t k = 0; k < nCorners; ++k) {
        const float A = static_cast<float>(xyInitial[2 * size_t{k}]);
        const float B = static_cast<float>(xyInitial[2 * size_t{k} + 1]);
        float C = A, D = B;
        uint32_t iter = 0;
        for (;;) {
            getRectSubPix(src, width, height, srcStride, patch, g.pw, g.ph, C, D);
            grads(patch, gx, gy);
            const Sums s = sums(gx, gy, mask);
            const float det = s.a * s.c - s.b * s.b;
            if (std::fabs(det) > 0x1p-46f) {
                const float inv = 1.0f / det;
                C = ((inv * s.c) * s.bb1 + C) - (inv * s.b) * s.bb2;
                D = (D - (inv * s.b) * s.bb1) + (inv * s.a) * s.bb2;
            }
            ++iter;
            // Distance from the initial point, not the last step.
            const float dx = C - A, dy = D - B;
            if (iter >= maxIterations || !(stop2 < dx * dx + dy * dy)) break;
        }
        const bool keep = std::fabs(C - A) <= fw && std::fabs(D - B) <= fh;
        xyOut[2 * size_t{k}] = keep ? C : A;
        xyOut[2 * size_t{k} + 1] = keep ? D : B;
    }
}

// Weights for column i = -w..w and row j = -h..h: mask[j][i] = maskX[i] *
// maskY[j], row-major.
inline void formMask(float* mask, const float* maskX, const float* maskY, const Window& g)
{
    for (uint32_t j = 0; j < g.wh; ++j)
        for (uint32_t i = 0; i < g.ww; ++i) mask[size_t{j} * g.ww + i] = maskX[i] * maskY[j];
}

} // namespace nrk::subpix
