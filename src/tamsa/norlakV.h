// NEON portability: the real <arm_neon.h> on aarch64; elsewhere SIMDe's
// emulation under the same names, with the instructions whose emulated
// results would differ from the hardware replaced by exact versions. NEON
// implementations include only this header.
#pragma once

#include "common/norlakArith.h"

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

} // namespace nrk::neon_exact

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
// The emulation multiplies 32-bit lanes as signed int, whose overflow is
// undefined; the hardware product wraps modulo 2^32.
#undef vmulq_u32
#undef vmlaq_u32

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
    float v[4];
    uint32_t r[4];
    simde_vst1q_f32(v, a);
    for (int i = 0; i < 4; ++i) r[i] = nrk::cvtF32ToU32(v[i]);
    return simde_vld1q_u32(r);
}
inline uint32x2_t vcvt_u32_f32(float32x2_t a)
{
    float v[2];
    uint32_t r[2];
    simde_vst1_f32(v, a);
    for (int i = 0; i < 2; ++i) r[i] = nrk::cvtF32ToU32(v[i]);
    return simde_vld1_u32(r);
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
inline float vaddvq_f32(float32x4_t a)
{
    float v[4];
    simde_vst1q_f32(v, a);
    return nrk::addAcross4(v[0], v[1], v[2], v[3]);
}
#endif
