// Homography fit and tests, and the Hartley normalisation, in NEON
// registers. The portable members follow the same order (norlakAffine.h),
// so both kinds give the same bits.
// - Fit: the 24 sums of the normal equations in four lanes, four pairs a
//   step, combined pairwise, the remaining pairs one by one; then the shared
//   float solve, or the double fit when it refuses.
// - Tests: eight pairs a step while eight remain, then four, in the group
//   order; the last numIndices mod 4 pairs in the tail order.
// - Normalisation: the centroid in four lanes when there are more than
//   seven points; centring, distances and scaling four points a vector, the
//   distance sum one running value in point order.
#include "common/norlakHelper.h"
#include "cpu/norlakAffine.h"
#include "tamsa/norlakFitLanesV.h"

using namespace nrk::fit;
using namespace nrk::fitv;

namespace {

inline void addHomographyTerms(float32x4_t* acc, const Lanes& p)
{
    const float32x4_t ux = vmulq_f32(p.u, p.x), uy = vmulq_f32(p.u, p.y);
    const float32x4_t vx = vmulq_f32(p.v, p.x), vy = vmulq_f32(p.v, p.y);
    const float32x4_t t[kHomographySums] = {
        vmulq_f32(p.x, p.x),
        vmulq_f32(p.x, p.y),
        p.x,
        vmulq_f32(p.y, p.y),
        p.y,
        vmulq_f32(p.x, ux),
        vmulq_f32(p.y, ux),
        ux,
        vmulq_f32(p.x, vx),
        vmulq_f32(p.y, vx),
        vx,
        vmulq_f32(p.x, uy),
        vmulq_f32(p.y, uy),
        uy,
        vmulq_f32(p.x, vy),
        vmulq_f32(p.y, vy),
        vy,
        vaddq_f32(vmulq_f32(ux, ux), vmulq_f32(vx, vx)),
        vaddq_f32(vmulq_f32(ux, uy), vmulq_f32(vx, vy)),
        vaddq_f32(vmulq_f32(uy, uy), vmulq_f32(vy, vy)),
        p.u,
        p.v,
        vaddq_f32(vmulq_f32(p.u, ux), vmulq_f32(p.v, vx)),
        vaddq_f32(vmulq_f32(p.u, uy), vmulq_f32(p.v, vy)),
    };
    for (int s = 0; s < kHomographySums; ++s) acc[s] = vaddq_f32(acc[s], t[s]);
}

// (X - W u)^2 + (Y - W v)^2 with X = (h2 + h0 x) + h1 y, ...; in: (W W) m > err.
inline uint32x4_t homographyGroupInliers(const float* h, const Lanes& p, float32x4_t maxsqerr, float32x4_t& err)
{
    const float32x4_t X = vaddq_f32(vaddq_f32(vdupq_n_f32(h[2]), vmulq_n_f32(p.x, h[0])), vmulq_n_f32(p.y, h[1]));
    const float32x4_t Y = vaddq_f32(vaddq_f32(vdupq_n_f32(h[5]), vmulq_n_f32(p.x, h[3])), vmulq_n_f32(p.y, h[4]));
    const float32x4_t W = vaddq_f32(vaddq_f32(vdupq_n_f32(h[8]), vmulq_n_f32(p.x, h[6])), vmulq_n_f32(p.y, h[7]));
    const float32x4_t dx = vsubq_f32(X, vmulq_f32(W, p.u)), dy = vsubq_f32(Y, vmulq_f32(W, p.v));
    err = vaddq_f32(vmulq_f32(dx, dx), vmulq_f32(dy, dy));
    return vcgtq_f32(vmulq_f32(vmulq_f32(W, W), maxsqerr), err);
}

int32_t homographyEvaluate(const nrkCorrespondences* c, const float* h, float maxsqerr, uint16_t* inliers, float* errs,
                           int32_t* numinliers)
{
    *numinliers = 0;
    const uint32_t n = c->numIndices, q4 = n & ~3u;
    const float32x4_t bound = vdupq_n_f32(maxsqerr);
    Inliers out{inliers, errs};
    float32x4_t err;
    uint32_t k = 0;
    for (; k + 8 <= q4; k += 8) {
        const uint32x4_t in0 = homographyGroupInliers(h, gather(c, k), bound, err);
        out.add(in0, c->indices + k, err);
        const uint32x4_t in1 = homographyGroupInliers(h, gather(c, k + 4), bound, err);
        out.add(in1, c->indices + k + 4, err);
    }
    for (; k < q4; k += 4) {
        const uint32x4_t in = homographyGroupInliers(h, gather(c, k), bound, err);
        out.add(in, c->indices + k, err);
    }
    listInliers(
        c, k, n, [&](const Pair& p, float& e) { return homographyTailInlier(h, p, maxsqerr, e); }, inliers, errs,
        out.count, out.allIn);
    *numinliers = static_cast<int32_t>(out.count);
    return out.allIn ? 0 : -1;
}

} // namespace

