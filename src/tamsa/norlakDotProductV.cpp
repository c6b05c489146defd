// NEON dot products, distances, sums of absolute differences, vector
// normalisation and cross products, in the summation order of
// cpu/norlakDotProduct.h.
//
// 8-bit products are exact in 16 bits and widened pairwise into four 32-bit
// lanes (signed pairs widened before the unsigned, wrapping addition). Float
// sums keep the sixteen lanes L0..L15 in four registers, fold them lane-wise
// into M, continue in M over the groups of four and add M across pairwise
// ((M0 + M1) + (M2 + M3)); the pairs and the single term after the last
// group are added as the scalar kernels add them.
//
// Window kernels: an 8x8 product is one position at a time, each window row
// a widening multiply into the lanes; the sums of absolute differences take
// sixteen positions at a time, every patch byte broadcast once per call and
// set against sixteen consecutive window columns, each lane summing one
// position in 16 bits (at most 256 x 255). The positions after the last
// whole group of sixteen are done one at a time, a window row per lane set.
#include "cpu/norlakDotProduct.h"
#include "tamsa/norlakV.h"

#include <cstring>
#include <type_traits>

namespace {

using namespace nrk::dot;
using nrk::matrix::dotBytesFrom;

inline uint8x16_t load16(const uint8_t* p) { return vld1q_u8(p); }
inline int8x16_t load16(const int8_t* p) { return vld1q_s8(p); }
inline uint8x8_t load8(const uint8_t* p) { return vld1_u8(p); }
inline int8x8_t load8(const int8_t* p) { return vld1_s8(p); }

inline uint32x4_t mulAdd(uint32x4_t acc, uint8x8_t a, uint8x8_t b) { return vpadalq_u16(acc, vmull_u8(a, b)); }
inline uint32x4_t mulAdd(uint32x4_t acc, int8x8_t a, int8x8_t b)
{
    return vaddq_u32(acc, vreinterpretq_u32_s32(vpaddlq_s16(vmull_s8(a, b))));
}
inline uint32x4_t mulAdd(uint32x4_t acc, uint8x16_t a, uint8x16_t b)
{
    acc = vpadalq_u16(acc, vmull_u8(vget_low_u8(a), vget_low_u8(b)));
    return vpadalq_u16(acc, vmull_high_u8(a, b));
}
inline uint32x4_t mulAdd(uint32x4_t acc, int8x16_t a, int8x16_t b)
{
    acc = vaddq_u32(acc, vreinterpretq_u32_s32(vpaddlq_s16(vmull_s8(vget_low_s8(a), vget_low_s8(b)))));
    return vaddq_u32(acc, vreinterpretq_u32_s32(vpaddlq_s16(vmull_high_s8(a, b))));
}

// Sixteen 8-bit elements as four float vectors, and four of them as one.
inline void toFloats(int8x16_t v, float32x4_t f[4])
{
    const int16x8_t lo = vmovl_s8(vget_low_s8(v)), hi = vmovl_high_s8(v);
    f[0] = vcvtq_f32_s32(vmovl_s16(vget_low_s16(lo)));
    f[1] = vcvtq_f32_s32(vmovl_high_s16(lo));
    f[2] = vcvtq_f32_s32(vmovl_s16(vget_low_s16(hi)));
    f[3] = vcvtq_f32_s32(vmovl_high_s16(hi));
}
inline void toFloats(uint8x16_t v, float32x4_t f[4])
{
    const uint16x8_t lo = vmovl_u8(vget_low_u8(v)), hi = vmovl_high_u8(v);
    f[0] = vcvtq_f32_u32(vmovl_u16(vget_low_u16(lo)));
    f[1] = vcvtq_f32_u32(vmovl_high_u16(lo));
    f[2] = vcvtq_f32_u32(vmovl_u16(vget_low_u16(hi)));
    f[3] = vcvtq_f32_u32(vmovl_high_u16(hi));
}
// Four bytes read as one word, so that nothing past them is touched.
inline float32x4_t fourToFloats(const int8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return vcvtq_f32_s32(vmovl_s16(vget_low_s16(vmovl_s8(vreinterpret_s8_u32(vdup_n_u32(w))))));
}
inline float32x4_t fourToFloats(const uint8_t* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return vcvtq_f32_u32(vmovl_u16(vget_low_u16(vmovl_u8(vreinterpret_u8_u32(vdup_n_u32(w))))));
}

// float(p[k]) x s, sixteen, four or one at a time.
template <class T>
struct Scaled {
    const T* p;
    float s;
    void x16(uint32_t k, float32x4_t f[4]) const
    {
        if constexpr (std::is_same_v<T, float>) {
            for (int i = 0; i < 4; ++i) f[i] = vld1q_f32(p + k + 4 * i);
        } else {
            toFloats(load16(p + k), f);
        }
        for (int i = 0; i < 4; ++i) f[i] = vmulq_n_f32(f[i], s);
    }
    float32x4_t x4(uint32_t k) const
    {
        if constexpr (std::is_same_v<T, float>)
            return vmulq_n_f32(vld1q_f32(p + k), s);
        else
            return vmulq_n_f32(fourToFloats(p + k), s);
    }
    float x1(uint32_t k) const { return scaled(p[k], s); }
};

struct Prescaled {
    const float* p;
    void x16(uint32_t k, float32x4_t f[4]) const
    {
        for (int i = 0; i < 4; ++i) f[i] = vld1q_f32(p + k + 4 * i);
    }
    float32x4_t x4(uint32_t k) const { return vld1q_f32(p + k); }
    float x1(uint32_t k) const { return p[k]; }
};

// The fixed order over terms given sixteen (t16), four (t4) or one (t1) at
// a time.
template <class T16, class T4, class T1>
float orderedSumV(uint32_t n, T16 t16, T4 t4, T1 t1)
{
    const uint32_t q16 = n / 16 * 16;
    float32x4_t l[4] = {vdupq_n_f32(0.0f), vdupq_n_f32(0.0f), vdupq_n_f32(0.0f), vdupq_n_f32(0.0f)};
    for (uint32_t k = 0; k < q16; k += 16) {
        float32x4_t p[4];
        t16(k, p);
        for (int i = 0; i < 4; ++i) l[i] = vaddq_f32(l[i], p[i]);
    }
    float32x4_t m = vaddq_f32(vaddq_f32(l[0], l[1]), vaddq_f32(l[2], l[3]));
    for (uint32_t k = q16; k + 4 <= n; k += 4) m = vaddq_f32(m, t4(k));
    return finishTail(vaddvq_f32(m), n, t1);
}

template <class A, class B>
float ssdV(const A& a, const B& b, uint32_t n)
{
    auto sq = [](float32x4_t t) { return vmulq_f32(t, t); };
    return orderedSumV(
        n,
        [&](uint32_t k, float32x4_t p[4]) {
            float32x4_t fa[4], fb[4];
            a.x16(k, fa);
            b.x16(k, fb);
            for (int i = 0; i < 4; ++i) p[i] = sq(vsubq_f32(fa[i], fb[i]));
        },
        [&](uint32_t k) { return sq(vsubq_f32(a.x4(k), b.x4(k))); },
        [&](uint32_t k) { return squared(a.x1(k) - b.x1(k)); });
}

// One window of 8 rows of 8 bytes.
inline uint32x4_t window8x8(const uint8x8_t p[8], const uint8_t* win, size_t stride)
{
    uint32x4_t acc = vdupq_n_u32(0);
    for (int r = 0; r < 8; ++r) acc = mulAdd(acc, p[r], vld1_u8(win + r * stride));
    return acc;
}

struct NeonKernels {
    template <class T>
    static uint32_t dot(const T* a, const T* b, uint32_t n)
    {
        uint32x4_t acc0 = vdupq_n_u32(0), acc1 = vdupq_n_u32(0);
        uint32_t k = 0;
        for (; k + 32 <= n; k += 32) {
            acc0 = mulAdd(acc0, load16(a + k), load16(b + k));
            acc1 = mulAdd(acc1, load16(a + k + 16), load16(b + k + 16));
        }
        for (; k + 16 <= n; k += 16) acc0 = mulAdd(acc0, load16(a + k), load16(b + k));
        for (; k + 8 <= n; k += 8) acc1 = mulAdd(acc1, load8(a + k), load8(b + k));
        return vaddvq_u32(vaddq_u32(acc0, acc1)) + dotBytesFrom(a, b, k, n);
    }

