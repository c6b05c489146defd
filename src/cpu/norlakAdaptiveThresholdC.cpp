// Adaptive thresholds: the local mean of src is written into dst by a public
// smoothing entry (box or Gaussian, through the entry layer with its own
// checks, trace and kind), then the comparison kernel runs in place on dst
// through the helper pointer adaptiveThreshold_. Only portable members
// exist; in the NEON modes the kernel behind the pointer is the NEON one.
// The kernel itself (adaptiveThresholdC) is a row of
// cpu/norlakThresholdMembers.def.
//
// Pixels: BINARY gives maxValue where src > mean - value, else 0;
// BINARY_INV the opposite. Values for which that rule is constant fill dst
// without smoothing.
//
// Refusals beyond the entries' checks (nothing is written; the forms
// without a result log why, the _v2 forms return NORLAK_EBADPARAM):
// - src and dst overlapping: the mean would overwrite the source before
//   the comparison reads it;
// - the 3x3 Gaussian mean of the first version at widths 2 to 6, which its
//   smoothing entry refuses (the comparison would read whatever dst held).
// - an unknown thresholdType: there is no rule to apply (the first versions
//   used to fill dst with 0, a result no rule gives, without a record).
// The _v2 forms report a value outside -255..255 (-254..255 for
// BINARY_INV) with NORLAK_SUCCESS: the fill is the rule's exact result.
#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakThreshold.h"

#include <norlak/norlak_.h>

#include <cstring>

using namespace nrk::threshold;

namespace {
using M = Members<ScalarLanes>;
} // namespace

#define NRK_THRESHOLD_MEMBER(module, ...) NRK_THRESHOLD_C_##module(__VA_ARGS__)
#define NRK_THRESHOLD_C_Adaptive(result, c, v, params, body) \
    result c params { return body; }
#define NRK_THRESHOLD_C_Fixed(...)
#include "cpu/norlakThresholdMembers.def"
#undef NRK_THRESHOLD_C_Adaptive
#undef NRK_THRESHOLD_C_Fixed
#undef NRK_THRESHOLD_MEMBER

namespace {

struct Args {
    const uint8_t* src;
    uint32_t w, h, srcStride;
    uint8_t maxValue;
    nrkThreshType type;
    int32_t value;
    uint8_t* dst;
    uint32_t dstStride;
};

bool knownType(nrkThreshType type) { return type == NRK_THRESH_BINARY || type == NRK_THRESH_BINARY_INV; }

// The byte every pixel gets when value lies outside the range where the
// rule depends on the image; false when it does not.
bool constantOutcome(const Args& a, uint8_t* fill)
{
    const bool inv = a.type == NRK_THRESH_BINARY_INV;
    if (a.value >= 256) {
        *fill = inv ? 0 : a.maxValue;
        return true;
    }
    if (a.value < (inv ? -254 : -255)) {
        *fill = inv ? a.maxValue : 0;
        return true;
    }
    return false;
}

void fill(const Args& a, uint8_t v)
{
    for (size_t y = 0; y < a.h; ++y) std::memset(a.dst + y * a.dstStride, v, a.w);
}

// The byte ranges the two images span (rows of w bytes) share a byte.
bool overlapping(const Args& a)
{
    if (a.w == 0 || a.h == 0) return false;
    const uintptr_t s0 = reinterpret_cast<uintptr_t>(a.src), d0 = reinterpret_cast<uintptr_t>(a.dst);
    const uintptr_t s1 = s0 + uintptr_t{a.h - 1} * a.srcStride + a.w;
    const uintptr_t d1 = d0 + uintptr_t{a.h - 1} * a.dstStride + a.w;
    return s0 < d1 && d0 < s1;
}

void compare(const Args& a)
{
    NRK_HELPER_CALL(adaptiveThreshold_)(a.src, a.w, a.h, a.srcStride, a.maxValue, a.type, a.value, a.dst,
                                        a.dstStride);
}

// First versions: no result, so refusals are logged.
template <class Mean>
void firstVersion(const Args& a, Mean mean)
{
    if (overlapping(a)) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s: src and dst overlap, nothing written\n",
                       nrk::callerEntry());
        return;
    }
    if (!knownType(a.type)) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s: unknown thresholdType %d, nothing written\n",
                       nrk::callerEntry(),
                       static_cast<int>(a.type));
        return;
    }
    if (uint8_t v; constantOutcome(a, &v)) return fill(a, v);
    mean(a);
    compare(a);
}

