// NEON thresholds: the members of cpu/norlakThresholdMembers.def over NEON
// row kernels. Each rule compares 16 bytes per instruction and selects the
// output with the comparison mask (255/0 masks are the output itself); two
// vectors per iteration, then one, then an 8-byte step, then the scalar
// rule on the last bytes, so nothing beyond the row is read or written and
// a row may be its own destination.
#include "cpu/norlakThreshold.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakHelper.h"
#include "tamsa/norlakV.h"

using namespace nrk::threshold;

namespace {

// ---- The rules on vectors ------------------------------------------------------------
template <class Rule>
struct Vec;

template <>
struct Vec<AtLeast> {
    uint8x16_t t;
    explicit Vec(const AtLeast& r) : t(vdupq_n_u8(r.t)) {}
    uint8x16_t operator()(uint8x16_t s) const { return vcgeq_u8(s, t); }
    uint8x8_t operator()(uint8x8_t s) const { return vcge_u8(s, vget_low_u8(t)); }
};

template <>
struct Vec<Below> {
    uint8x16_t t;
    explicit Vec(const Below& r) : t(vdupq_n_u8(r.t)) {}
    uint8x16_t operator()(uint8x16_t s) const { return vcltq_u8(s, t); }
    uint8x8_t operator()(uint8x8_t s) const { return vclt_u8(s, vget_low_u8(t)); }
};

template <>
struct Vec<Above> {
    uint8x16_t t, on, off;
    explicit Vec(const Above& r) : t(vdupq_n_u8(r.t)), on(vdupq_n_u8(r.on)), off(vdupq_n_u8(r.off)) {}
    uint8x16_t operator()(uint8x16_t s) const { return vbslq_u8(vcgtq_u8(s, t), on, off); }
    uint8x8_t operator()(uint8x8_t s) const
    {
        return vbsl_u8(vcgt_u8(s, vget_low_u8(t)), vget_low_u8(on), vget_low_u8(off));
    }
};

template <>
struct Vec<Within> {
    uint8x16_t lo, hi, on, off;
    explicit Vec(const Within& r)
        : lo(vdupq_n_u8(r.lo)), hi(vdupq_n_u8(r.hi)), on(vdupq_n_u8(r.on)), off(vdupq_n_u8(r.off))
    {
    }
    uint8x16_t operator()(uint8x16_t s) const
    {
        return vbslq_u8(vandq_u8(vcgeq_u8(s, lo), vcleq_u8(s, hi)), on, off);
    }
    uint8x8_t operator()(uint8x8_t s) const
    {
        const uint8x8_t in = vand_u8(vcge_u8(s, vget_low_u8(lo)), vcle_u8(s, vget_low_u8(hi)));
        return vbsl_u8(in, vget_low_u8(on), vget_low_u8(off));
    }
};

template <>
struct Vec<Fill> {
    uint8x16_t v;
    explicit Vec(const Fill& r) : v(vdupq_n_u8(r.v)) {}
    uint8x16_t operator()(uint8x16_t) const { return v; }
    uint8x8_t operator()(uint8x8_t) const { return vget_low_u8(v); }
};

// The adaptive comparison for one direction of d and one test: d is a
// saturating difference, the mask selects maxValue.
template <bool FromMean, bool Greater>
struct AdaptiveVec {
    uint8x16_t b, maxValue;
    explicit AdaptiveVec(const AdaptiveRule& r) : b(vdupq_n_u8(r.b)), maxValue(vdupq_n_u8(r.maxValue)) {}
    uint8x16_t operator()(uint8x16_t s, uint8x16_t mean) const
    {
        const uint8x16_t d = FromMean ? vqsubq_u8(mean, s) : vqsubq_u8(s, mean);
        return vandq_u8(Greater ? vcgtq_u8(d, b) : vcltq_u8(d, b), maxValue);
    }
    uint8x8_t operator()(uint8x8_t s, uint8x8_t mean) const
    {
        const uint8x8_t d = FromMean ? vqsub_u8(mean, s) : vqsub_u8(s, mean);
        const uint8x8_t bb = vget_low_u8(b);
        return vand_u8(Greater ? vcgt_u8(d, bb) : vclt_u8(d, bb), vget_low_u8(maxValue));
    }
};

// Steps of 32, 16 and 8 bytes from the start; returns where they ended.
// Both vectors of a 32-byte step are loaded before either is stored.
template <class V>
size_t vectorSteps(const uint8_t* s, uint8_t* d, size_t n, const V& v)
{
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const uint8x16_t a = vld1q_u8(s + i), b = vld1q_u8(s + i + 16);
        vst1q_u8(d + i, v(a));
        vst1q_u8(d + i + 16, v(b));
    }
    if (i + 16 <= n) {
        vst1q_u8(d + i, v(vld1q_u8(s + i)));
        i += 16;
    }
    if (i + 8 <= n) {
        vst1_u8(d + i, v(vld1_u8(s + i)));
        i += 8;
    }
    return i;
}

template <class V>
size_t adaptiveSteps(const uint8_t* s, uint8_t* mean, size_t n, const V& v)
{
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const uint8x16_t a = vld1q_u8(s + i), b = vld1q_u8(s + i + 16);
        const uint8x16_t ma = vld1q_u8(mean + i), mb = vld1q_u8(mean + i + 16);
        vst1q_u8(mean + i, v(a, ma));
        vst1q_u8(mean + i + 16, v(b, mb));
    }
    if (i + 16 <= n) {
        vst1q_u8(mean + i, v(vld1q_u8(s + i), vld1q_u8(mean + i)));
        i += 16;
    }
    if (i + 8 <= n) {
        vst1_u8(mean + i, v(vld1_u8(s + i), vld1_u8(mean + i)));
        i += 8;
    }
    return i;
}

struct NeonLanes {
    template <class Rule>
    static void row(const uint8_t* s, uint8_t* d, size_t n, const Rule& r)
    {
        const size_t i = vectorSteps(s, d, n, Vec<Rule>(r));
        rowScalar(s + i, d + i, n - i, r);
    }
    static void adaptiveRow(const uint8_t* s, uint8_t* mean, size_t n, const AdaptiveRule& r)
    {
        size_t i;
        if (r.fromMean)
            i = r.greater ? adaptiveSteps(s, mean, n, AdaptiveVec<true, true>(r))
                          : adaptiveSteps(s, mean, n, AdaptiveVec<true, false>(r));
        else
            i = r.greater ? adaptiveSteps(s, mean, n, AdaptiveVec<false, true>(r))
                          : adaptiveSteps(s, mean, n, AdaptiveVec<false, false>(r));
        adaptiveRowScalar(s + i, mean + i, n - i, r);
    }
};

using M = Members<NeonLanes>;

} // namespace

#define NRK_THRESHOLD_MEMBER(module, result, c, v, params, body) \
    result v params { return body; }
#include "cpu/norlakThresholdMembers.def"
#undef NRK_THRESHOLD_MEMBER
