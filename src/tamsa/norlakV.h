// NEON portability: the real <arm_neon.h> on aarch64; elsewhere SIMDe's
// emulation under the same names, with the instructions whose emulated
// results would differ from the hardware replaced by exact versions. NEON
// implementations include only this header.
#pragma once

#include "common/norlakArith.h"

#include <cstdint>
#include <limits>
#include <type_traits>

#if defined(__aarch64__)
#include <arm_neon.h>
#else
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/arm/neon.h>

namespace nrk::neon_exact {

template <class V, int N, class F>
inline V lanewise(V a, F f)
{
    float in[N], out[N];
    if constexpr (N == 4)
        simde_vst1q_f32(in, a);
    else
        simde_vst1_f32(in, a);
    for (int i = 0; i < N; ++i) out[i] = f(in[i]);
    if constexpr (N == 4)
        return simde_vld1q_f32(out);
    else
        return simde_vld1_f32(out);
}

template <class V, int N, class F>
inline V lanewise2(V a, V b, F f)
{
    float x[N], y[N], out[N];
    if constexpr (N == 4) {
        simde_vst1q_f32(x, a);
        simde_vst1q_f32(y, b);
    } else {
        simde_vst1_f32(x, a);
        simde_vst1_f32(y, b);
    }
    for (int i = 0; i < N; ++i) out[i] = f(x[i], y[i]);
    if constexpr (N == 4)
        return simde_vld1q_f32(out);
    else
        return simde_vld1_f32(out);
}

// A float vector of N lanes converted lane by lane to 32-bit integers by f
// (a float to uint32_t or int32_t conversion), as a vector R.
template <class R, int N, class V, class F>
inline R toIntegers(V a, F f)
{
    using T = decltype(f(0.0f));
    float in[N];
    T out[N];
    if constexpr (N == 4)
        simde_vst1q_f32(in, a);
    else
        simde_vst1_f32(in, a);
    for (int i = 0; i < N; ++i) out[i] = f(in[i]);
    if constexpr (std::is_same_v<T, int32_t>)
        return simde_vld1q_s32(out);
    else if constexpr (N == 4)
        return simde_vld1q_u32(out);
    else
        return simde_vld1_u32(out);
}

// SRSHL / URSHL / SQRSHL / UQRSHL on one lane: the count is the signed low
// byte of the shift lane; a negative count shifts right rounding half up;
// the intermediate is unbounded; the result keeps the low bits or saturates.
template <class T>
inline T shiftLane(T a, int64_t count, bool saturate)
{
    constexpr int bits = sizeof(T) * 8;
    const int shift = static_cast<int8_t>(static_cast<uint8_t>(count));
    const int64_t v = a;
    int64_t r;
    if (shift < 0) {
        const int n = -shift;
        r = n > 40 ? 0 : (v + (int64_t{1} << (n - 1))) >> n;
    } else if (v == 0 || shift == 0) {
        r = v;
    } else if (shift >= bits) {
        if (!saturate) return 0;
        r = v < 0 ? INT64_MIN : INT64_MAX;
    } else {
        r = v * (int64_t{1} << shift);
    }
    if (saturate) {
        constexpr int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
        return static_cast<T>(r < lo ? lo : (r > hi ? hi : r));
    }
    return static_cast<T>(static_cast<std::make_unsigned_t<T>>(static_cast<uint64_t>(r)));
}

} // namespace nrk::neon_exact

// Rounding shifts by register: the emulation rounds with a sum that
// overflows, and gets a right shift by the full lane width wrong; the
// saturating forms it does not provide.
#undef vrshlq_s32
#undef vrshlq_u16
#define NRK_EXACT_SHIFT(name, V, T, C, CT, N, saturate, load, store, storeCount) \
    inline V name(V a, C b) \
    { \
        T x[N]; \
        CT c[N]; \
        store(x, a); \
        storeCount(c, b); \
        for (int i = 0; i < N; ++i) x[i] = nrk::neon_exact::shiftLane<T>(x[i], c[i], saturate); \
        return load(x); \
    }
NRK_EXACT_SHIFT(vrshlq_s32, int32x4_t, int32_t, int32x4_t, int32_t, 4, false, simde_vld1q_s32, simde_vst1q_s32,
                simde_vst1q_s32)
NRK_EXACT_SHIFT(vqrshlq_s32, int32x4_t, int32_t, int32x4_t, int32_t, 4, true, simde_vld1q_s32, simde_vst1q_s32,
                simde_vst1q_s32)
NRK_EXACT_SHIFT(vrshlq_u16, uint16x8_t, uint16_t, int16x8_t, int16_t, 8, false, simde_vld1q_u16, simde_vst1q_u16,
                simde_vst1q_s16)
NRK_EXACT_SHIFT(vqrshlq_u16, uint16x8_t, uint16_t, int16x8_t, int16_t, 8, true, simde_vld1q_u16, simde_vst1q_u16,
                simde_vst1q_s16)
#undef NRK_EXACT_SHIFT