    // A is loaded once for the four products; the four sums are added
    // across pairwise into one vector.
    template <class T>
    static void dot4(const T* a, const T* const b[4], uint32_t n, uint32_t out[4])
    {
        uint32x4_t acc[4] = {vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0), vdupq_n_u32(0)};
        uint32_t k = 0;
        for (; k + 16 <= n; k += 16) {
            const auto va = load16(a + k);
            for (int i = 0; i < 4; ++i) acc[i] = mulAdd(acc[i], va, load16(b[i] + k));
        }
        for (; k + 8 <= n; k += 8) {
            const auto va = load8(a + k);
            for (int i = 0; i < 4; ++i) acc[i] = mulAdd(acc[i], va, load8(b[i] + k));
        }
        vst1q_u32(out, vpaddq_u32(vpaddq_u32(acc[0], acc[1]), vpaddq_u32(acc[2], acc[3])));
        for (int i = 0; i < 4; ++i) out[i] += dotBytesFrom(a, b[i], k, n);
    }

    template <class T>
    static void scale4(const uint32_t dots[4], float invA, const float* invB, float* out)
    {
        const uint32x4_t d = vld1q_u32(dots);
        float32x4_t f;
        if constexpr (std::is_signed_v<T>)
            f = vcvtq_f32_s32(vreinterpretq_s32_u32(d));
        else
            f = vcvtq_f32_u32(d);
        vst1q_f32(out, vmulq_f32(vmulq_n_f32(f, invA), vld1q_f32(invB)));
    }

