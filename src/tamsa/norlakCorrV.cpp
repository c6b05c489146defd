// NEON correlation and convolution members: the drivers of
// cpu/norlakCorr.h over NEON row kernels. A window row takes 16 outputs a
// step (8-bit sources: one load widened into two halves per tap), then 8,
// multiplying the source elements, widened to 16 bits, by each broadcast
// tap and accumulating in 32-bit lanes; the columns after the last whole
// step go through the scalar kernel, so no kernel reads or writes past its
// row. The 32-bit lanes hold exact sums where the driver has proven that
// every sum fits int32; other kernels take the wide row, 64-bit lanes eight
// outputs a step. The sums are finished with the instructions that compute
// the scalar rule exactly.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakCorr.h"
#include "tamsa/norlakV.h"

#include <type_traits>

namespace {

using namespace nrk::corr;

inline void load16(const uint8_t* p, int16x8_t* lo, int16x8_t* hi)
{
    const uint8x16_t v = vld1q_u8(p);
    *lo = vreinterpretq_s16_u16(vmovl_u8(vget_low_u8(v)));
    *hi = vreinterpretq_s16_u16(vmovl_u8(vget_high_u8(v)));
}
inline void load16(const int16_t* p, int16x8_t* lo, int16x8_t* hi)
{
    *lo = vld1q_s16(p);
    *hi = vld1q_s16(p + 8);
}
inline int16x8_t load8(const uint8_t* p) { return vreinterpretq_s16_u16(vmovl_u8(vld1_u8(p))); }
inline int16x8_t load8(const int16_t* p) { return vld1q_s16(p); }

inline void mac(int32x4_t* lo, int32x4_t* hi, int16x8_t v, int16_t t)
{
    *lo = vmlal_n_s16(*lo, vget_low_s16(v), t);
    *hi = vmlal_n_s16(*hi, vget_high_s16(v), t);
}

// Eight sums finished as the Out policies finish one. SQRSHL is the shift
// rule: rounding half up without overflow to the right, saturating to the
// left.
inline void finish(const ShiftToU8& o, uint8_t* d, int32x4_t lo, int32x4_t hi)
{
    const int32x4_t n = vdupq_n_s32(shiftCount(o.shift));
    lo = vqrshlq_s32(lo, n);
    hi = vqrshlq_s32(hi, n);
    vst1_u8(d, vqmovn_u16(vcombine_u16(vqmovun_s32(lo), vqmovun_s32(hi))));
}
inline void finish(const ShiftToS16& o, int16_t* d, int32x4_t lo, int32x4_t hi)
{
    const int32x4_t n = vdupq_n_s32(shiftCount(o.shift));
    vst1q_s16(d, vcombine_s16(vqmovn_s32(vqrshlq_s32(lo, n)), vqmovn_s32(vqrshlq_s32(hi, n))));
}
inline void finish(const Floor16ToU8&, uint8_t* d, int32x4_t lo, int32x4_t hi)
{
    const uint16x8_t v = vcombine_u16(vqmovun_s32(vshrq_n_s32(lo, 4)), vqmovun_s32(vshrq_n_s32(hi, 4)));
    vst1_u8(d, vqmovn_u16(v));
}
// SQRSHRN rounds half up before it shifts and saturates, with no overflow
// in the rounding add: the R15 rule on exact 32-bit sums.
inline void finish(const R15ToS16&, int16_t* d, int32x4_t lo, int32x4_t hi)
{
    vst1q_s16(d, vcombine_s16(vqrshrn_n_s32(lo, 15), vqrshrn_n_s32(hi, 15)));
}

inline void finish(const RoundShiftToS16& o, int16_t* d, int32x4_t lo, int32x4_t hi)
{
    const int32x4_t round = vdupq_n_s32(o.shift > 0 ? 1 << (o.shift - 1) : 0);
    const int32x4_t n = vdupq_n_s32(-o.shift);
    lo = vshlq_s32(vaddq_s32(lo, round), n);
    hi = vshlq_s32(vaddq_s32(hi, round), n);
    vst1q_s16(d, vcombine_s16(vmovn_s32(lo), vmovn_s32(hi)));
}

// Exact 64-bit sums brought to 32-bit lanes that the 32-bit finish of rest
// turns into the same outputs: a right shift of the rule (rounding half up)
// is taken here, then the saturation to int32, which every output range
// lies inside; a left shift is left to rest, as it only moves a sum beyond
// int32 further out.
struct WideStep {
    int32_t right;
    int64x2_t round, count;
    explicit WideStep(int32_t shift)
        : right(std::min(std::max(shift, 0), kWideShiftMax)),
          round(vdupq_n_s64(right > 0 ? int64_t{1} << (right - 1) : 0)), count(vdupq_n_s64(-right))
    {
    }
    int32x4_t operator()(int64x2_t a, int64x2_t b) const
    {
        if (right > 0) {
            a = vshlq_s64(vaddq_s64(a, round), count);
            b = vshlq_s64(vaddq_s64(b, round), count);
        }
        return vcombine_s32(vqmovn_s64(a), vqmovn_s64(b));
    }
};

inline WideStep wideStep(const ShiftToU8& o) { return WideStep(o.shift); }
inline WideStep wideStep(const ShiftToS16& o) { return WideStep(o.shift); }
inline WideStep wideStep(const R15ToS16&) { return WideStep(15); }
inline WideStep wideStep(const SatToS32&) { return WideStep(0); }
inline ShiftToU8 wideRest(const ShiftToU8& o) { return {std::min(o.shift, 0)}; }
inline ShiftToS16 wideRest(const ShiftToS16& o) { return {std::min(o.shift, 0)}; }
inline ShiftToS16 wideRest(const R15ToS16&) { return {0}; }
inline SatToS32 wideRest(const SatToS32&) { return {}; }
inline void finish(const SatToS32&, int32_t* d, int32x4_t lo, int32x4_t hi)
{
    vst1q_s32(d, lo);
    vst1q_s32(d + 4, hi);
}

// Windows whose sums may leave int32: eight outputs a step, products exact
// in 32-bit lanes added into 64-bit lanes. Out of line, so that the drivers
// that may take it keep the code of their 32-bit rows as it was.
template <class Src, class Tap, class Out>
[[gnu::noinline]] void wideRow(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out,
                               typename Out::Elem* dst, size_t n)
{
    const WideStep step = wideStep(out);
    const auto rest = wideRest(out);
    size_t x = 0;
    for (; x + 8 <= n; x += 8) {
        int64x2_t a0 = vdupq_n_s64(0), a1 = a0, a2 = a0, a3 = a0;
        for (size_t i = 0; i < k.height; ++i) {
            const Src* r = win + i * stride + x;
            for (size_t j = 0; j < k.width; ++j) {
                const int16_t t = k.at(i, j);
                if (t == 0) continue;
                const int16x8_t v = load8(r + j);
                const int32x4_t lo = vmull_n_s16(vget_low_s16(v), t), hi = vmull_n_s16(vget_high_s16(v), t);
                a0 = vaddw_s32(a0, vget_low_s32(lo));
                a1 = vaddw_s32(a1, vget_high_s32(lo));
                a2 = vaddw_s32(a2, vget_low_s32(hi));
                a3 = vaddw_s32(a3, vget_high_s32(hi));
            }
        }
        finish(rest, dst + x, step(a0, a1), step(a2, a3));
    }
    windowRowFrom(win, stride, k, out, dst, x, n);
}

struct NeonKernels {
    template <class Src, class Tap, class Out>
    static void windowRow(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out, typename Out::Elem* dst,
                          size_t n)
    {
        if constexpr (Out::kWide)
            wideRow(win, stride, k, out, dst, n);
        else
            narrowRow(win, stride, k, out, dst, n);
    }