void nrkGeomHomographyFitf32V(const nrkCorrespondences* corrs, float32_t* homography)
{
    zero9(homography);
    const uint32_t n = corrs->numIndices, q4 = n & ~3u;
    if (n <= 3) return;
    float32x4_t acc[kHomographySums];
    for (float32x4_t& a : acc) a = vdupq_n_f32(0.0f);
    uint32_t k = 0;
    for (; k < q4; k += 4) addHomographyTerms(acc, gather(corrs, k));
    float S[kHomographySums], t[kHomographySums];
    for (int s = 0; s < kHomographySums; ++s) S[s] = pairwiseSum(acc[s]);
    for (; k < n; ++k) {
        homographyTerms(pairAt(corrs, k), t);
        for (int s = 0; s < kHomographySums; ++s) S[s] = S[s] + t[s];
    }
    finishHomographyFit(S, corrs, homography);
}

int32_t nrkGeomHomographyEvaluatef32V(const nrkCorrespondences* corrs, float32_t* homography, float32_t maxsqerr,
                                      uint16_t* inliers, int32_t* numinliers)
{
    return homographyEvaluate(corrs, homography, maxsqerr, inliers, nullptr, numinliers);
}

int32_t nrkGeomHomographyEvaluatef32_v2V(const nrkCorrespondences* corrs, float32_t* homography, float32_t maxsqerr,
                                         uint16_t* inliers, float32_t* errinliers, int32_t* numinliers)
{
    return homographyEvaluate(corrs, homography, maxsqerr, inliers, errinliers, numinliers);
}

void normalise2dptsV(float32_t* x, float32_t* y, float32_t* T, int32_t count)
{
    const int32_t q4 = count > 0 ? (count & ~3) : 0;
    float sx = 0.0f, sy = 0.0f;
    int32_t k = 0;
    if (count > 7) {
        float32x4_t ax = vdupq_n_f32(0.0f), ay = vdupq_n_f32(0.0f);
        for (; k < q4; k += 4) {
            ax = vaddq_f32(ax, vld1q_f32(x + k));
            ay = vaddq_f32(ay, vld1q_f32(y + k));
        }
        sx = pairwiseSum(ax);
        sy = pairwiseSum(ay);
    }
    for (; k < count; ++k) {
        sx = sx + x[k];
        sy = sy + y[k];
    }
    const float cx = sx / static_cast<float>(count), cy = sy / static_cast<float>(count);
    const float32x4_t vcx = vdupq_n_f32(cx), vcy = vdupq_n_f32(cy);
    float distSum = 0.0f;
    for (k = 0; k < q4; k += 4) {
        const float32x4_t dx = vsubq_f32(vld1q_f32(x + k), vcx), dy = vsubq_f32(vld1q_f32(y + k), vcy);
        vst1q_f32(x + k, dx);
        vst1q_f32(y + k, dy);
        float d[4];
        vst1q_f32(d, vsqrtq_f32(vaddq_f32(vmulq_f32(dx, dx), vmulq_f32(dy, dy))));
        distSum = (((distSum + d[0]) + d[1]) + d[2]) + d[3];
    }
    distSum = centreRange(x, y, q4, count, cx, cy, distSum);
    const float scale = normaliseTransform(T, count, cx, cy, distSum);
    for (k = 0; k < q4; k += 4) {
        vst1q_f32(x + k, vmulq_n_f32(vld1q_f32(x + k), scale));
        vst1q_f32(y + k, vmulq_n_f32(vld1q_f32(y + k), scale));
    }
    scaleRange(x, y, q4, count, scale);
}