    static float dotF32(const float* a, const float* b, uint32_t n)
    {
        auto prod = [=](uint32_t k) { return vmulq_f32(vld1q_f32(a + k), vld1q_f32(b + k)); };
        return orderedSumV(
            n,
            [&](uint32_t k, float32x4_t p[4]) {
                for (int i = 0; i < 4; ++i) p[i] = prod(k + 4 * i);
            },
            prod, [=](uint32_t k) { return a[k] * b[k]; });
    }

    template <class T>
    static void scaleVector(const T* a, float s, uint32_t n, float* out)
    {
        const Scaled<T> src{a, s};
        uint32_t k = 0;
        for (; k + 16 <= n; k += 16) {
            float32x4_t f[4];
            src.x16(k, f);
            for (int i = 0; i < 4; ++i) vst1q_f32(out + k + 4 * i, f[i]);
        }
        for (; k + 4 <= n; k += 4) vst1q_f32(out + k, src.x4(k));
        for (; k < n; ++k) out[k] = src.x1(k);
    }

    template <class T>
    static float ssd(const T* a, float ia, const T* b, float ib, uint32_t n)
    {
        return ssdV(Scaled<T>{a, ia}, Scaled<T>{b, ib}, n);
    }
    template <class T>
    static float ssdPrescaled(const float* aS, const T* b, float ib, uint32_t n)
    {
        return ssdV(Prescaled{aS}, Scaled<T>{b, ib}, n);
    }

    // Two positions a step, so that the two sums do not wait on each other.
    static void dot8x8Row(const uint8_t* patch, const uint8_t* win, size_t stride, uint32_t count, int32_t* out)
    {
        uint8x8_t p[8];
        for (int r = 0; r < 8; ++r) p[r] = vld1_u8(patch + 8 * r);
        uint32_t j = 0;
        for (; j + 2 <= count; j += 2) {
            const uint32x4_t q = vpaddq_u32(window8x8(p, win + j, stride), window8x8(p, win + j + 1, stride));
            vst1_s32(out + j, vreinterpret_s32_u32(vpadd_u32(vget_low_u32(q), vget_high_u32(q))));
        }
        if (j < count) out[j] = static_cast<int32_t>(vaddvq_u32(window8x8(p, win + j, stride)));
    }