    // Sums that fit int32: sixteen outputs a step, then eight, in 32-bit
    // lanes.
    template <class Src, class Tap, class Out>
    static void narrowRow(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out, typename Out::Elem* dst,
                          size_t n)
    {
        size_t x = 0;
        for (; x + 16 <= n; x += 16) {
            int32x4_t a0 = vdupq_n_s32(0), a1 = a0, a2 = a0, a3 = a0;
            for (size_t i = 0; i < k.height; ++i) {
                const Src* r = win + i * stride + x;
                for (size_t j = 0; j < k.width; ++j) {
                    const int16_t t = k.at(i, j);
                    if (t == 0) continue;
                    int16x8_t lo, hi;
                    load16(r + j, &lo, &hi);
                    mac(&a0, &a1, lo, t);
                    mac(&a2, &a3, hi, t);
                }
            }
            finish(out, dst + x, a0, a1);
            finish(out, dst + x + 8, a2, a3);
        }
        for (; x + 8 <= n; x += 8) {
            int32x4_t a0 = vdupq_n_s32(0), a1 = a0;
            for (size_t i = 0; i < k.height; ++i) {
                const Src* r = win + i * stride + x;
                for (size_t j = 0; j < k.width; ++j) {
                    const int16_t t = k.at(i, j);
                    if (t != 0) mac(&a0, &a1, load8(r + j), t);
                }
            }
            finish(out, dst + x, a0, a1);
        }
        windowRowFrom(win, stride, k, out, dst, x, n);
    }

