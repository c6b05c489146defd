// Affine fit and test in NEON registers.
// - Fit: the eleven sums in four lanes (lane q takes list positions q mod 4;
//   eight pairs a step feed the same lanes one group after the other),
//   combined as (l0 + l1) + (l2 + l3), the remaining pairs one by one; then
//   the closed form of the 6x6 Cholesky solve, the same operations in the
//   same order as the portable member, which therefore differs only through
//   the order of the sums and its conditioning guard. A pivot that is not
//   positive (a NaN included: coincident or collinear sources) gives the
//   portable member's failure matrix [0 0 0; 0 0 0; 0 0 1] instead of
//   non-finite entries.
// - Test: ((c + a x) + b y) - u over the whole groups of four pairs, the
//   portable order on the rest, so a pair within rounding of maxsqerr can be
//   classified differently from the portable member.
#include "cpu/norlakAffine.h"
#include "tamsa/norlakFitLanesV.h"

using namespace nrk::fit;
using namespace nrk::fitv;

namespace {

constexpr int kAffineSums = 11;

// Sxx Sxy Sx Syy Sy Sxu Syu Su Sxv Syv Sv
inline void addAffineTerms(float32x4_t* acc, const Lanes& p)
{
    acc[0] = vaddq_f32(acc[0], vmulq_f32(p.x, p.x));
    acc[1] = vaddq_f32(acc[1], vmulq_f32(p.x, p.y));
    acc[2] = vaddq_f32(acc[2], p.x);
    acc[3] = vaddq_f32(acc[3], vmulq_f32(p.y, p.y));
    acc[4] = vaddq_f32(acc[4], p.y);
    acc[5] = vaddq_f32(acc[5], vmulq_f32(p.x, p.u));
    acc[6] = vaddq_f32(acc[6], vmulq_f32(p.y, p.u));
    acc[7] = vaddq_f32(acc[7], p.u);
    acc[8] = vaddq_f32(acc[8], vmulq_f32(p.x, p.v));
    acc[9] = vaddq_f32(acc[9], vmulq_f32(p.y, p.v));
    acc[10] = vaddq_f32(acc[10], p.v);
}

inline void affineTerms(const Pair& p, float* t)
{
    const float terms[kAffineSums] = {p.x * p.x, p.x * p.y, p.x, p.y * p.y, p.y, p.x * p.u,
                                      p.y * p.u, p.u,       p.x * p.v, p.y * p.v, p.v};
    for (int s = 0; s < kAffineSums; ++s) t[s] = terms[s];
}

inline uint32x4_t affineGroupInliers(const float* a, const Lanes& p, float32x4_t maxsqerr)
{
    const float32x4_t X = vaddq_f32(vaddq_f32(vdupq_n_f32(a[2]), vmulq_n_f32(p.x, a[0])), vmulq_n_f32(p.y, a[1]));
    const float32x4_t Y = vaddq_f32(vaddq_f32(vdupq_n_f32(a[5]), vmulq_n_f32(p.x, a[3])), vmulq_n_f32(p.y, a[4]));
    const float32x4_t dx = vsubq_f32(X, p.u), dy = vsubq_f32(Y, p.v);
    const float32x4_t err = vaddq_f32(vmulq_f32(dx, dx), vmulq_f32(dy, dy));
    return vcltq_f32(err, maxsqerr);
}

} // namespace

void nrkGeomAffineFitf32V(const nrkCorrespondences* corrs, float32_t* affine)
{
    zero9(affine);
    const uint32_t n = corrs->numIndices, q4 = n & ~3u;
    if (n < 3) return;
    float32x4_t acc[kAffineSums];
    for (float32x4_t& a : acc) a = vdupq_n_f32(0.0f);
    uint32_t k = 0;
    for (; k + 8 <= q4; k += 8) {
        addAffineTerms(acc, gather(corrs, k));
        addAffineTerms(acc, gather(corrs, k + 4));
    }
    for (; k < q4; k += 4) addAffineTerms(acc, gather(corrs, k));
    float S[kAffineSums];
    for (int s = 0; s < kAffineSums; ++s) S[s] = pairwiseSum(acc[s]);
    float t[kAffineSums];
    for (; k < n; ++k) {
        affineTerms(pairAt(corrs, k), t);
        for (int s = 0; s < kAffineSums; ++s) S[s] = S[s] + t[s];
    }

    const float Sxx = S[0], Sxy = S[1], Sx = S[2], Syy = S[3], Sy = S[4];
    const float cnt = static_cast<float>(n);
    affine[8] = 1.0f;
    if (!(Sxx > 0.0f)) return;
    const float r0 = 1.0f / std::sqrt(Sxx);
    const float R01 = r0 * Sxy, R02 = r0 * Sx;
    const float p1 = Syy - R01 * R01;
    if (!(p1 > 0.0f)) return;
    const float r1 = 1.0f / std::sqrt(p1);
    const float R12 = (Sy - R01 * R02) * r1;
    const float p2 = (cnt - R02 * R02) - R12 * R12;
    if (!(p2 > 0.0f)) return;
    const float r2 = 1.0f / std::sqrt(p2);
    for (int row = 0; row < 2; ++row) {
        const float S1 = S[5 + 3 * row], S2 = S[6 + 3 * row], S3 = S[7 + 3 * row];
        const float z0 = r0 * S1;
        const float z1 = (S2 - R01 * z0) * r1;
        const float t2 = (((S3 - R02 * z0) - R12 * z1) * r2) * r2;
        const float t1 = (z1 - R12 * t2) * r1;
        const float t0 = ((z0 - R01 * t1) - R02 * t2) * r0;
        affine[3 * row] = t0;
        affine[3 * row + 1] = t1;
        affine[3 * row + 2] = t2;
    }
}

int32_t nrkGeomAffineEvaluatef32V(const nrkCorrespondences* corrs, float32_t* affine, float32_t maxsqerr,
                                  uint16_t* inliers, int32_t* numinliers)
{
    *numinliers = 0;
    const uint32_t n = corrs->numIndices, q4 = n & ~3u;
    const float32x4_t bound = vdupq_n_f32(maxsqerr);
    Inliers out{inliers, nullptr};
    uint32_t k = 0;
    for (; k + 8 <= q4; k += 8) {
        out.add(affineGroupInliers(affine, gather(corrs, k), bound), corrs->indices + k);
        out.add(affineGroupInliers(affine, gather(corrs, k + 4), bound), corrs->indices + k + 4);
    }
    for (; k < q4; k += 4) out.add(affineGroupInliers(affine, gather(corrs, k), bound), corrs->indices + k);
    listInliers(
        corrs, k, n, [&](const Pair& p, float&) { return affineInlier(affine, p, maxsqerr); }, inliers, nullptr,
        out.count, out.allIn);
    *numinliers = static_cast<int32_t>(out.count);
    return out.allIn ? 0 : -1;
}
