// Affine and homography fitting and inlier tests, portable members, and the
// inversion of an affine transform.
// - Affine fit: the 6x6 normal equations, one running sum per element in
//   list order, solved by the portable Cholesky solver, whose refusal (a
//   non-positive or NaN pivot, or diagonal entries more than about 1e8
//   apart) leaves [0 0 0; 0 0 0; 0 0 1].
// - The homography members follow the NEON members' order exactly (their
//   four-lane sums, group and tail expressions, guard and fallback), so the
//   two kinds give the same bits.
// - The inversion of a singular matrix (a determinant of exactly 0) gives
//   zero upper rows and success.
#include "common/norlakArith.h"
#include "common/norlakHelper.h"
#include "cpu/norlakAffine.h"

#include <cmath>
#include <cstring>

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

namespace {

// a e - b d of four floats: both products are exact in double, so the
// difference is the rounded double d plus its exact error. Rounded to odd
// (d's last bit set toward the error when there is one) it rounds to the
// float nearest the exact determinant, f.
struct Determinant {
    double d;
    float f;
};
Determinant determinantOf(float a, float e, float b, float d)
{
    const nrk::Sum2 r = nrk::twoSum(static_cast<double>(a) * e, -(static_cast<double>(b) * d));
    double odd = r.s;
    if (r.e != 0.0 && std::isfinite(r.s)) {
        uint64_t bits;
        std::memcpy(&bits, &odd, sizeof bits);
        if (!(bits & 1u)) odd = std::nextafter(odd, r.e > 0.0 ? HUGE_VAL : -HUGE_VAL);
    }
    return {r.s, static_cast<float>(odd)};
}

} // namespace

// The float inverse is kept wherever its determinant is the exact one
// rounded to float, neither 0 nor infinite, and every entry is finite.
// Elsewhere (a determinant cancelled in float, or beyond its range) it is
// formed in double from the exact products: each entry a quotient of a
// product difference by the determinant, rounded to float once. A
// determinant of exactly 0 is singular: zero upper rows.
nrkStatus nrkInvertAffineTransformf32C(const float32_t* M, float32_t* inv)
{
    const float a = M[0], b = M[1], c = M[2], d = M[3], e = M[4], f = M[5];
    const float det = a * e - b * d;
    const Determinant exact = determinantOf(a, e, b, d);
    const float D = det != 0.0f && exact.d != 0.0 ? 1.0f / det : 0.0f;
    const float A00 = e * D, A01 = -(b * D), A10 = -(d * D), A11 = a * D;
    float out[6] = {A00, A01, -(A00 * c) - f * A01, A10, A11, -(A10 * c) - f * A11};
    bool finite = true;
    for (float v : out) finite = finite && std::isfinite(v);
    // A float determinant of 0 or infinity equal to the exact one rounded
    // is not that determinant: its inverse would be zeros.
    if (exact.d != 0.0 && !(det == exact.f && det != 0.0f && std::isfinite(det) && finite)) {
        const double x = exact.d, da = a, db = b, dc = c, dd = d, de = e, df = f;
        out[0] = static_cast<float>(de / x);
        out[1] = static_cast<float>(-db / x);
        out[2] = static_cast<float>((db * df - dc * de) / x);
        out[3] = static_cast<float>(-dd / x);
        out[4] = static_cast<float>(da / x);
        out[5] = static_cast<float>((dc * dd - da * df) / x);
    }
    for (int i = 0; i < 6; ++i) inv[i] = out[i];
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