// Not provided by the emulation: FCVTMS (floor, saturating, NaN to 0) and
// FDIV, both exact in IEEE single precision on every host.
#undef vcvtmq_s32_f32
#undef vdivq_f32
// The hardware estimate is an 8-bit table; x86's is not.
#undef vrecpeq_f32
#undef vrecpe_f32
#undef vrsqrteq_f32
#undef vrsqrte_f32
// The hardware step is fused and gives 2 (1.5) for 0 times infinity.
#undef vrecpsq_f32
#undef vrecps_f32
#undef vrsqrtsq_f32
#undef vrsqrts_f32
// The hardware adds across lanes pairwise.
#undef vaddvq_f32
// The hardware saturates float to unsigned conversions at 2^32 - 1.
#undef vcvtq_u32_f32
#undef vcvt_u32_f32
// The emulation's rounding doubling multiply does not saturate the one
// product that overflows (-2^31 times -2^31).
#undef vqrdmulhq_n_s32
// The emulation multiplies 32-bit lanes as signed int, whose overflow is
// undefined; the hardware product wraps modulo 2^32.
#undef vmulq_u32
#undef vmlaq_u32
#undef vmlsq_u32

// ABS wraps the lane minimum to itself; the emulation negates it as a
// signed value, whose overflow is undefined.
#undef vabs_s16
#undef vabsq_s16
#undef vabsq_s32
#define NRK_EXACT_ABS(name, V, T, N, load, store) \
    inline V name(V a) \
    { \
        T x[N]; \
        store(x, a); \
        for (int i = 0; i < N; ++i) { \
            using U = std::make_unsigned_t<T>; \
            const U u = static_cast<U>(x[i]); \
            x[i] = static_cast<T>(x[i] < 0 ? static_cast<U>(U{0} - u) : u); \
        } \
        return load(x); \
    }
NRK_EXACT_ABS(vabs_s16, int16x4_t, int16_t, 4, simde_vld1_s16, simde_vst1_s16)
NRK_EXACT_ABS(vabsq_s16, int16x8_t, int16_t, 8, simde_vld1q_s16, simde_vst1q_s16)
NRK_EXACT_ABS(vabsq_s32, int32x4_t, int32_t, 4, simde_vld1q_s32, simde_vst1q_s32)
#undef NRK_EXACT_ABS

