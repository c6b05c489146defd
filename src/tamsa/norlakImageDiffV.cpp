// NEON members of the image differences: the rows of
// cpu/norlakImageDiffForms.def expanded with the vector row kernels. The
// saturating differences use the saturating subtractions (an unsigned one
// clamps at 0); byte differences to float are exact in 16-bit lanes and
// converted after widening; the halved difference of bytes fits a signed
// byte.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDiffOps.h"
#include "tamsa/norlakElementwiseV.h"

namespace nrk::ew {

namespace {

inline float32x4_t toFloat(int16x4_t v) { return vcvtq_f32_s32(vmovl_s16(v)); }

} // namespace

template <>
struct Lanes<SubToFloat> {
    static constexpr size_t L = 16;
    explicit Lanes(const SubToFloat&) {}
    void operator()(float32_t* d, const uint8_t* a, const uint8_t* b) const
    {
        const uint8x16_t x = vld1q_u8(a), y = vld1q_u8(b);
        const int16x8_t lo = vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(x), vget_low_u8(y)));
        const int16x8_t hi = vreinterpretq_s16_u16(vsubl_high_u8(x, y));
        vst1q_f32(d, toFloat(vget_low_s16(lo)));
        vst1q_f32(d + 4, toFloat(vget_high_s16(lo)));
        vst1q_f32(d + 8, toFloat(vget_low_s16(hi)));
        vst1q_f32(d + 12, toFloat(vget_high_s16(hi)));
    }
};

template <>
struct Lanes<HalfDiff> {
    static constexpr size_t L = 16;
    explicit Lanes(const HalfDiff&) {}
    void operator()(int8_t* d, const uint8_t* a, const uint8_t* b) const
    {
        vst1q_s8(d, vreinterpretq_s8_u8(vsubq_u8(vshrq_n_u8(vld1q_u8(a), 1), vshrq_n_u8(vld1q_u8(b), 1))));
    }
};

} // namespace nrk::ew

using EwRows = nrk::ew::VectorRows;
#define NRK_EW_PICK(c, v) v
#include "cpu/norlakImageDiffForms.def"
#undef NRK_EW_PICK
