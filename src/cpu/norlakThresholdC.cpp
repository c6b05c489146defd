// Portable fixed thresholds (the members of cpu/norlakThresholdMembers.def
// over scalar rows) and the Otsu threshold.
#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakThreshold.h"

#include <array>

using namespace nrk::threshold;

namespace {
using M = Members<ScalarLanes>;
} // namespace

#define NRK_THRESHOLD_MEMBER(module, ...) NRK_THRESHOLD_C_##module(__VA_ARGS__)
#define NRK_THRESHOLD_C_Fixed(result, c, v, params, body) \
    result c params { return body; }
#define NRK_THRESHOLD_C_Adaptive(...)
#include "cpu/norlakThresholdMembers.def"
#undef NRK_THRESHOLD_C_Adaptive
#undef NRK_THRESHOLD_C_Fixed
#undef NRK_THRESHOLD_MEMBER

// ---- Otsu threshold ------------------------------------------------------------------
// No part of the design fixes this function beyond its entry; it is Otsu's
// method as usually stated. The threshold t maximises the between-class
// variance of the histogram split into levels <= t and > t,
//   sigma(t) = (N * S1 - n1 * S)^2 / (n1 * (N - n1))    (up to the factor N^-2),
// with n1 and S1 the count and level sum of the levels <= t, N and S those of
// the image; splits with an empty class are not candidates and the smallest
// t of a maximum wins (t = 0 for an image of one level). The counts and sums
// are exact integers and sigma is evaluated in double precision. Then, as
// OpenCV's THRESH_OTSU does, BINARY writes 255 where src > t and 0
// elsewhere, BINARY_INV the opposite. Another thresholdType writes nothing
// and logs. src may be dst (the histogram is complete before any write).

namespace {

uint8_t otsuLevel(const std::array<uint64_t, 256>& hist)
{
    uint64_t n = 0, s = 0;
    for (uint32_t v = 0; v < 256; ++v) {
        n += hist[v];
        s += hist[v] * v;
    }
    uint64_t n1 = 0, s1 = 0;
    double best = -1.0;
    uint8_t level = 0;
    for (uint32_t t = 0; t < 255; ++t) {
        n1 += hist[t];
        s1 += hist[t] * t;
        if (n1 == 0 || n1 == n) continue;
        // N * S1 - n1 * S as an exact 128-bit difference before rounding.
        const __int128 diff = static_cast<__int128>(n) * s1 - static_cast<__int128>(n1) * s;
        const double d = static_cast<double>(diff);
        const double sigma = d * d / (static_cast<double>(n1) * static_cast<double>(n - n1));
        if (sigma > best) {
            best = sigma;
            level = static_cast<uint8_t>(t);
        }
    }
    return level;
}

} // namespace

void nrkFilterThresholdOtsuu8C(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                               uint32_t dstStride, nrkThreshType thresholdType)
{
    if (thresholdType != NRK_THRESH_BINARY && thresholdType != NRK_THRESH_BINARY_INV) {
        nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s: threshold type %d is neither binary nor inverse binary\n",
                       nrk::callerEntry(), static_cast<int>(thresholdType));
        return;
    }
    if (w == 0 || h == 0) return;
    std::array<uint64_t, 256> hist{};
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* row = src + y * srcStride;
        for (size_t x = 0; x < w; ++x) ++hist[row[x]];
    }
    const uint8_t t = otsuLevel(hist);
    const Above rule = thresholdType == NRK_THRESH_BINARY ? Above{t, 255, 0} : Above{t, 0, 255};
    M::apply(src, w, h, srcStride, dst, dstStride, rule);
}