    // Rows of 12 bytes: bytes 0-7, then bytes 4-11 with the patch's first
    // four lanes cleared so that bytes 4-7 count once.
    static uint32_t dot11x12(const uint8_t* patch, const uint8_t* win, size_t stride)
    {
        const uint8x8_t keepHigh = vcreate_u8(0xFFFFFFFF00000000ull);
        uint32x4_t acc = vdupq_n_u32(0);
        for (int r = 0; r < 11; ++r) {
            acc = mulAdd(acc, vld1_u8(patch + 12 * r), vld1_u8(win + r * stride));
            acc = mulAdd(acc, vand_u8(vld1_u8(patch + 12 * r + 4), keepHigh), vld1_u8(win + r * stride + 4));
        }
        return vaddvq_u32(acc);
    }

    // Absolute differences added pairwise into 16-bit lanes (at most 8160
    // a lane), then across (at most 65280).
    template <uint32_t N>
    static uint16_t sad(const uint8_t* a, size_t as, const uint8_t* b, size_t bs)
    {
        uint16x8_t acc = vdupq_n_u16(0);
        if constexpr (N == 8) {
            for (uint32_t r = 0; r < 8; r += 2) {
                const uint8x16_t va = vcombine_u8(vld1_u8(a + r * as), vld1_u8(a + (r + 1) * as));
                const uint8x16_t vb = vcombine_u8(vld1_u8(b + r * bs), vld1_u8(b + (r + 1) * bs));
                acc = vpadalq_u8(acc, vabdq_u8(va, vb));
            }
        } else {
            static_assert(N == 16);
            for (uint32_t r = 0; r < 16; ++r) acc = vpadalq_u8(acc, vabdq_u8(vld1q_u8(a + r * as), vld1q_u8(b + r * bs)));
        }
        return vaddvq_u16(acc);
    }

    template <uint32_t N>
    static void sadRow(const uint8_t* patch, size_t ps, const uint8_t* win, size_t stride, uint32_t count,
                       uint16_t* out)
    {
        uint32_t j = 0;
        if (count >= 16) {
            uint8x16_t p[N * N];
            for (uint32_t i = 0; i < N; ++i)
                for (uint32_t c = 0; c < N; ++c) p[i * N + c] = vdupq_n_u8(patch[i * ps + c]);
            for (; j + 16 <= count; j += 16) {
                uint16x8_t lo = vdupq_n_u16(0), hi = vdupq_n_u16(0);
                for (uint32_t i = 0; i < N; ++i) {
                    const uint8_t* row = win + i * stride + j;
                    for (uint32_t c = 0; c < N; ++c) {
                        const uint8x16_t d = vabdq_u8(p[i * N + c], vld1q_u8(row + c));
                        lo = vaddw_u8(lo, vget_low_u8(d));
                        hi = vaddw_high_u8(hi, d);
                    }
                }
                vst1q_u16(out + j, lo);
                vst1q_u16(out + j + 8, hi);
            }
        }
        for (; j < count; ++j) out[j] = sad<N>(patch, ps, win + j, stride);
    }

    static void cross(const float* a, const float* b, float* c, size_t from, size_t n)
    {
        size_t i = from;
        for (; i + 4 <= n; i += 4) {
            const float32x4x3_t va = vld3q_f32(a + 3 * i), vb = vld3q_f32(b + 3 * i);
            float32x4x3_t r;
            r.val[0] = vsubq_f32(vmulq_f32(va.val[1], vb.val[2]), vmulq_f32(va.val[2], vb.val[1]));
            r.val[1] = vsubq_f32(vmulq_f32(va.val[2], vb.val[0]), vmulq_f32(va.val[0], vb.val[2]));
            r.val[2] = vsubq_f32(vmulq_f32(va.val[0], vb.val[1]), vmulq_f32(va.val[1], vb.val[0]));
            vst3q_f32(c + 3 * i, r);
        }
        ScalarKernels::cross(a, b, c, i, n);
    }
};

} // namespace

NRK_DOT_MEMBERS(V, NeonKernels)
