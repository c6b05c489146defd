// Affine and homography fitting and inlier tests, portable members, and the
// inversion of an affine transform.
// - Affine fit: the 6x6 normal equations, one running sum per element in
//   list order, solved by the portable Cholesky solver, whose refusal (a
//   non-positive or NaN pivot, or diagonal entries more than about 1e8
//   apart) leaves [0 0 0; 0 0 0; 0 0 1].
// - The homography members follow the NEON members' order exactly (their
//   four-lane sums, group and tail expressions, guard and fallback), so the
//   two kinds give the same bits.
// - The inversion of a singular matrix gives zero upper rows and success.
#include "common/norlakHelper.h"
#include "cpu/norlakAffine.h"

using namespace nrk::fit;

namespace {

// One pair added to the two identical 3x3 blocks of the normal matrix; the
// off-diagonal blocks stay 0.
void addObservation(const Pair& pt, float* lhs, float* rhs)
{
    const float p = pt.x * pt.y;
    const float block[9] = {pt.x * pt.x, p, pt.x, p, pt.y * pt.y, pt.y, pt.x, pt.y, 1.0f};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) {
            lhs[r * 6 + col] = lhs[r * 6 + col] + block[r * 3 + col];
            lhs[(r + 3) * 6 + col + 3] = lhs[(r + 3) * 6 + col + 3] + block[r * 3 + col];
        }
    const float terms[6] = {pt.u * pt.x, pt.u * pt.y, pt.u, pt.v * pt.x, pt.v * pt.y, pt.v};
    for (int i = 0; i < 6; ++i) rhs[i] = rhs[i] + terms[i];
}

int32_t homographyEvaluate(const nrkCorrespondences* c, const float* h, float maxsqerr, uint16_t* inliers, float* errs,
                           int32_t* numinliers)
{
    *numinliers = 0;
    const uint32_t n = c->numIndices, q4 = n & ~3u;
    uint32_t count = 0;
    bool allIn = true;
    listInliers(
        c, 0, q4, [&](const Pair& p, float& err) { return homographyGroupInlier(h, p, maxsqerr, err); }, inliers,
        errs, count, allIn);
    listInliers(
        c, q4, n, [&](const Pair& p, float& err) { return homographyTailInlier(h, p, maxsqerr, err); }, inliers, errs,
        count, allIn);
    *numinliers = static_cast<int32_t>(count);
    return allIn ? 0 : -1;
}

} // namespace

void nrkGeomAffineFitf32C(const nrkCorrespondences* corrs, float32_t* affine)
{
    zero9(affine);
    if (corrs->numIndices <= 2) return;
    float lhs[36] = {}, rhs[6] = {}, soln[6] = {}, diag[6];
    for (uint32_t k = 0; k < corrs->numIndices; ++k) addObservation(pairAt(corrs, k), lhs, rhs);
    // A refused system leaves soln at its zeros.
    (void)nrkSolveCholeskyf32C(lhs, rhs, diag, 6, soln);
    for (int i = 0; i < 6; ++i) affine[i] = soln[i];
    affine[8] = 1.0f;
}

int32_t nrkGeomAffineEvaluatef32C(const nrkCorrespondences* corrs, float32_t* affine, float32_t maxsqerr,
                                  uint16_t* inliers, int32_t* numinliers)
{
    *numinliers = 0;
    uint32_t count = 0;
    bool allIn = true;
    listInliers(
        corrs, 0, corrs->numIndices, [&](const Pair& p, float&) { return affineInlier(affine, p, maxsqerr); },
        inliers, nullptr, count, allIn);
    *numinliers = static_cast<int32_t>(count);
    return allIn ? 0 : -1;
}

nrkStatus nrkInvertAffineTransformf32C(const float32_t* M, float32_t* inv)
{
    const float a = M[0], b = M[1], c = M[2], d = M[3], e = M[4], f = M[5];
    const float det = a * e - b * d;
    const float D = det != 0.0f ? 1.0f / det : 0.0f;
    const float A00 = e * D, A01 = -(b * D), A10 = -(d * D), A11 = a * D;
    inv[0] = A00;
    inv[1] = A01;
    inv[2] = -(A00 * c) - f * A01;
    inv[3] = A10;
    inv[4] = A11;
    inv[5] = -(A10 * c) - f * A11;
    inv[6] = 0.0f;
    inv[7] = 0.0f;
    inv[8] = 1.0f;
    return NORLAK_SUCCESS;
}

void nrkGeomHomographyFitf32C(const nrkCorrespondences* corrs, float32_t* homography)
{
    zero9(homography);
    if (corrs->numIndices <= 3) return;
    float S[kHomographySums];
    laneSums<kHomographySums>(corrs, homographyTerms, S);
    finishHomographyFit(S, corrs, homography);
}

int32_t nrkGeomHomographyEvaluatef32C(const nrkCorrespondences* corrs, float32_t* homography, float32_t maxsqerr,
                                      uint16_t* inliers, int32_t* numinliers)
{
    return homographyEvaluate(corrs, homography, maxsqerr, inliers, nullptr, numinliers);
}

int32_t nrkGeomHomographyEvaluatef32_v2C(const nrkCorrespondences* corrs, float32_t* homography, float32_t maxsqerr,
                                         uint16_t* inliers, float32_t* errinliers, int32_t* numinliers)
{
    return homographyEvaluate(corrs, homography, maxsqerr, inliers, errinliers, numinliers);
}

// count <= 0 leaves the points alone and T non-finite (a mean over nothing).
void normalise2dptsC(float32_t* x, float32_t* y, float32_t* T, int32_t count)
{
    float sx, sy;
    centroidSums(x, y, count, sx, sy);
    const float cx = sx / static_cast<float>(count), cy = sy / static_cast<float>(count);
    const float distSum = centreRange(x, y, 0, count, cx, cy, 0.0f);
    scaleRange(x, y, 0, count, normaliseTransform(T, count, cx, cy, distSum));
}