template <class Mean>
nrkStatus secondVersion(const Args& a, Mean mean)
{
    if (overlapping(a) || !knownType(a.type)) return NORLAK_EBADPARAM;
    if (uint8_t v; constantOutcome(a, &v)) {
        fill(a, v);
        return NORLAK_SUCCESS;
    }
    const nrkStatus status = mean(a);
    if (status != NORLAK_SUCCESS) return status;
    compare(a);
    return NORLAK_SUCCESS;
}

} // namespace

#define NRK_ADAPTIVE_PARAMS                                                                                    \
    const uint8_t *src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t maxValue, nrkThreshType type, \
        int32_t value, uint8_t *dst, uint32_t dstStride
#define NRK_ADAPTIVE_ARGS Args{src, w, h, srcStride, maxValue, type, value, dst, dstStride}

void nrkAdaptiveThresholdGaussian3x3u8C(NRK_ADAPTIVE_PARAMS)
{
    // The smoothing entry refuses widths 2 to 6 (and only those).
    if (w >= 2 && w <= 6) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib,
                       "%s: the 3x3 Gaussian mean needs a width of 7 or more (got %u), nothing written\n",
                       nrk::callerEntry(), w);
        return;
    }
    firstVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        nrkFilterGaussian3x3u8_v2(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride, 1);
    });
}

void nrkAdaptiveThresholdGaussian5x5u8C(NRK_ADAPTIVE_PARAMS)
{
    firstVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        nrkFilterGaussian5x5u8_v2(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride, 1);
    });
}

void nrkAdaptiveThresholdGaussian11x11u8C(NRK_ADAPTIVE_PARAMS)
{
    firstVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        nrkFilterGaussian11x11u8_v2(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride, 1);
    });
}

void nrkAdaptiveThresholdMean3x3u8C(NRK_ADAPTIVE_PARAMS)
{
    firstVersion(NRK_ADAPTIVE_ARGS,
                 [](const Args& a) { nrkBoxFilter3x3u8(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride); });
}

void nrkAdaptiveThresholdMean5x5u8C(NRK_ADAPTIVE_PARAMS)
{
    firstVersion(NRK_ADAPTIVE_ARGS,
                 [](const Args& a) { nrkBoxFilter5x5u8(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride); });
}

void nrkAdaptiveThresholdMean11x11u8C(NRK_ADAPTIVE_PARAMS)
{
    firstVersion(NRK_ADAPTIVE_ARGS,
                 [](const Args& a) { nrkBoxFilter11x11u8(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride); });
}

nrkStatus nrkAdaptiveThresholdGaussian3x3u8_v2C(NRK_ADAPTIVE_PARAMS)
{
    return secondVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        return nrkFilterGaussian3x3u8_v4_eh(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride,
                                            NORLAK_BORDER_REPLICATE, 0);
    });
}

nrkStatus nrkAdaptiveThresholdGaussian5x5u8_v2C(NRK_ADAPTIVE_PARAMS)
{
    return secondVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        return nrkFilterGaussian5x5u8_v3_eh(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride,
                                            NORLAK_BORDER_REPLICATE, 0);
    });
}

nrkStatus nrkAdaptiveThresholdMean3x3u8_v2C(NRK_ADAPTIVE_PARAMS)
{
    return secondVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        return nrkBoxFilter3x3u8_v3(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride, true, NORLAK_BORDER_REPLICATE,
                                    0);
    });
}

nrkStatus nrkAdaptiveThresholdMean5x5u8_v2C(NRK_ADAPTIVE_PARAMS)
{
    return secondVersion(NRK_ADAPTIVE_ARGS, [](const Args& a) {
        return nrkBoxFilter5x5u8_v2(a.src, a.w, a.h, a.srcStride, a.dst, a.dstStride, true, NORLAK_BORDER_REPLICATE,
                                    0);
    });
}