    // Eight float outputs a step; lanes take the taps in the scalar order,
    // with separate multiply and add.
    static void windowRowF32(const uint8_t* win, size_t stride, const float* k, size_t N, float* dst, size_t n)
    {
        size_t x = 0;
        for (; x + 8 <= n; x += 8) {
            float32x4_t lo = vdupq_n_f32(0.0f), hi = lo;
            for (size_t i = 0; i < N; ++i) {
                const uint8_t* r = win + i * stride + x;
                for (size_t j = 0; j < N; ++j) {
                    const uint16x8_t v = vmovl_u8(vld1_u8(r + j));
                    const float t = k[i * N + j];
                    lo = vaddq_f32(lo, vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(vget_low_u16(v))), t));
                    hi = vaddq_f32(hi, vmulq_n_f32(vcvtq_f32_u32(vmovl_u16(vget_high_u16(v))), t));
                }
            }
            vst1q_f32(dst + x, lo);
            vst1q_f32(dst + x + 4, hi);
        }
        windowRowF32From(win, stride, k, N, dst, x, n);
    }
};

} // namespace

void nrk::corr::PadImageu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* padded, uint32_t kW, uint32_t kH, nrkBorderType btype, uint8_t borderValue)
{
    padImage(nrkCopyV, nrkSetElementsu8V, src, srcWidth, srcHeight, srcStride, padded, kW, kH, btype, borderValue);
}

// Eight products a step (wrapping 16-bit multiply), then four, then one.
void inflateKernelV(int16_t* padKer, uint32_t pW, uint32_t pH, int16_t factor)
{
    const size_t n = size_t{pW} * pH;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) vst1q_s16(padKer + i, vmulq_n_s16(vld1q_s16(padKer + i), factor));
    for (; i + 4 <= n; i += 4) vst1_s16(padKer + i, vmul_n_s16(vld1_s16(padKer + i), factor));
    for (; i < n; ++i) padKer[i] = low16(int32_t{padKer[i]} * int32_t{factor});
}

#define NRK_SEP_NAME_V(n) nrkFilterCorrSep##n##x##n##s16_v3V
NRK_CORR_MEMBERS(V, NeonKernels, nrk::corr::PadImageu8V, NRK_SEP_NAME_V)
#undef NRK_SEP_NAME_V