inline int32x4_t vcvtmq_s32_f32(float32x4_t a) { return simde_vcvtq_s32_f32(simde_vrndmq_f32(a)); }
inline float32x4_t vdivq_f32(float32x4_t a, float32x4_t b)
{
    return nrk::neon_exact::lanewise2<float32x4_t, 4>(a, b, [](float x, float y) { return x / y; });
}
inline float32x4_t vrecpeq_f32(float32x4_t a) { return nrk::neon_exact::lanewise<float32x4_t, 4>(a, nrk::recipEstimate); }
inline float32x2_t vrecpe_f32(float32x2_t a) { return nrk::neon_exact::lanewise<float32x2_t, 2>(a, nrk::recipEstimate); }
inline float32x4_t vrsqrteq_f32(float32x4_t a) { return nrk::neon_exact::lanewise<float32x4_t, 4>(a, nrk::rsqrtEstimate); }
inline float32x2_t vrsqrte_f32(float32x2_t a) { return nrk::neon_exact::lanewise<float32x2_t, 2>(a, nrk::rsqrtEstimate); }
inline float32x4_t vrecpsq_f32(float32x4_t a, float32x4_t b)
{
    return nrk::neon_exact::lanewise2<float32x4_t, 4>(a, b, nrk::recipStep);
}
inline float32x2_t vrecps_f32(float32x2_t a, float32x2_t b)
{
    return nrk::neon_exact::lanewise2<float32x2_t, 2>(a, b, nrk::recipStep);
}
inline float32x4_t vrsqrtsq_f32(float32x4_t a, float32x4_t b)
{
    return nrk::neon_exact::lanewise2<float32x4_t, 4>(a, b, nrk::rsqrtStep);
}
inline float32x2_t vrsqrts_f32(float32x2_t a, float32x2_t b)
{
    return nrk::neon_exact::lanewise2<float32x2_t, 2>(a, b, nrk::rsqrtStep);
}
inline uint32x4_t vcvtq_u32_f32(float32x4_t a)
{
    return nrk::neon_exact::toIntegers<uint32x4_t, 4>(a, nrk::cvtF32ToU32);
}
// Missing from SIMDe: FCVTZU with fraction bits, a * 2^n truncated and
// saturated. The scaling by a power of two is exact below overflow, and an
// overflow to infinity saturates as the exact product would.
inline uint32x4_t vcvtq_n_u32_f32(float32x4_t a, int n)
{
    const float scale = static_cast<float>(uint64_t{1} << n);
    return nrk::neon_exact::toIntegers<uint32x4_t, 4>(a, [scale](float v) { return nrk::cvtF32ToU32(v * scale); });
}
inline uint32x2_t vcvt_u32_f32(float32x2_t a)
{
    return nrk::neon_exact::toIntegers<uint32x2_t, 2>(a, nrk::cvtF32ToU32);
}
inline uint32x4_t vmulq_u32(uint32x4_t a, uint32x4_t b)
{
    uint32_t x[4], y[4];
    simde_vst1q_u32(x, a);
    simde_vst1q_u32(y, b);
    for (int i = 0; i < 4; ++i) x[i] *= y[i];
    return simde_vld1q_u32(x);
}
inline uint32x4_t vmlaq_u32(uint32x4_t a, uint32x4_t b, uint32x4_t c) { return simde_vaddq_u32(a, vmulq_u32(b, c)); }
inline uint32x4_t vmlsq_u32(uint32x4_t a, uint32x4_t b, uint32x4_t c) { return simde_vsubq_u32(a, vmulq_u32(b, c)); }
// SQRDMULH: (2ab + 2^31) >> 32, saturated.
inline int32x4_t vqrdmulhq_n_s32(int32x4_t a, int32_t b)
{
    int32_t x[4];
    simde_vst1q_s32(x, a);
    for (int i = 0; i < 4; ++i) {
        const int64_t r = (int64_t{x[i]} * b + (int64_t{1} << 30)) >> 31;
        x[i] = r > INT32_MAX ? INT32_MAX : static_cast<int32_t>(r);
    }
    return simde_vld1q_s32(x);
}
inline float vaddvq_f32(float32x4_t a)
{
    float v[4];
    simde_vst1q_f32(v, a);
    return nrk::addAcross4(v[0], v[1], v[2], v[3]);
}
// Missing from SIMDe: the IEEE square root and division, correctly rounded
// per lane as the hardware does them.
inline float32x4_t vsqrtq_f32(float32x4_t a)
{
    return nrk::neon_exact::lanewise<float32x4_t, 4>(a, [](float v) { return std::sqrt(v); });
}
inline float64x2_t vdivq_f64(float64x2_t a, float64x2_t b)
{
    double x[2], y[2];
    simde_vst1q_f64(x, a);
    simde_vst1q_f64(y, b);
    for (int i = 0; i < 2; ++i) x[i] /= y[i];
    return simde_vld1q_f64(x);
}
inline float64x2_t vsqrtq_f64(float64x2_t a)
{
    double x[2];
    simde_vst1q_f64(x, a);
    for (double& v : x) v = std::sqrt(v);
    return simde_vld1q_f64(x);
}
// Missing from SIMDe: FCVTL2 and FCVTN2, the upper half of a float vector
// widened to double, and doubles narrowed into the upper half.
inline float64x2_t vcvt_high_f64_f32(float32x4_t a) { return simde_vcvt_f64_f32(simde_vget_high_f32(a)); }
inline float32x4_t vcvt_high_f32_f64(float32x2_t low, float64x2_t a)
{
    return simde_vcombine_f32(low, simde_vcvt_f32_f64(a));
}
// Missing from SIMDe: FRINTA, rounding half away from zero.
inline float64x2_t vrndaq_f64(float64x2_t a)
{
    double x[2];
    simde_vst1q_f64(x, a);
    for (double& v : x) v = std::round(v);
    return simde_vld1q_f64(x);
}
// Missing from SIMDe: FCVTAS, rounding half away from zero, saturating, NaN
// to 0.
inline int32x4_t vcvtaq_s32_f32(float32x4_t a)
{
    return nrk::neon_exact::toIntegers<int32x4_t, 4>(a, nrk::cvtRoundAwayF32ToS32);
}
// Missing from SIMDe: FCVTAU, rounding half away from zero, saturating
// (negative values to 0), NaN to 0.
inline uint32x4_t vcvtaq_u32_f32(float32x4_t a)
{
    return nrk::neon_exact::toIntegers<uint32x4_t, 4>(a, nrk::cvtRoundAwayF32ToU32);
}
#endif

namespace nrk::v {

// 64 bytes in four registers: one four-register load or store on aarch64;
// elsewhere four single loads, since the emulation copies a register
// structure byte by byte.
inline uint8x16x4_t load64(const uint8_t* p)
{
#if defined(__aarch64__)
    return vld1q_u8_x4(p);
#else
    uint8x16x4_t v;
    for (int k = 0; k < 4; ++k) v.val[k] = vld1q_u8(p + 16 * k);
    return v;
#endif
}

inline void store64(uint8_t* p, const uint8x16x4_t& v)
{
#if defined(__aarch64__)
    vst1q_u8_x4(p, v);
#else
    for (int k = 0; k < 4; ++k) vst1q_u8(p + 16 * k, v.val[k]);
#endif
}

// Copies n >= 16 bytes between ranges that share none: 64 bytes a step,
// then 16, then one last vector ending at the last byte (it rewrites bytes
// already copied with the same values).
inline void copyDisjoint(uint8_t* d, const uint8_t* s, size_t n)
{
    size_t i = 0;
    // Against the end pointer: a load and a store that step their addresses
    // and a compare, four instructions a step.
    for (const uint8_t* const end = s + n / 64 * 64; s + i != end; i += 64) store64(d + i, load64(s + i));
    for (; i + 16 <= n; i += 16) vst1q_u8(d + i, vld1q_u8(s + i));
    if (i < n) vst1q_u8(d + n - 16, vld1q_u8(s + n - 16));
}

} // namespace nrk::v
