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
// difference is the rounded double d plus its exact error.
nrk::Sum2 determinantOf(float a, float e, float b, float d)
{
    return nrk::twoSum(static_cast<double>(a) * e, -(static_cast<double>(b) * d));
}

// The float nearest the exact quotient (n[0] + .. + n[nn - 1]) / (d.s + d.e),
// ties to even, for a non-zero divisor. Numerator and divisor are sums of
// exact products of floats (nn <= 2), so each is rounded to double with a
// relative error of at most 2^-53 and the double quotient is within 2^-50
// of the exact one. Its float rounding is therefore the right one unless
// the exact quotient may lie beyond the midpoint between that float and its
// neighbour; there the sign of n - m d, summed exactly, decides (a zero is
// a tie).
float nearestQuotient(const double* n, int nn, nrk::Sum2 d)
{
    const double num = nn == 1 ? n[0] : n[0] + n[1];
    const double q = num / d.s;
    const float f = static_cast<float>(q);
    if (static_cast<double>(f) == q) return f;
    const bool up = q > static_cast<double>(f);
    const float g = std::nextafter(f, up ? HUGE_VALF : -HUGE_VALF);
    // Between FLT_MAX and infinity the midpoint is 2^128 - 2^103.
    const double m = std::isinf(f) || std::isinf(g)
                         ? std::copysign(0x1.fffffep127 + 0x1p103, q)
                         : (static_cast<double>(f) + static_cast<double>(g)) * 0.5;
    if (std::fabs(q - m) > 0x1p-48 * std::fabs(q)) return f;
    double t[6];
    int k = 0;
    for (int i = 0; i < nn; ++i) t[k++] = n[i];
    const nrk::Sum2 p0 = nrk::twoProduct(-m, d.s), p1 = nrk::twoProduct(-m, d.e);
    t[k++] = p0.s;
    t[k++] = p0.e;
    t[k++] = p1.s;
    t[k++] = p1.e;
    // Sign of (exact quotient - m), then whether that is away from f.
    const int beyond = nrk::signOfSum(t, static_cast<size_t>(k)) * (d.s > 0.0 ? 1 : -1) * (up ? 1 : -1);
    if (beyond != 0) return beyond > 0 ? g : f;
    return (nrk::bitsOf(f) & 1) ? g : f;
}

} // namespace

// Every entry of the inverse of a finite matrix is the exact entry, a
// quotient of exact products by the exact determinant, rounded to the
// nearest float (ties to even). The float formulas (through 1 / (a e - b d))
// give that value for most matrices and their bits are kept where they do
// (the sign of a zero among them); elsewhere (a determinant or a translation
// cancelled in float, or beyond its range) the entry is the rounded exact
// quotient. A determinant of exactly 0 is singular: zero upper rows. A
// matrix with an infinite or NaN entry keeps the earlier rule: the float
// inverse where its determinant is finite, non-zero and right, else the
// double formulas.
nrkStatus nrkInvertAffineTransformf32C(const float32_t* M, float32_t* inv)
{
    const float a = M[0], b = M[1], c = M[2], d = M[3], e = M[4], f = M[5];
    const float det = a * e - b * d;
    const nrk::Sum2 exact = determinantOf(a, e, b, d);
    const float D = det != 0.0f && exact.s != 0.0 ? 1.0f / det : 0.0f;
    const float A00 = e * D, A01 = -(b * D), A10 = -(d * D), A11 = a * D;
    float out[6] = {A00, A01, -(A00 * c) - f * A01, A10, A11, -(A10 * c) - f * A11};
    bool finiteInput = true;
    for (int i = 0; i < 6; ++i) finiteInput = finiteInput && std::isfinite(M[i]);
    if (finiteInput && exact.s != 0.0) {
        const double da = a, db = b, dc = c, dd = d, de = e, df = f;
        const double numerators[6][2] = {{de, 0.0},       {-db, 0.0}, {db * df, -(dc * de)},
                                         {-dd, 0.0},      {da, 0.0},  {dc * dd, -(da * df)}};
        for (int i = 0; i < 6; ++i) {
            const float v = nearestQuotient(numerators[i], i % 3 == 2 ? 2 : 1, exact);
            if (!(out[i] == v)) out[i] = v;
        }
    } else if (exact.s != 0.0) {
        bool finite = true;
        for (float v : out) finite = finite && std::isfinite(v);
        const float exactFloat = static_cast<float>(exact.s);
        if (!(det == exactFloat && det != 0.0f && std::isfinite(det) && finite)) {
            const double x = exact.s, da = a, db = b, dc = c, dd = d, de = e, df = f;
            out[0] = static_cast<float>(de / x);
            out[1] = static_cast<float>(-db / x);
            out[2] = static_cast<float>((db * df - dc * de) / x);
            out[3] = static_cast<float>(-dd / x);
            out[4] = static_cast<float>(da / x);
            out[5] = static_cast<float>((dc * dd - da * df) / x);
        }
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
