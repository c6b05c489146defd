// NEON members of the element-wise arithmetic family, magnitude and phase:
// the rows of cpu/norlakArithForms.def expanded with the vector row kernels
// and the vector forms of the operations below. Every vector form computes
// the bits of its scalar operation (cpu/norlakArithOps.h), which also
// finishes every row.
//
// Products are widened (u8 x u8 to 16 bits, s16 x s16 to 32 bits) and scaled
// by the rounding shift by register (a negative count shifts right with
// rounding, exact in the hardware however large the sum), saturating under
// SATURATE; the count is the scale factor clamped to +-32 (clampScale).
#include "common/norlakRemoteApi.h"
#include "tamsa/norlakElementwiseV.h"

namespace nrk::ew {

namespace {

// u16 + widened u8: WRAP modulo 2^16, SATURATE at 65535.
template <bool Sat>
inline uint16x8_t addWide(uint16x8_t a, uint8x8_t b)
{
    if constexpr (Sat)
        return vqaddq_u16(a, vmovl_u8(b));
    else
        return vaddw_u8(a, b);
}

// u8 x u8 products of one 16-byte step as two vectors of 8.
struct Products {
    uint16x8_t lo, hi;
    Products(uint8x16_t a, uint8x16_t b) : lo(vmull_u8(vget_low_u8(a), vget_low_u8(b))), hi(vmull_high_u8(a, b)) {}
};

} // namespace

template <bool Sat>
struct Lanes<Add<uint16_t, uint16_t, uint8_t, Sat>> {
    static constexpr size_t L = 16;
    explicit Lanes(const Add<uint16_t, uint16_t, uint8_t, Sat>&) {}
    void operator()(uint16_t* d, const uint16_t* a, const uint8_t* b) const
    {
        const uint8x16_t y = vld1q_u8(b);
        const uint16x8_t a0 = vld1q_u16(a), a1 = vld1q_u16(a + 8);
        vst1q_u16(d, addWide<Sat>(a0, vget_low_u8(y)));
        vst1q_u16(d + 8, addWide<Sat>(a1, vget_high_u8(y)));
    }
};

template <>
struct Lanes<Add<uint16_t, uint8_t, uint8_t, false>> {
    static constexpr size_t L = 16;
    explicit Lanes(const Add<uint16_t, uint8_t, uint8_t, false>&) {}
    void operator()(uint16_t* d, const uint8_t* a, const uint8_t* b) const
    {
        const uint8x16_t x = vld1q_u8(a), y = vld1q_u8(b);
        vst1q_u16(d, vaddl_u8(vget_low_u8(x), vget_low_u8(y)));
        vst1q_u16(d + 8, vaddl_high_u8(x, y));
    }
};

template <>
struct Lanes<Sub<int16_t, uint8_t, uint8_t, false>> {
    static constexpr size_t L = 16;
    explicit Lanes(const Sub<int16_t, uint8_t, uint8_t, false>&) {}
    void operator()(int16_t* d, const uint8_t* a, const uint8_t* b) const
    {
        const uint8x16_t x = vld1q_u8(a), y = vld1q_u8(b);
        vst1q_s16(d, vreinterpretq_s16_u16(vsubl_u8(vget_low_u8(x), vget_low_u8(y))));
        vst1q_s16(d + 8, vreinterpretq_s16_u16(vsubl_high_u8(x, y)));
    }
};

template <>
struct Lanes<Mul<uint16_t, uint8_t, uint8_t>> {
    static constexpr size_t L = 16;
    explicit Lanes(const Mul<uint16_t, uint8_t, uint8_t>&) {}
    void operator()(uint16_t* d, const uint8_t* a, const uint8_t* b) const
    {
        const Products p(vld1q_u8(a), vld1q_u8(b));
        vst1q_u16(d, p.lo);
        vst1q_u16(d + 8, p.hi);
    }
};

template <>
struct Lanes<Mul<float32_t, float32_t, float32_t>> {
    static constexpr size_t L = 4;
    explicit Lanes(const Mul<float32_t, float32_t, float32_t>&) {}
    void operator()(float32_t* d, const float32_t* a, const float32_t* b) const
    {
        vst1q_f32(d, vmulq_f32(vld1q_f32(a), vld1q_f32(b)));
    }
};

// s16 x s16 in 32-bit lanes, scaled, then narrowed: saturating (the 32-bit
// saturation of a left shift keeps the sign, so the clamp to int16 is that
// of the exact value) or keeping the low 16 bits.
template <bool Sat>
struct Lanes<MulScaled<int16_t, int16_t, Sat>> {
    static constexpr size_t L = 8;
    int32x4_t shift;
    explicit Lanes(const MulScaled<int16_t, int16_t, Sat>& op) : shift(vdupq_n_s32(-clampScale(op.scaleFactor))) {}
    int16x4_t narrow(int32x4_t t) const
    {
        if constexpr (Sat)
            return vqmovn_s32(vqrshlq_s32(t, shift));
        else
            return vmovn_s32(vrshlq_s32(t, shift));
    }
    void operator()(int16_t* d, const int16_t* a, const int16_t* b) const
    {
        const int16x8_t x = vld1q_s16(a), y = vld1q_s16(b);
        vst1q_s16(d, vcombine_s16(narrow(vmull_s16(vget_low_s16(x), vget_low_s16(y))), narrow(vmull_high_s16(x, y))));
    }
};

// u8 x u8 in 16-bit lanes, scaled: to u8 (saturating or the low 8 bits) or
// to s16 (at most 32767, or the low 16 bits read as int16). A saturated
// 16-bit left shift is beyond both ranges, as the exact value is.
template <class D, bool Sat>
struct Lanes<MulScaled<D, uint8_t, Sat>> {
    static constexpr size_t L = 16;
    int16x8_t shift;
    explicit Lanes(const MulScaled<D, uint8_t, Sat>& op) : shift(vdupq_n_s16(static_cast<int16_t>(-clampScale(op.scaleFactor))))
    {
    }
    uint16x8_t scaled(uint16x8_t t) const
    {
        if constexpr (Sat)
            return vqrshlq_u16(t, shift);
        else
            return vrshlq_u16(t, shift);
    }
    void operator()(D* d, const uint8_t* a, const uint8_t* b) const
    {
        const Products p(vld1q_u8(a), vld1q_u8(b));
        const uint16x8_t lo = scaled(p.lo), hi = scaled(p.hi);
        if constexpr (std::is_same_v<D, uint8_t>) {
            if constexpr (Sat)
                vst1q_u8(d, vcombine_u8(vqmovn_u16(lo), vqmovn_u16(hi)));
            else
                vst1q_u8(d, vcombine_u8(vmovn_u16(lo), vmovn_u16(hi)));
        } else if constexpr (Sat) {
            const uint16x8_t top = vdupq_n_u16(32767);
            vst1q_s16(d, vreinterpretq_s16_u16(vminq_u16(lo, top)));
            vst1q_s16(d + 8, vreinterpretq_s16_u16(vminq_u16(hi, top)));
        } else {
            vst1q_s16(d, vreinterpretq_s16_u16(lo));
            vst1q_s16(d + 8, vreinterpretq_s16_u16(hi));
        }
    }
};

// s + scalar (saturating for int16) and s x scalar against a broadcast
// scalar.
template <class T>
struct Lanes<AddScalar<T>> {
    using V = Vt<T>;
    static constexpr size_t L = V::L;
    typename V::V c;
    explicit Lanes(const AddScalar<T>& op) : c(V::dup(op.scalar)) {}
    void operator()(T* d, const T* s) const
    {
        if constexpr (std::is_floating_point_v<T>)
            V::store(d, V::add(V::load(s), c));
        else
            V::store(d, V::qadd(V::load(s), c));
    }
};

template <class T>
struct Lanes<MulScalar<T>> {
    using V = Vt<T>;
    static constexpr size_t L = V::L;
    typename V::V c;
    explicit Lanes(const MulScalar<T>& op) : c(V::dup(op.scalar)) {}
    void operator()(T* d, const T* s) const { V::store(d, V::mul(V::load(s), c)); }
};

// |s x scalar| is at most 2^22; the saturating shift and narrow clamp the
// exact scaled value.
template <>
struct Lanes<MulScalarShifted> {
    static constexpr size_t L = 8;
    int16x4_t c;
    int32x4_t shift;
    explicit Lanes(const MulScalarShifted& op) : c(vdup_n_s16(op.scalar)), shift(vdupq_n_s32(-clampScale(op.shift))) {}
    void operator()(int16_t* d, const int16_t* s) const
    {
        const int16x8_t x = vld1q_s16(s);
        vst1q_s16(d, vcombine_s16(vqmovn_s32(vqrshlq_s32(vmull_s16(vget_low_s16(x), c), shift)),
                                  vqmovn_s32(vqrshlq_s32(vmull_s16(vget_high_s16(x), c), shift))));
    }
};

// b + scaled a^2: a saturated shift is beyond 65535 as the exact value is.
// The accumulator may be the destination: all loads come first.
template <>
struct Lanes<AddSquared> {
    static constexpr size_t L = 16;
    int16x8_t shift;
    explicit Lanes(const AddSquared& op) : shift(vdupq_n_s16(static_cast<int16_t>(-clampScale(op.scaleFactor)))) {}
    void operator()(uint16_t* d, const uint8_t* a, const uint16_t* b) const
    {
        const uint8x16_t x = vld1q_u8(a);
        const uint16x8_t b0 = vld1q_u16(b), b1 = vld1q_u16(b + 8);
        const Products p(x, x);
        vst1q_u16(d, vqaddq_u16(b0, vqrshlq_u16(p.lo, shift)));
        vst1q_u16(d + 8, vqaddq_u16(b1, vqrshlq_u16(p.hi, shift)));
    }
};

namespace {

// 16 pixels of both images as two halves of 8 widened to u16: sums(x, y)
// gives the 8 results of a half as u16, the whole is a byte each with
// unsigned saturation.
template <class Sums>
inline uint8x16_t weighted16(const uint8_t* a, const uint8_t* b, Sums sums)
{
    const uint8x16_t x = vld1q_u8(a), y = vld1q_u8(b);
    return vcombine_u8(vqmovn_u16(sums(vmovl_u8(vget_low_u8(x)), vmovl_u8(vget_low_u8(y)))),
                       vqmovn_u16(sums(vmovl_high_u8(x), vmovl_high_u8(y))));
}

// 16-bit weights: A x a + B x b in 32-bit lanes (exact: at most 2^24), each
// quarter made a u16 by narrow(int32x4_t).
template <class Narrow>
inline auto sums16(int16x8_t alpha, int16x8_t beta, Narrow narrow)
{
    return [=](uint16x8_t x, uint16x8_t y) {
        const int16x8_t xs = vreinterpretq_s16_u16(x), ys = vreinterpretq_s16_u16(y);
        const int32x4_t lo =
            vmlal_s16(vmull_s16(vget_low_s16(xs), vget_low_s16(alpha)), vget_low_s16(ys), vget_low_s16(beta));
        return vcombine_u16(narrow(lo), narrow(vmlal_high_s16(vmull_high_s16(xs, alpha), ys, beta)));
    };
}

// 32-bit weights: the same in 64-bit lanes (exact: at most 2^40), each pair
// of sums divided by round(int64x2_t), then saturated to int32 and to u16
// (no result changes: every one is clamped to 0..255).
template <class Round>
inline auto sums32(int32x4_t alpha, int32x4_t beta, Round round)
{
    auto quarter = [=](uint32x4_t x, uint32x4_t y) {
        const int32x4_t xs = vreinterpretq_s32_u32(x), ys = vreinterpretq_s32_u32(y);
        const int64x2_t lo =
            vmlal_s32(vmull_s32(vget_low_s32(xs), vget_low_s32(alpha)), vget_low_s32(ys), vget_low_s32(beta));
        const int64x2_t hi = vmlal_high_s32(vmull_high_s32(xs, alpha), ys, beta);
        return vqmovun_s32(vqmovn_high_s64(vqmovn_s64(round(lo)), round(hi)));
    };
    return [=](uint16x8_t x, uint16x8_t y) {
        return vcombine_u16(quarter(vmovl_u16(vget_low_u16(x)), vmovl_u16(vget_low_u16(y))),
                            quarter(vmovl_high_u16(x), vmovl_high_u16(y)));
    };
}

// t / 256 rounded half to even: the rounding shift is exact; an exact half
// above an even value (low 9 bits 0x080) takes one off.
inline int32x4_t halfToEven(int32x4_t t)
{
    const uint32x4_t tie = vceqq_s32(vandq_s32(t, vdupq_n_s32(0x1FF)), vdupq_n_s32(0x080));
    return vaddq_s32(vrshrq_n_s32(t, 8), vreinterpretq_s32_u32(tie));
}

inline int64x2_t halfToEven(int64x2_t t)
{
    const uint64x2_t tie = vceqq_s64(vandq_s64(t, vdupq_n_s64(0x1FF)), vdupq_n_s64(0x080));
    return vaddq_s64(vrshrq_n_s64(t, 8), vreinterpretq_s64_u64(tie));
}

} // namespace

// (t + 128) >> 8 clamped at 0 by the rounding, unsigned-saturating narrow
// and at 255 by the next narrow.
template <>
struct Lanes<Weighted<int16_t>> {
    static constexpr size_t L = 16;
    int16x8_t alpha, beta;
    explicit Lanes(const Weighted<int16_t>& op) : alpha(vdupq_n_s16(op.alpha)), beta(vdupq_n_s16(op.beta)) {}
    void operator()(uint8_t* d, const uint8_t* a, const uint8_t* b) const
    {
        vst1q_u8(d, weighted16(a, b, sums16(alpha, beta, [](int32x4_t t) { return vqrshrun_n_s32(t, 8); })));
    }
};

template <>
struct Lanes<Weighted<int32_t>> {
    static constexpr size_t L = 16;
    int32x4_t alpha, beta;
    explicit Lanes(const Weighted<int32_t>& op) : alpha(vdupq_n_s32(op.alpha)), beta(vdupq_n_s32(op.beta)) {}
    void operator()(uint8_t* d, const uint8_t* a, const uint8_t* b) const
    {
        vst1q_u8(d, weighted16(a, b, sums32(alpha, beta, [](int64x2_t t) { return vrshrq_n_s64(t, 8); })));
    }
};

// t + G fits 32 bits: beside 16-bit weights G is held within +-2^30
// (heldGamma).
template <>
struct Lanes<WeightedEven<int16_t>> {
    static constexpr size_t L = 16;
    int16x8_t alpha, beta;
    int32x4_t gamma;
    explicit Lanes(const WeightedEven<int16_t>& op)
        : alpha(vdupq_n_s16(op.alpha)), beta(vdupq_n_s16(op.beta)), gamma(vdupq_n_s32(op.gamma))
    {
    }
    void operator()(uint8_t* d, const uint8_t* a, const uint8_t* b) const
    {
        const int32x4_t g = gamma;
        vst1q_u8(d, weighted16(a, b, sums16(alpha, beta, [g](int32x4_t t) {
                                   return vqmovun_s32(halfToEven(vaddq_s32(t, g)));
                               })));
    }
};

template <>
struct Lanes<WeightedEven<int32_t>> {
    static constexpr size_t L = 16;
    int32x4_t alpha, beta;
    int64x2_t gamma;
    explicit Lanes(const WeightedEven<int32_t>& op)
        : alpha(vdupq_n_s32(op.alpha)), beta(vdupq_n_s32(op.beta)), gamma(vdupq_n_s64(op.gamma))
    {
    }
    void operator()(uint8_t* d, const uint8_t* a, const uint8_t* b) const
    {
        const int64x2_t g = gamma;
        vst1q_u8(d, weighted16(a, b, sums32(alpha, beta, [g](int64x2_t t) { return halfToEven(vaddq_s64(t, g)); })));
    }
};

// Weights past 32 bits are rare: the scalar operation, element by element.
template <bool Even>
struct Lanes<WeightedWide<Even>> {
    static constexpr size_t L = 1;
    WeightedWide<Even> op;
    explicit Lanes(const WeightedWide<Even>& o) : op(o) {}
    void operator()(uint8_t* d, const uint8_t* a, const uint8_t* b) const { *d = op(*a, *b); }
};

// ---- Magnitude and phase: 8 columns a step. The magnitude widens to 32-bit
// lanes and takes one square root instruction a lane; the phase runs in two
// 4-lane float vectors without a divide instruction.

namespace {

// floor(sqrt(n)) of four sums of squares, the steps of Magnitude: the square
// root of n as float rounded to the nearest integer r, plus the sign of
// n - r^2 (0 or -1).
inline int32x4_t isqrt4(uint32x4_t n)
{
    const uint32x4_t r = vcvtaq_u32_f32(vsqrtq_f32(vcvtq_f32_u32(n)));
    return vsraq_n_s32(vreinterpretq_s32_u32(r), vreinterpretq_s32_u32(vmlsq_u32(n, r, r)), 31);
}

inline uint16x4_t phase4(int16x4_t a, int16x4_t b)
{
    const int32x4_t a32 = vmovl_s16(a), b32 = vmovl_s16(b);
    const float32x4_t x = vcvtq_f32_s32(a32), y = vcvtq_f32_s32(b32);
    const float32x4_t zero = vdupq_n_f32(0.0f);
    const float32x4_t q =
        vbslq_f32(vcltq_s32(a32, vdupq_n_s32(0)), vdupq_n_f32(2.0f),
                  vbslq_f32(vcltq_s32(b32, vdupq_n_s32(0)), vdupq_n_f32(4.0f), zero));
    const float32x4_t p = vmulq_f32(y, x);
    const float32x4_t pk = vmulq_n_f32(p, Phase::k());
    const float32x4_t c = vbslq_f32(vcgtq_f32(p, zero), pk, vnegq_f32(pk));
    const float32x4_t n = vaddq_f32(vmulq_f32(y, y), c);
    const float32x4_t d = vaddq_f32(n, vaddq_f32(vmulq_f32(x, x), c));
    float32x4_t r = vrecpeq_f32(d);
    r = vmulq_f32(r, vrecpsq_f32(d, r));
    r = vmulq_f32(r, vrecpsq_f32(d, r));
    const uint32x4_t sign = vandq_u32(veorq_u32(vreinterpretq_u32_f32(x), vreinterpretq_u32_f32(y)),
                                      vdupq_n_u32(0x80000000u));
    const float32x4_t t = vreinterpretq_f32_u32(vorrq_u32(vreinterpretq_u32_f32(vmulq_f32(r, n)), sign));
    const float32x4_t angle = vaddq_f32(q, t);
    const float32x4_t v = vaddq_f32(vmulq_n_f32(vmulq_n_f32(angle, 0.25f), 256.0f), vdupq_n_f32(0.5f));
    return vmovn_u32(vcvtq_u32_f32(v));
}

} // namespace

// a^2 + b^2 in 32-bit lanes, read as unsigned (2^31 for -32768, -32768);
// the roots are at most 46341 and narrow saturating at 32767.
template <>
struct Lanes<Magnitude> {
    static constexpr size_t L = 8;
    explicit Lanes(const Magnitude&) {}
    void operator()(int16_t* d, const int16_t* a, const int16_t* b) const
    {
        const int16x8_t x = vld1q_s16(a), y = vld1q_s16(b);
        const int32x4_t lo = vmlal_s16(vmull_s16(vget_low_s16(x), vget_low_s16(x)), vget_low_s16(y), vget_low_s16(y));
        const int32x4_t hi = vmlal_high_s16(vmull_high_s16(x, x), y, y);
        vst1q_s16(d, vqmovn_high_s32(vqmovn_s32(isqrt4(vreinterpretq_u32_s32(lo))), isqrt4(vreinterpretq_u32_s32(hi))));
    }
};

template <>
struct Lanes<Phase> {
    static constexpr size_t L = Phase::kVectorBlock;
    explicit Lanes(const Phase&) {}
    void operator()(uint8_t* d, const int16_t* a, const int16_t* b) const
    {
        const int16x8_t x = vld1q_s16(a), y = vld1q_s16(b);
        vst1_u8(d, vmovn_u16(vcombine_u16(phase4(vget_low_s16(x), vget_low_s16(y)),
                                          phase4(vget_high_s16(x), vget_high_s16(y)))));
    }
};

} // namespace nrk::ew

using EwRows = nrk::ew::VectorRows;
#define NRK_EW_PICK(c, v) v
#include "cpu/norlakArithForms.def"
#undef NRK_EW_PICK
