// Float SVD, Cholesky, LDL, LU and least-squares solvers, fixed-point SVD.
// - SVD: the stated single-vector, zero-column and diagonal results, the
//   all-zero matrix (completion without a division by 0), the NEON member
//   (general and 8x8 paths) bit for bit against the scalar four-lane
//   reference, C against NEON as sets of singular values, the full basis of
//   the helper function, OpenCV's SVD as a peer.
// - Solvers: the stated fixtures and refusals (NaN pivots refused too), C
//   and NEON bit for bit against order-following references written from
//   the definitions (LDL under both kinds of the dot product), scratch
//   refusals and sizes beyond 32 bits, OpenCV's solve as a peer.
// - Fixed point: the basic operations' stated values, the entry's assertion
//   text and refusals, the decomposition and back-substitution against the
//   float ones on the converted input, small matrices swept to orthogonality.
#include "common/norlakHelper.h"
#include "common/norlakMem.h"
#include "cpu/norlakSVD.h"
#include "cpu/norlakSVDFxp.h"
#include "support/entryFakes.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#endif

using namespace nrktest;

namespace {

using Mat = std::vector<float>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Mat randomMatrix(uint32_t rows, uint32_t cols, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    Mat a(size_t{rows} * cols);
    for (float& v : a) v = dist(gen);
    return a;
}

std::vector<uint32_t> bitsOf(const Mat& v)
{
    std::vector<uint32_t> b(v.size());
    std::memcpy(b.data(), v.data(), v.size() * sizeof(float));
    return b;
}

// ---- SVD helpers -------------------------------------------------------------

struct Svd {
    Mat w, U, Vt;
};

uint32_t minOf(uint32_t a, uint32_t b) { return a < b ? a : b; }
uint32_t maxOf(uint32_t a, uint32_t b) { return a > b ? a : b; }

// Through the entry (the selected kind), buffers of exactly the stated sizes.
Svd svdEntry(const Mat& A, uint32_t m, uint32_t n)
{
    const uint32_t k = minOf(m, n);
    Svd r{Mat(k, kNaN), Mat(size_t{m} * k, kNaN), Mat(size_t{k} * n, kNaN)};
    Mat tmpU(size_t{m} * n), tmpV(size_t{k} * k);
    nrkSVDf32(A.data(), m, n, r.w.data(), r.U.data(), r.Vt.data(), tmpU.data(), tmpV.data());
    return r;
}

// The NEON member's order in scalar code, unsorted.
Svd svdLaneReference(const Mat& A, uint32_t m, uint32_t n)
{
    const uint32_t k = minOf(m, n);
    Svd r{Mat(k), Mat(size_t{m} * k), Mat(size_t{k} * n)};
    Mat tmpU(size_t{m} * n), tmpV(size_t{k} * k);
    nrk::svd::decompose<nrk::svd::LaneSums>(A.data(), m, n, r.w.data(), r.U.data(), r.Vt.data(), tmpU.data(),
                                            tmpV.data(), 0, false);
    return r;
}

// Indices of w in decreasing order (stable).
std::vector<uint32_t> decreasing(const Mat& w)
{
    std::vector<uint32_t> idx(w.size());
    std::iota(idx.begin(), idx.end(), 0u);
    std::stable_sort(idx.begin(), idx.end(), [&](uint32_t a, uint32_t b) { return w[a] > w[b]; });
    return idx;
}

// max |A - U diag(w) Vt|.
double reconstructionError(const Mat& A, const Svd& s, uint32_t m, uint32_t n)
{
    const uint32_t k = minOf(m, n);
    double err = 0;
    for (uint32_t r = 0; r < m; ++r)
        for (uint32_t c = 0; c < n; ++c) {
            double v = 0;
            for (uint32_t i = 0; i < k; ++i) v += double(s.U[r * k + i]) * s.w[i] * s.Vt[size_t{i} * n + c];
            err = std::max(err, std::fabs(v - A[size_t{r} * n + c]));
        }
    return err;
}

// max |Q^T Q - I| over the columns of a rows x cols matrix.
double orthonormalityError(const Mat& Q, uint32_t rows, uint32_t cols, bool columns)
{
    double err = 0;
    auto at = [&](uint32_t vec, uint32_t e) { return double(columns ? Q[size_t{e} * cols + vec] : Q[size_t{vec} * cols + e]); };
    const uint32_t count = columns ? cols : rows, len = columns ? rows : cols;
    for (uint32_t a = 0; a < count; ++a)
        for (uint32_t b = 0; b < count; ++b) {
            double d = 0;
            for (uint32_t e = 0; e < len; ++e) d += at(a, e) * at(b, e);
            err = std::max(err, std::fabs(d - (a == b ? 1.0 : 0.0)));
        }
    return err;
}

// The largest |U^T U - I|, |V V^T - I| and reconstruction error over n x n
// cases, each decomposed by svd.
struct SvdErrors {
    double U = 0, V = 0, A = 0;
};
template <class Decompose>
SvdErrors worstErrors(const std::vector<Mat>& cases, uint32_t n, Decompose svd)
{
    SvdErrors e;
    for (const Mat& A : cases) {
        const Svd s = svd(A);
        e.U = std::max(e.U, orthonormalityError(s.U, n, n, true));
        e.V = std::max(e.V, orthonormalityError(s.Vt, n, n, false));
        e.A = std::max(e.A, reconstructionError(A, s, n, n));
    }
    return e;
}

bool allFinite(const Mat& v)
{
    return std::all_of(v.begin(), v.end(), [](float f) { return std::isfinite(f); });
}

} // namespace

// ---- SVD: stated values ---------------------------------------------------------

TEST(SVDf32, SingleColumnOrRowIsItsNormAndDirection)
{
    // 9 + 16 + 144 = 169: the norm 13 is exact; the vector is scaled by the
    // float reciprocal 1/13.
    const Mat v{3.0f, -4.0f, 12.0f};
    const float inv = 1.0f / 13.0f;
    forEachBinding([&](Binding) {
        const Svd col = svdEntry(v, 3, 1);
        EXPECT_EQ(col.w, Mat{13.0f});
        EXPECT_EQ(col.U, (Mat{3.0f * inv, -4.0f * inv, 12.0f * inv}));
        EXPECT_EQ(col.Vt, Mat{1.0f});
        const Svd row = svdEntry(v, 1, 3);
        EXPECT_EQ(row.w, Mat{13.0f});
        EXPECT_EQ(row.U, Mat{1.0f});
        EXPECT_EQ(row.Vt, (Mat{3.0f * inv, -4.0f * inv, 12.0f * inv}));
    });
}

TEST(SVDf32, ZeroColumnGivesTheNormalisedConstantVector)
{
    forEachBinding([&](Binding) {
        const Svd s = svdEntry(Mat(5, 0.0f), 5, 1);
        EXPECT_EQ(s.w, Mat{0.0f});
        for (float u : s.U) EXPECT_NEAR(u, 1.0 / std::sqrt(5.0), 1e-7);
        EXPECT_EQ(s.Vt, Mat{1.0f});
    });
}

TEST(SVDf32, DiagonalMatrixIsNotRotatedAndOnlyThePortableMemberSorts)
{
    // Orthogonal columns pass every skip test: the factors are permutations,
    // exactly. The portable member orders w (the two equal values keep their
    // column order); the NEON member keeps the column order.
    const Mat A{2, 0, 0, 0, 5, 0, 0, 0, 2};
    forEachBinding([&](Binding b) {
        const Svd s = svdEntry(A, 3, 3);
        if (b == Binding::C) {
            EXPECT_EQ(s.w, (Mat{5, 2, 2}));
            EXPECT_EQ(s.U, (Mat{0, 1, 0, 1, 0, 0, 0, 0, 1}));
            EXPECT_EQ(s.Vt, (Mat{0, 1, 0, 1, 0, 0, 0, 0, 1}));
        } else {
            EXPECT_EQ(s.w, (Mat{2, 5, 2}));
            EXPECT_EQ(s.U, (Mat{1, 0, 0, 0, 1, 0, 0, 0, 1}));
            EXPECT_EQ(s.Vt, (Mat{1, 0, 0, 0, 1, 0, 0, 0, 1}));
        }
    });
}

// Two or more zero singular values put the constant vector into the span of
// the rows completed before; its remainder is 0 (4x4) or rounding noise
// (3x3, 5x2). The completion then takes a unit vector instead of dividing
// by 0 or scaling the noise up into a copy of an earlier vector: U stays
// orthonormal and finite.
TEST(SVDf32, ZeroSingularValuesCompleteAnOrthonormalBasis)
{
    struct Case {
        const char* name;
        uint32_t m, n;
        Mat A;
    };
    Mat rank1(16, 0.0f);
    for (uint32_t r = 0; r < 4; ++r) rank1[r * 4] = 1.0f; // one non-zero column (1,1,1,1)
    // Zero singular values between non-zero ones in column order: the NEON
    // member keeps that order, so their vectors must be made orthogonal to
    // the later vectors as well (not only to those before them).
    Mat pairs3(15);
    for (uint32_t r = 0; r < 5; ++r) {
        pairs3[r * 3] = pairs3[r * 3 + 1] = float(r + 1);
        pairs3[r * 3 + 2] = float(r * r) - 3.0f;
    }
    const Case cases[] = {
        {"repeated column pairs 4x4", 4, 4, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 9, 9}},
        {"equal first columns 5x3", 5, 3, pairs3},
        {"zero middle column 4x3", 4, 3, {1, 0, 2, -1, 0, 1, 3, 0, 0, 2, 0, 5}},
        {"all-zero 4x4", 4, 4, Mat(16, 0.0f)},
        {"all-zero 3x3", 3, 3, Mat(9, 0.0f)},
        {"all-zero 5x2", 5, 2, Mat(10, 0.0f)},
        {"all-zero 2x6", 2, 6, Mat(12, 0.0f)},
        {"constant column, rest zero", 4, 4, rank1},
    };
    forEachBinding([&](Binding) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Svd s = svdEntry(c.A, c.m, c.n);
            ASSERT_TRUE(allFinite(s.w) && allFinite(s.U) && allFinite(s.Vt));
            const uint32_t k = minOf(c.m, c.n);
            if (c.m >= c.n) {
                EXPECT_LT(orthonormalityError(s.U, c.m, k, true), 1e-6);
            } else {
                EXPECT_LT(orthonormalityError(s.Vt, k, c.n, false), 1e-6);
            }
            const float scale = c.A.empty() ? 0.0f : *std::max_element(c.A.begin(), c.A.end());
            EXPECT_LT(reconstructionError(c.A, s, c.m, c.n), 1e-6 * (1 + scale));
        }
    });
}

// ---- SVD: C and NEON ------------------------------------------------------------

namespace {

struct Shape {
    uint32_t m, n;
};
// Vectors shorter than a vector, whole vectors, tails of 1 to 3, wide and
// tall, the 8x8 path, and a tall matrix past 30 sweeps' length.
const Shape kShapes[] = {{1, 1}, {2, 2}, {3, 2}, {2, 5}, {4, 4}, {5, 3}, {7, 7}, {8, 8},
                         {9, 4}, {3, 17}, {13, 6}, {8, 7}, {7, 8}, {33, 5}, {200, 16}};

} // namespace

// Past the range where the products of two squared column norms stay
// normal floats (overflow from about 1.5e9 for 3x3, underflow below about
// 2e-10) the decomposition runs on the matrix scaled by a power of two:
// 1e10 [[1,1,0],[0,1,0],[0,0,1]] has the singular values 1e10 (phi, 1,
// 1/phi), phi = (1 + sqrt 5) / 2, at every scale, with orthonormal factors.
TEST(SVDf32, HoldsAtAnyFiniteScale)
{
    const double phi = (1 + std::sqrt(5.0)) / 2;
    for (float scale : {1e10f, 1e19f, 3e37f, 1e-20f, 1e-25f, 1e-36f}) {
        SCOPED_TRACE(scale);
        const Mat A{scale, scale, 0, 0, scale, 0, 0, 0, scale};
        forEachBinding([&](Binding) {
            const Svd s = svdEntry(A, 3, 3);
            Mat w = s.w;
            std::sort(w.rbegin(), w.rend());
            const double want[3] = {phi, 1, 1 / phi};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i] / scale, want[i], 1e-6) << i;
            EXPECT_LT(orthonormalityError(s.U, 3, 3, true), 1e-6);
            EXPECT_LT(orthonormalityError(s.Vt, 3, 3, false), 1e-6);
            EXPECT_LT(reconstructionError(A, s, 3, 3) / scale, 1e-6);
        });
    }
}

// A power of two changes no rounding while every step stays in the normal
// range: the decomposition of 2^k A is that of A, w times 2^k, bit for bit,
// whether A, 2^k A or both are rescaled inside.
TEST(SVDf32, PowerOfTwoScalingGivesTheSameFactorsBitForBit)
{
    for (const Shape s : {Shape{3, 3}, Shape{5, 4}, Shape{3, 6}, Shape{8, 8}})
        for (int k : {34, 100, -34, -100}) {
            SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n) + " 2^" + std::to_string(k));
            const Mat A = randomMatrix(s.m, s.n, 70 + s.m + s.n);
            Mat B(A.size());
            for (size_t i = 0; i < A.size(); ++i) B[i] = std::ldexp(A[i], k);
            forEachBinding([&](Binding) {
                const Svd a = svdEntry(A, s.m, s.n), b = svdEntry(B, s.m, s.n);
                Mat w(a.w.size());
                for (size_t i = 0; i < w.size(); ++i) w[i] = std::ldexp(a.w[i], k);
                EXPECT_EQ(bitsOf(b.w), bitsOf(w));
                EXPECT_EQ(bitsOf(b.U), bitsOf(a.U));
                EXPECT_EQ(bitsOf(b.Vt), bitsOf(a.Vt));
            });
        }
}

TEST(SVDf32, NeonMemberEqualsTheFourLaneReferenceBitForBit)
{
    bind(Binding::Neon);
    for (const Shape& s : kShapes)
        for (uint32_t seed : {1u, 2u}) {
            SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n) + " seed " + std::to_string(seed));
            const Mat A = randomMatrix(s.m, s.n, seed * 100 + s.m * 7 + s.n);
            const Svd got = svdEntry(A, s.m, s.n), want = svdLaneReference(A, s.m, s.n);
            EXPECT_EQ(bitsOf(got.w), bitsOf(want.w));
            EXPECT_EQ(bitsOf(got.U), bitsOf(want.U));
            EXPECT_EQ(bitsOf(got.Vt), bitsOf(want.Vt));
        }
    // An 8x8 matrix of repeated columns (zero singular values, completion)
    // on the fixed-size path.
    Mat A = randomMatrix(8, 8, 5);
    for (uint32_t r = 0; r < 8; ++r) A[r * 8 + 5] = A[r * 8 + 6] = A[r * 8 + 1];
    const Svd got = svdEntry(A, 8, 8), want = svdLaneReference(A, 8, 8);
    EXPECT_EQ(bitsOf(got.w), bitsOf(want.w));
    EXPECT_EQ(bitsOf(got.U), bitsOf(want.U));
    EXPECT_EQ(bitsOf(got.Vt), bitsOf(want.Vt));
    bind(Binding::C);
}

TEST(SVDf32, PortableAndNeonAgreeAsSetsOfSingularValues)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n));
        const Mat A = randomMatrix(s.m, s.n, 31 + s.m * 3 + s.n);
        bind(Binding::C);
        const Svd c = svdEntry(A, s.m, s.n);
        bind(Binding::Neon);
        const Svd v = svdEntry(A, s.m, s.n);
        bind(Binding::C);
        const std::vector<uint32_t> order = decreasing(v.w);
        EXPECT_TRUE(std::is_sorted(c.w.rbegin(), c.w.rend()));
        for (size_t i = 0; i < c.w.size(); ++i) EXPECT_NEAR(c.w[i], v.w[order[i]], 1e-6 * (1 + c.w[0])) << i;
        EXPECT_LT(reconstructionError(A, c, s.m, s.n), 2e-6 * (1 + c.w[0]));
        EXPECT_LT(reconstructionError(A, v, s.m, s.n), 2e-6 * (1 + c.w[0]));
    }
}

// A 3x3 matrix is not orthogonalised in 3 sweeps: this one (singular values
// about 0.597, 0.491 and 2.9e-4) was 2.4e-2 from orthogonal after them, and
// about 1 % of random 3x3 matrices more than 1e-5. Sweeps go on until the
// stated orthogonality at every size.
TEST(SVDf32, SmallMatricesSweepUntilTheColumnsAreOrthogonal)
{
    std::vector<Mat> cases = {{-0.11924845f, 0.332228273f, 0.208201125f, 0.286539584f, -0.227625504f, 0.0993935987f,
                               -0.255320489f, -0.139358342f, -0.449404836f}};
    for (uint32_t seed = 0; seed < 3000; ++seed) cases.push_back(randomMatrix(3, 3, 9000 + seed));
    forEachBinding([&](Binding) {
        const SvdErrors e = worstErrors(cases, 3, [](const Mat& A) { return svdEntry(A, 3, 3); });
        EXPECT_LT(e.U, 1e-5);
        EXPECT_LT(e.V, 1e-5);
        EXPECT_LT(e.A, 4e-6);
    });
}

TEST(SVDf32, HelperKeepsThePortableFunctionAndCompletesTheFullBasis)
{
    EXPECT_FALSE(bindingsSwitch(nrkSVDf32_v2_));
    ASSERT_NE(nrk::loadRelaxed(nrkSVDf32_v2_), nullptr);
    for (const Shape s : {Shape{5, 3}, Shape{3, 5}, Shape{4, 4}}) {
        SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n));
        const uint32_t k = minOf(s.m, s.n), mp = maxOf(s.m, s.n);
        const Mat A = randomMatrix(s.m, s.n, 77);
        Mat w(k), U(size_t{s.m} * (s.m > s.n ? s.m : k)), Vt(size_t{s.m < s.n ? s.n : k} * s.n), tmpU(size_t{mp} * mp),
            tmpV(size_t{k} * k);
        EXPECT_EQ(nrk::loadRelaxed(nrkSVDf32_v2_)(A.data(), s.m, s.n, w.data(), U.data(), Vt.data(), tmpU.data(),
                                                   tmpV.data(), 1),
                  NORLAK_SUCCESS);
        if (s.m >= s.n) {
            EXPECT_LT(orthonormalityError(U, s.m, s.m, true), 2e-6);
            // The first k columns with w and Vt give A back.
            Svd thin{w, Mat(size_t{s.m} * k), Vt};
            for (uint32_t r = 0; r < s.m; ++r)
                for (uint32_t c = 0; c < k; ++c) thin.U[r * k + c] = U[r * s.m + c];
            EXPECT_LT(reconstructionError(A, thin, s.m, s.n), 2e-6);
        } else {
            EXPECT_LT(orthonormalityError(Vt, s.n, s.n, false), 2e-6);
            Svd thin{w, U, Mat(Vt.begin(), Vt.begin() + size_t{k} * s.n)};
            EXPECT_LT(reconstructionError(A, thin, s.m, s.n), 2e-6);
        }
    }
}

#if NORLAK_HAVE_OPENCV
TEST(SVDf32, AgreesWithOpenCV)
{
    for (const Shape s : {Shape{6, 4}, Shape{4, 6}, Shape{8, 8}, Shape{16, 3}, Shape{200, 16}}) {
        SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n));
        Mat A = randomMatrix(s.m, s.n, 500 + s.m + s.n);
        const uint32_t k = minOf(s.m, s.n);
        cv::Mat cw, cu, cvt;
        cv::SVD::compute(cv::Mat(int(s.m), int(s.n), CV_32F, A.data()), cw, cu, cvt);
        forEachBinding([&](Binding) {
            const Svd ours = svdEntry(A, s.m, s.n);
            const std::vector<uint32_t> order = decreasing(ours.w);
            const double tol = 1e-5 * cw.at<float>(0);
            EXPECT_LT(reconstructionError(A, ours, s.m, s.n), 2 * tol);
            for (uint32_t i = 0; i < k; ++i) {
                const uint32_t j = order[i];
                EXPECT_NEAR(ours.w[j], cw.at<float>(int(i)), tol) << i;
                // Vectors up to sign.
                double dot = 0;
                for (uint32_t c = 0; c < s.n; ++c) dot += double(ours.Vt[size_t{j} * s.n + c]) * cvt.at<float>(int(i), int(c));
                const double sign = dot < 0 ? -1 : 1;
                for (uint32_t c = 0; c < s.n; ++c)
                    EXPECT_NEAR(sign * ours.Vt[size_t{j} * s.n + c], cvt.at<float>(int(i), int(c)), 1e-4);
                for (uint32_t r = 0; r < s.m; ++r) EXPECT_NEAR(sign * ours.U[size_t{r} * k + j], cu.at<float>(int(r), int(i)), 1e-4);
            }
        });
    }
}
#endif

// ---- Solvers: references from the definitions ----------------------------------

namespace {

enum class Order { Portable, Neon };

Order orderOf(Binding b) { return b == Binding::C ? Order::Portable : Order::Neon; }

// f minus the sum of row[l] x[l], l < cnt, in the order of the kind.
float backSubtracted(float f, const float* row, const float* x, uint32_t cnt, Order order)
{
    uint32_t t = 0;
    if (order == Order::Neon && cnt >= 4) {
        const uint32_t q4 = cnt / 4 * 4;
        float lane[4] = {0, 0, 0, 0};
        for (; t < q4; ++t) lane[t % 4] = lane[t % 4] + row[t] * x[t];
        float p0 = lane[0] + lane[1], p1 = lane[2] + lane[3];
        if (cnt % 4 >= 2) {
            p0 = p0 + row[t] * x[t];
            p1 = p1 + row[t + 1] * x[t + 1];
            t += 2;
        }
        f = (f - p0) - p1;
    }
    for (; t < cnt; ++t) f = f - row[t] * x[t];
    return f;
}

float forwardSubtracted(float y, const float* row, const float* z, uint32_t cnt, Order order)
{
    uint32_t k = 0;
    if (order == Order::Neon && cnt >= 4) {
        const uint32_t q4 = cnt / 4 * 4;
        float lane[4] = {0, 0, 0, 0};
        for (; k < q4; ++k) lane[k % 4] = lane[k % 4] + row[k] * z[k];
        y = (y - (lane[0] + lane[1])) - (lane[2] + lane[3]);
    }
    for (; k < cnt; ++k) y = y - row[k] * z[k];
    return y;
}

struct System {
    Mat A, b, diag, x;
};

// The stated steps, literally (the O(N^2) guard included).
int32_t choleskyReference(System& s, uint32_t N, Order order)
{
    Mat& A = s.A;
    for (uint32_t i = 0; i < N; ++i) {
        if (!(A[i * N + i] > 0)) return 0;
        s.diag[i] = 1.0f / std::sqrt(A[i * N + i]);
    }
    for (uint32_t i = 0; i < N; ++i) {
        const float t = s.diag[i] * 10000.0f;
        for (uint32_t j = 0; j < N; ++j)
            if (s.diag[j] > t) return 0;
    }
    for (uint32_t k = 0; k < N; ++k) {
        const float p = A[k * N + k];
        if (!(p > 0)) return 0;
        const float r = 1.0f / std::sqrt(p);
        s.diag[k] = r;
        for (uint32_t l = k + 1; l < N; ++l) A[k * N + l] = A[k * N + l] * r;
        for (uint32_t j = k + 1; j < N; ++j)
            for (uint32_t l = j; l < N; ++l) A[j * N + l] = A[j * N + l] - A[k * N + l] * A[k * N + j];
    }
    for (uint32_t j = 0; j < N; ++j) {
        float f = s.b[j];
        for (uint32_t i = 0; i < j; ++i) f = f - A[i * N + j] * s.x[i];
        s.x[j] = s.diag[j] * f;
    }
    for (uint32_t k = N; k-- > 0;)
        s.x[k] = s.diag[k] * backSubtracted(s.x[k], &A[k * N + k + 1], &s.x[k + 1], N - 1 - k, order);
    return 1;
}

// dot: the dot product member the solver's calls land on.
int32_t ldlReference(System& s, uint32_t N, Order order, pfnnrkDotProductf32 dot)
{
    Mat& A = s.A;
    for (uint32_t j = 0; j < N; ++j) {
        for (uint32_t k = 0; k < j; ++k) s.diag[k] = A[j * N + k] * A[k * N + k];
        const float d = A[j * N + j] - dot(&A[j * N], s.diag.data(), j);
        s.diag[j] = d;
        if (d == 0 || std::isnan(d)) return 0;
        A[j * N + j] = d;
        if (j + 1 == N) break;
        const float inv = 1.0f / d;
        for (uint32_t i = j + 1; i < N; ++i) A[i * N + j] = (A[i * N + j] - dot(&A[i * N], s.diag.data(), j)) * inv;
    }
    for (uint32_t i = 0; i < N; ++i) s.diag[i] = forwardSubtracted(s.b[i], &A[i * N], s.diag.data(), i, order);
    for (uint32_t i = 0; i < N; ++i) s.diag[i] = s.diag[i] / A[i * N + i];
    for (uint32_t i = N; i-- > 0;) {
        float v = s.diag[i];
        for (uint32_t k = i + 1; k < N; ++k) v = v - A[k * N + i] * s.x[k];
        s.x[i] = v;
    }
    return 1;
}

// Symmetric N x N: positive definite (M^T M + N I) or indefinite and well
// conditioned (M + M^T with a dominant diagonal of alternating sign); the
// triangle the solver does not read holds NaN.
System systemOf(uint32_t N, uint32_t seed, bool definite, bool upperRead)
{
    const Mat M = randomMatrix(N, N, seed);
    System s{Mat(size_t{N} * N), randomMatrix(1, N, seed + 1), Mat(N, kNaN), Mat(N, kNaN)};
    for (uint32_t r = 0; r < N; ++r)
        for (uint32_t c = 0; c < N; ++c) {
            float v = 0;
            if (definite) {
                for (uint32_t k = 0; k < N; ++k) v += M[k * N + r] * M[k * N + c];
                if (r == c) v += float(N);
            } else {
                v = M[r * N + c] + M[c * N + r];
                if (r == c) v += (r % 2 ? -1.0f : 1.0f) * float(2 * N);
            }
            const bool read = upperRead ? c >= r : c <= r;
            s.A[r * N + c] = read ? v : kNaN;
        }
    return s;
}

#if NORLAK_HAVE_OPENCV
// The full symmetric matrix of a system (for the peer).
Mat symmetricOf(const Mat& A, uint32_t N, bool upperRead)
{
    Mat S(A);
    for (uint32_t r = 0; r < N; ++r)
        for (uint32_t c = 0; c < N; ++c)
            if (upperRead ? c < r : c > r) S[r * N + c] = A[c * N + r];
    return S;
}
#endif

const uint32_t kOrders[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 16, 17, 24};

} // namespace

// ---- Cholesky ---------------------------------------------------------------------

TEST(SolveCholeskyf32, StatedFixtureAndEmptySystem)
{
    forEachBinding([&](Binding) {
        Mat A{1, 0, 123, 4}, b{1, 4}, diag(2, kNaN), x(2, kNaN);
        EXPECT_EQ(nrkSolveCholeskyf32(A.data(), b.data(), diag.data(), 2, x.data()), 1);
        EXPECT_EQ(x, (Mat{1, 1}));
        EXPECT_EQ(diag, (Mat{1, 0.5f}));
        EXPECT_EQ(A[2], 123.0f); // lower triangle untouched
        Mat none{7}, nx{7}, nd{7};
        EXPECT_EQ(nrkSolveCholeskyf32(none.data(), b.data(), nd.data(), 0, nx.data()), 1);
        EXPECT_EQ(none, Mat{7});
        EXPECT_EQ(nd, Mat{7});
        EXPECT_EQ(nx, Mat{7});
    });
}

TEST(SolveCholeskyf32, RefusalsLeaveTheSolutionUnwritten)
{
    struct Case {
        const char* name;
        Mat A;
        int32_t result;
    };
    const Case cases[] = {
        {"zero diagonal", {1, 0, 0, 0}, 0},
        {"negative diagonal", {1, 0, 0, -2}, 0},
        {"NaN diagonal", {kNaN, 0, 0, 1}, 0},
        {"ratio 1.01e8", {1, 0, 0, 1.01e8f}, 0},
        {"ratio 9e7", {1, 0, 0, 9e7f}, 1},
        {"pivot -3 after the first step", {1, 2, 0, 1}, 0},
        {"NaN pivot after the first step", {1, kNaN, 0, 1}, 0},
    };
    forEachBinding([&](Binding) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Mat A = c.A, b{1, 1}, diag(2), x(2, 42.0f);
            EXPECT_EQ(nrkSolveCholeskyf32(A.data(), b.data(), diag.data(), 2, x.data()), c.result);
            if (c.result == 0) {
                EXPECT_EQ(x, (Mat{42, 42}));
            }
        }
    });
}

TEST(SolveCholeskyf32, EachKindFollowsItsOrderBitForBit)
{
    forEachBinding([&](Binding binding) {
        for (uint32_t N : kOrders) {
            SCOPED_TRACE("N = " + std::to_string(N));
            System got = systemOf(N, 10 + N, true, true), want = got;
            ASSERT_EQ(choleskyReference(want, N, orderOf(binding)), 1);
            EXPECT_EQ(nrkSolveCholeskyf32(got.A.data(), got.b.data(), got.diag.data(), N, got.x.data()), 1);
            EXPECT_EQ(bitsOf(got.x), bitsOf(want.x));
            EXPECT_EQ(bitsOf(got.diag), bitsOf(want.diag));
            EXPECT_EQ(bitsOf(got.A), bitsOf(want.A)); // NaN lower triangle untouched
        }
    });
}

// ---- LDL ----------------------------------------------------------------------------

TEST(SolveLDLf32, FixturesAndRefusals)
{
    forEachBinding([&](Binding) {
        // [[4, 2], [2, 3]] from its lower triangle: L = [[1, 0], [0.5, 1]],
        // D = (4, 2); b = (2, 1) gives z = (2, 0), x = (0.5, 0).
        Mat A{4, -9, 2, 3}, b{2, 1}, diag(2), x(2, kNaN);
        EXPECT_EQ(nrkSolveLDLf32(A.data(), b.data(), diag.data(), 2, x.data()), 1);
        EXPECT_EQ(x, (Mat{0.5f, 0}));
        EXPECT_EQ(A, (Mat{4, -9, 0.5f, 2}));
        EXPECT_EQ(diag, (Mat{0.5f, 0}));

        Mat none{7}, nd{7}, nx{7};
        EXPECT_EQ(nrkSolveLDLf32(none.data(), b.data(), nd.data(), 0, nx.data()), 1);
        EXPECT_EQ(none, Mat{7});
        EXPECT_EQ(nx, Mat{7});

        const Mat refused[] = {{0, 1, 1, 0}, {kNaN, 0, 0, 1}, {1, 0, kNaN, 1}, {1, 0, 1, 1}};
        for (const Mat& r : refused) {
            Mat a = r, d(2), out(2, 42.0f);
            EXPECT_EQ(nrkSolveLDLf32(a.data(), b.data(), d.data(), 2, out.data()), 0);
            EXPECT_EQ(out, (Mat{42, 42}));
        }
    });
}

TEST(SolveLDLf32, EachKindFollowsItsOrderUnderBothKindsOfTheDotProduct)
{
    forEachBinding([&](Binding binding) {
        for (NRK_IMPL dotKind : {NRK_IMPL_C, NRK_IMPL_Tamsa}) {
            SelectKind select(NRK_API_DotProductf32, dotKind);
            for (uint32_t N : kOrders) {
                SCOPED_TRACE("N = " + std::to_string(N) + " dot kind " + std::to_string(dotKind));
                System got = systemOf(N, 40 + N, false, false), want = got;
                ASSERT_EQ(ldlReference(want, N, orderOf(binding), nrkFuncTable.nrkDotProductf32_[dotKind]), 1);
                EXPECT_EQ(nrkSolveLDLf32(got.A.data(), got.b.data(), got.diag.data(), N, got.x.data()), 1);
                EXPECT_EQ(bitsOf(got.x), bitsOf(want.x));
                EXPECT_EQ(bitsOf(got.diag), bitsOf(want.diag));
                EXPECT_EQ(bitsOf(got.A), bitsOf(want.A)); // NaN upper triangle untouched
            }
        }
    });
}

// ---- LU -----------------------------------------------------------------------------

TEST(SolveLUf32, StatedFixtures)
{
    forEachBinding([&](Binding) {
        Mat I{1, 0, 0, 0, 1, 0, 0, 0, 1}, b{3, -1, 2}, x(3);
        std::vector<uint8_t> pivot(3, 9);
        EXPECT_EQ(nrkSolveLUf32(I.data(), b.data(), 3, pivot.data(), x.data()), NORLAK_SUCCESS);
        EXPECT_EQ(x, (Mat{3, -1, 2}));
        EXPECT_EQ(pivot, (std::vector<uint8_t>{0, 1, 2}));
        EXPECT_EQ(b, (Mat{3, -1, 2}));

        Mat one{4}, b1{2}, x1(1);
        EXPECT_EQ(nrkSolveLUf32(one.data(), b1.data(), 1, pivot.data(), x1.data()), NORLAK_SUCCESS);
        EXPECT_EQ(x1, Mat{0.5f});
        EXPECT_EQ(pivot[0], 0);

        // Rows exchanged at step 0, b put back; x = (1, 2).
        Mat A{1, 2, 3, 4}, b2{5, 11}, x2(2);
        EXPECT_EQ(nrkSolveLUf32(A.data(), b2.data(), 2, pivot.data(), x2.data()), NORLAK_SUCCESS);
        EXPECT_EQ(pivot[0], 1);
        EXPECT_EQ(pivot[1], 1);
        EXPECT_EQ(b2, (Mat{5, 11}));
        EXPECT_NEAR(x2[0], 1.0f, 1e-6f);
        EXPECT_NEAR(x2[1], 2.0f, 1e-6f);
        // Equal magnitudes: the row on the diagonal stays.
        Mat T{1, 1, -1, 1}, b3{2, 0}, x3(2);
        EXPECT_EQ(nrkSolveLUf32(T.data(), b3.data(), 2, pivot.data(), x3.data()), NORLAK_SUCCESS);
        EXPECT_EQ(pivot[0], 0);
        EXPECT_EQ(x3, (Mat{1, 1}));
    });
}

TEST(SolveLUf32, ZeroAndNaNPivotsFailWithBAndXUntouched)
{
    const Mat cases[] = {{1, 2, 2, 4}, {0, 0, 0, 0}, {kNaN, 1, 1, 1}, {1, kNaN, 1, 1}, {1, 1, kNaN, 1}};
    forEachBinding([&](Binding) {
        for (const Mat& c : cases) {
            Mat A = c, b{1, 2}, x(2, 42.0f);
            std::vector<uint8_t> pivot(2);
            EXPECT_EQ(nrkSolveLUf32(A.data(), b.data(), 2, pivot.data(), x.data()), NORLAK_EFAIL);
            EXPECT_EQ(b, (Mat{1, 2}));
            EXPECT_EQ(x, (Mat{42, 42}));
        }
    });
}

#if NORLAK_HAVE_OPENCV
TEST(Solvers, AgreeWithOpenCVSolve)
{
    auto expectClose = [](const Mat& got, const cv::Mat& peer) {
        const double scale = cv::norm(peer, cv::NORM_INF);
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], peer.at<float>(int(i)), 1e-5 * scale) << i;
    };
    forEachBinding([&](Binding) {
        for (uint32_t N : {3u, 6u, 16u, 32u}) {
            SCOPED_TRACE("N = " + std::to_string(N));
            System chol = systemOf(N, 70 + N, true, true);
            cv::Mat peer;
            Mat full = symmetricOf(chol.A, N, true);
            cv::solve(cv::Mat(int(N), int(N), CV_32F, full.data()), cv::Mat(int(N), 1, CV_32F, chol.b.data()), peer,
                      cv::DECOMP_CHOLESKY);
            ASSERT_EQ(nrkSolveCholeskyf32(chol.A.data(), chol.b.data(), chol.diag.data(), N, chol.x.data()), 1);
            expectClose(chol.x, peer);

            System ldl = systemOf(N, 90 + N, false, false);
            full = symmetricOf(ldl.A, N, false);
            cv::solve(cv::Mat(int(N), int(N), CV_32F, full.data()), cv::Mat(int(N), 1, CV_32F, ldl.b.data()), peer,
                      cv::DECOMP_LU);
            ASSERT_EQ(nrkSolveLDLf32(ldl.A.data(), ldl.b.data(), ldl.diag.data(), N, ldl.x.data()), 1);
            expectClose(ldl.x, peer);

            Mat A = randomMatrix(N, N, 110 + N), b = randomMatrix(1, N, 3), x(N);
            for (uint32_t i = 0; i < N; ++i) A[i * N + i] += 2.0f;
            const Mat A0 = A;
            cv::solve(cv::Mat(int(N), int(N), CV_32F, const_cast<float*>(A0.data())), cv::Mat(int(N), 1, CV_32F, b.data()),
                      peer, cv::DECOMP_LU);
            std::vector<uint8_t> pivot(N);
            ASSERT_EQ(nrkSolveLUf32(A.data(), b.data(), N, pivot.data(), x.data()), NORLAK_SUCCESS);
            expectClose(x, peer);
        }
    });
}
#endif

// ---- Least squares --------------------------------------------------------------

namespace {

struct ScratchRequest {
    uint64_t bytes;
    uint32_t alignment;
    void* block;
};
std::vector<ScratchRequest> g_requests;
std::vector<void*> g_releases;
int g_refuseAt = 0;

void* recordingScratch(uint32_t bytes, uint32_t alignment)
{
    void* p = nullptr;
    if (int(g_requests.size()) + 1 != g_refuseAt && posix_memalign(&p, alignment < 8 ? 8 : alignment, bytes ? bytes : 1))
        p = nullptr;
    g_requests.push_back({bytes, alignment, p});
    return p;
}

void recordingRelease(void* p)
{
    g_releases.push_back(p);
    std::free(p);
}

// Records every aligned scratch request and release while alive and
// refuses the n-th request (0: none).
class RecordScratch {
  public:
    explicit RecordScratch(int refuseAt) : obtain_(nrkGetScratchBufferAligned_), release_(nrkReleaseScratchBuffer_)
    {
        g_requests.clear();
        g_releases.clear();
        g_refuseAt = refuseAt;
        nrkGetScratchBufferAligned_ = recordingScratch;
        nrkReleaseScratchBuffer_ = recordingRelease;
    }
    ~RecordScratch()
    {
        nrkGetScratchBufferAligned_ = obtain_;
        nrkReleaseScratchBuffer_ = release_;
    }
    // Every block obtained released exactly once, nothing else but nulls.
    static void expectAllReleased()
    {
        std::vector<void*> got, released;
        for (const ScratchRequest& r : g_requests)
            if (r.block) got.push_back(r.block);
        for (void* p : g_releases)
            if (p) released.push_back(p);
        std::sort(got.begin(), got.end());
        std::sort(released.begin(), released.end());
        EXPECT_EQ(got, released);
    }

  private:
    pfnnrkGetScratchBufferAligned obtain_;
    pfnnrkReleaseScratchBuffer release_;
};

} // namespace

TEST(Solvef32, RankDeficientSystemDropsTheVanishingSingularValue)
{
    // Three equal rows of (1, 1): the least-squares solutions of b = (1, 2, 3)
    // are x0 + x1 = 2, the one of least norm (1, 1). The second singular
    // value is rounding noise; inverted it would swamp x.
    const Mat A{1, 1, 1, 1, 1, 1}, b{1, 2, 3};
    forEachBinding([&](Binding) {
        Mat x(2, kNaN);
        nrkSolvef32(A.data(), 2, 3, b.data(), x.data());
        EXPECT_NEAR(x[0], 1.0f, 1e-5f);
        EXPECT_NEAR(x[1], 1.0f, 1e-5f);
    });
}

// b = A (1, 2, 3) for A = s [[1,1,0],[0,1,0],[0,0,1]] has x = (1, 2, 3) at
// every scale s; the decomposition used to lose the matrix past 1e9 or
// below 1e-10 (x = (3, 2.5, 3) at 1e10, 0 at 1e-25).
TEST(Solvef32, ScaledSystemsSolve)
{
    for (float scale : {1e10f, 1e19f, 1e-20f, 1e-25f}) {
        const Mat A{scale, scale, 0, 0, scale, 0, 0, 0, scale};
        const Mat b{3 * scale, 2 * scale, 3 * scale};
        forEachBinding([&](Binding bind) {
            Mat x(3, kNaN);
            nrkSolvef32(A.data(), 3, 3, b.data(), x.data());
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], float(i + 1), 1e-5f) << scale << " " << nameOf(bind) << " " << i;
        });
    }
}

TEST(Solvef32, ScratchRequestsRefusalsAndSizesBeyond32Bits)
{
    const Mat A = randomMatrix(7, 3, 5), b = randomMatrix(1, 7, 6);
    for (int refuse = 0; refuse <= 6; ++refuse) {
        SCOPED_TRACE("refusing request " + std::to_string(refuse));
        Mat x(3, 42.0f);
        {
            RecordScratch scratch(refuse);
            nrkSolvef32(A.data(), 3, 7, b.data(), x.data());
            RecordScratch::expectAllReleased();
            ASSERT_EQ(g_requests.size(), refuse >= 1 && refuse <= 5 ? 5u : 6u);
            const uint64_t want[6][2] = {{84, 16}, {12, 16}, {36, 16}, {84, 16}, {36, 16}, {28, 4}};
            for (size_t i = 0; i < g_requests.size(); ++i) {
                EXPECT_EQ(g_requests[i].bytes, want[i][0]) << i;
                EXPECT_EQ(g_requests[i].alignment, want[i][1]) << i;
            }
        }
        if (refuse) {
            EXPECT_EQ(x, (Mat{42, 42, 42}));
        } else {
            EXPECT_TRUE(allFinite(x));
        }
    }
    // 2^29 + 1 rows of 2: the buffers of 8 (2^29 + 1) bytes would wrap to 8
    // in 32 bits; they are not requested and nothing else happens.
    Mat x(2, 42.0f), tiny(2);
    {
        RecordScratch scratch(0);
        nrkSolvef32(tiny.data(), 2, (1 << 29) + 1, tiny.data(), x.data());
        RecordScratch::expectAllReleased();
        ASSERT_EQ(g_requests.size(), 3u);
        EXPECT_EQ(g_requests[0].bytes, 8u);  // w
        EXPECT_EQ(g_requests[1].bytes, 16u); // Vt
        EXPECT_EQ(g_requests[2].bytes, 16u); // tmpV
    }
    EXPECT_EQ(x, (Mat{42, 42}));
}

#if NORLAK_HAVE_OPENCV
TEST(Solvef32, AgreesWithOpenCVSolveBySVD)
{
    for (const Shape s : {Shape{5, 5}, Shape{20, 5}, Shape{200, 8}}) {
        SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n));
        Mat A = randomMatrix(s.m, s.n, 130 + s.m), b = randomMatrix(1, s.m, 131);
        cv::Mat peer;
        cv::solve(cv::Mat(int(s.m), int(s.n), CV_32F, A.data()), cv::Mat(int(s.m), 1, CV_32F, b.data()), peer,
                  cv::DECOMP_SVD);
        const double scale = cv::norm(peer, cv::NORM_INF);
        forEachBinding([&](Binding) {
            Mat x(s.n, kNaN);
            nrkSolvef32(A.data(), int32_t(s.n), int32_t(s.m), b.data(), x.data());
            for (uint32_t i = 0; i < s.n; ++i) EXPECT_NEAR(x[i], peer.at<float>(int(i)), 1e-5 * scale) << i;
        });
    }
}
#endif

// ---- Fixed point: basic operations ------------------------------------------------

TEST(BasicOp, MantissaExponentOperations)
{
    using namespace nrk::basicop;
    Word16 q = 0;
    EXPECT_EQ(multh_32(INT32_MIN, INT32_MIN), 0x40000000);
    EXPECT_EQ(multh_32(-3, 1), -1); // floor of -3 / 2^32
    // 1 + 1 overflows: the exact sum halved, exponent one lower (the value 2).
    EXPECT_EQ(L_add_diffQ(0x40000000, 30, 0x40000000, 30, &q), 0x40000000);
    EXPECT_EQ(q, 29);
    EXPECT_EQ(L_add_diffQ(INT32_MIN, 0, INT32_MIN, 0, &q), INT32_MIN);
    EXPECT_EQ(q, -1);
    // 1 + 0.5 from either side: aligned to 30 fractional bits, 1.5 * 2^30.
    EXPECT_EQ(L_add_diffQ(0x40000000, 30, 0x40000000, 31, &q), 0x60000000);
    EXPECT_EQ(q, 30);
    EXPECT_EQ(L_add_diffQ(0x40000000, 31, 0x40000000, 30, &q), 0x60000000);
    EXPECT_EQ(q, 30);
    EXPECT_EQ(L_add_diffQ(5, 3, -5, 3, &q), 0);
    EXPECT_EQ(q, 127);
    // 32 fractional bits finer: dropped; 1 with 8 fractional bits normalised.
    EXPECT_EQ(L_add_diffQ(3, 40, 1, 8, &q), 0x40000000);
    EXPECT_EQ(q, 38);

    q = 99;
    EXPECT_EQ(invert_newton_64(0x40000000, 0, &q), 0x55555555);
    EXPECT_EQ(q, 0);
    EXPECT_EQ(invert_newton_64(3, 0, &q), 0x55555555);
    EXPECT_EQ(q, 29);
    q = 99;
    EXPECT_EQ(invert_newton_64(0, 5, &q), 0);
    EXPECT_EQ(q, 99);
    // Five steps: 2^61 / (|L| 2^N) to about 2e-8, negated for negative L.
    for (Word32 L : {3, -7, 12345678, 0x40000001, 0x55555555, 0x7FFFFFFF, INT32_MIN}) {
        SCOPED_TRACE(L);
        const double exact = std::ldexp(1.0, 61) / (std::fabs(double(L)) * std::ldexp(1.0, norm_l(L)));
        const Word32 y = invert_newton_64(L, 5, &q);
        EXPECT_EQ(q, norm_l(L));
        EXPECT_NEAR(double(y) * (L < 0 ? -1 : 1), exact, 5e-8 * exact);
    }

    EXPECT_EQ(sqrt_hardware(0x40000000, &q), 0x800000);
    EXPECT_EQ(q, 0);
    q = 99;
    EXPECT_EQ(sqrt_hardware(-1, &q), -1);
    EXPECT_EQ(sqrt_hardware(0, &q), 0);
    EXPECT_EQ(q, 99);
    // The integer nearest to sqrt(a 2^16), a = v shifted left by an even count into [2^29, 2^31).
    for (Word32 v : {1, 2, 3, 12345, 0x20000000, 0x30000001, 0x5A827999, 0x7FFFFFFF}) {
        SCOPED_TRACE(v);
        const int h = norm_l(v) / 2;
        const long double a = std::ldexp(static_cast<long double>(v), 2 * h + 16);
        EXPECT_EQ(sqrt_hardware(v, &q), static_cast<Word32>(std::llround(std::sqrt(a))));
        EXPECT_EQ(q, h);
    }
}

// ---- Fixed point: SVD and back-substitution ----------------------------------------

namespace {

// Exact conversion of a float into a normalised mantissa and exponent.
void toFixed(float v, int32_t& m, int16_t& q)
{
    if (v == 0.0f) {
        m = 0;
        q = 30;
        return;
    }
    int e = 0;
    const double f = std::frexp(double(v), &e);
    m = static_cast<int32_t>(std::ldexp(f, 31));
    q = static_cast<int16_t>(31 - e);
}

double valueOf(int32_t m, int16_t q) { return std::ldexp(double(m), -q); }

struct FixedMatrix {
    std::vector<int32_t> m;
    std::vector<int16_t> q;
    explicit FixedMatrix(size_t n, int32_t fill = 0x5A5A5A5A) : m(n, fill), q(n, 0x5A5A) {}
    explicit FixedMatrix(const Mat& a) : m(a.size()), q(a.size())
    {
        for (size_t i = 0; i < a.size(); ++i) toFixed(a[i], m[i], q[i]);
    }
    std::vector<double> values(size_t count) const
    {
        std::vector<double> v(count);
        for (size_t i = 0; i < count; ++i) v[i] = valueOf(m[i], q[i]);
        return v;
    }
    bool operator==(const FixedMatrix&) const = default;
};

struct FixedSvd {
    FixedMatrix w, U, Vt;
    FixedSvd(uint32_t m, uint32_t n) : w(n), U(size_t{m} * n), Vt(size_t{n} * n) {}
    void run(const FixedMatrix& A, uint32_t m, uint32_t n)
    {
        nrkSVDs32C(A.m.data(), A.q.data(), m, n, w.m.data(), w.q.data(), U.m.data(), U.q.data(), Vt.m.data(),
                   Vt.q.data());
    }
    // As a float decomposition: w k values, U m x k, Vt k x n.
    Svd asFloat(uint32_t m, uint32_t n) const
    {
        const uint32_t k = minOf(m, n);
        auto f = [](const std::vector<double>& d) { return Mat(d.begin(), d.end()); };
        return {f(w.values(k)), f(U.values(size_t{m} * k)), f(Vt.values(size_t{k} * n))};
    }
};

} // namespace

TEST(SVDs32, AgreesWithTheFloatDecompositionOfTheSameValues)
{
    bind(Binding::C);
    for (const Shape s : {Shape{5, 3}, Shape{3, 5}, Shape{4, 4}, Shape{7, 2}, Shape{1, 3}, Shape{3, 1}, Shape{9, 9}}) {
        SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n));
        const Mat A = randomMatrix(s.m, s.n, 900 + s.m * 10 + s.n);
        FixedSvd fx(s.m, s.n);
        fx.run(FixedMatrix(A), s.m, s.n);
        const Svd got = fx.asFloat(s.m, s.n), want = svdEntry(A, s.m, s.n);
        const uint32_t k = minOf(s.m, s.n);
        const double tol = 1e-4 * want.w[0];
        for (uint32_t i = 0; i < k; ++i) {
            EXPECT_NEAR(got.w[i], want.w[i], tol) << i;
            double dot = 0;
            for (uint32_t c = 0; c < s.n; ++c) dot += double(got.Vt[size_t{i} * s.n + c]) * want.Vt[size_t{i} * s.n + c];
            const float sign = dot < 0 ? -1.0f : 1.0f;
            for (uint32_t c = 0; c < s.n; ++c) EXPECT_NEAR(sign * got.Vt[size_t{i} * s.n + c], want.Vt[size_t{i} * s.n + c], 1e-4);
            for (uint32_t r = 0; r < s.m; ++r) EXPECT_NEAR(sign * got.U[size_t{r} * k + i], want.U[size_t{r} * k + i], 1e-4);
        }
        EXPECT_LT(reconstructionError(A, got, s.m, s.n), tol);
        // Outputs zeroed past the shape of a wide matrix.
        if (s.m < s.n) {
            for (size_t i = k; i < s.n; ++i) EXPECT_EQ(fx.w.m[i], 0);
            for (size_t i = size_t{k} * k; i < size_t{s.m} * s.n; ++i) EXPECT_EQ(fx.U.m[i], 0);
        }
    }
}

// As in the float SVD, 3 sweeps do not orthogonalise every 3x3 matrix: the
// first one (singular values about 1.36, 1.02 and 0.46) was 3.4e-3 from
// orthogonal after them, and 25 of these well-conditioned random ones more
// than 1e-5. (Ill-conditioned ones are left out: the sums' absolute
// resolution of 2^-30 limits their small singular vectors.)
TEST(SVDs32, SmallMatricesSweepUntilTheColumnsAreOrthogonal)
{
    std::vector<Mat> cases = {{0.928777814f, 0.233361721f, 0.499864936f, -0.346474588f, 0.0623990297f, 0.389079571f,
                               0.156620502f, -0.956801414f, 0.850131273f}};
    bind(Binding::C);
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        Mat A = randomMatrix(3, 3, 9000 + seed);
        const Mat w = svdEntry(A, 3, 3).w;
        if (*std::min_element(w.begin(), w.end()) >= 0.05f * *std::max_element(w.begin(), w.end()))
            cases.push_back(std::move(A));
    }
    ASSERT_GT(cases.size(), 2000u);
    const SvdErrors e = worstErrors(cases, 3, [](const Mat& A) {
        FixedSvd fx(3, 3);
        fx.run(FixedMatrix(A), 3, 3);
        return fx.asFloat(3, 3);
    });
    EXPECT_LT(e.U, 2e-6);
    EXPECT_LT(e.V, 2e-6);
    EXPECT_LT(e.A, 2e-6);
}

TEST(SVDs32, ZeroMatrixCompletesAnOrthonormalBasis)
{
    for (const Shape s : {Shape{4, 3}, Shape{3, 3}, Shape{2, 5}}) {
        SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n));
        const uint32_t k = minOf(s.m, s.n);
        FixedSvd fx(s.m, s.n);
        fx.run(FixedMatrix(Mat(size_t{s.m} * s.n, 0.0f)), s.m, s.n);
        const Svd f = fx.asFloat(s.m, s.n);
        EXPECT_EQ(f.w, Mat(k, 0.0f));
        EXPECT_LT(orthonormalityError(f.U, s.m, k, true), 1e-6);
        EXPECT_LT(orthonormalityError(f.Vt, k, s.n, false), 1e-6);
    }
}

TEST(SVDs32, RefusalsLogOrReturnWithoutWritingAnything)
{
    const FixedMatrix A(Mat{1, 2, 3, 4, 5, 6});
    const std::string assertion =
        "src/cpu/norlakSVDC@1068: (A!=__null) && (Qa!=__null) && (m > 0) && (n > 0) && (w!=__null) && "
        "(Qw!=__null) && (U!=__null) && (Qu!=__null) && (Vt!=__null) && (Qvt!=__null) Assertion failed\n";
    struct Case {
        const char* name;
        bool nullA, nullQvt;
        uint32_t m, n;
    };
    const Case cases[] = {{"A null", true, false, 3, 2}, {"Qvt null", false, true, 3, 2}, {"m 0", false, false, 0, 2},
                          {"n 0", false, false, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedSvd fx(3, 2);
        const FixedSvd before = fx;
        LogCapture log;
        nrkSVDs32C(c.nullA ? nullptr : A.m.data(), A.q.data(), c.m, c.n, fx.w.m.data(), fx.w.q.data(), fx.U.m.data(),
                   fx.U.q.data(), fx.Vt.m.data(), c.nullQvt ? nullptr : fx.Vt.q.data());
        EXPECT_EQ(log.messages(nrk::kTagLib), std::vector<std::string>{assertion});
        EXPECT_EQ(fx.w, before.w);
        EXPECT_EQ(fx.U, before.U);
        EXPECT_EQ(fx.Vt, before.Vt);
    }

    // No scratch, and a work size past 32 bits (6 n (m + n) for m = n =
    // 2^16): nothing requested that could wrap, nothing written.
    static int requests, nullReleases;
    const auto obtain = nrkGetScratchBufferUnaligned_;
    const auto release = nrkReleaseScratchBuffer_;
    nrkGetScratchBufferUnaligned_ = [](uint32_t) -> void* {
        ++requests;
        return nullptr;
    };
    nrkReleaseScratchBuffer_ = [](void* p) { nullReleases += p == nullptr; };
    for (uint32_t size : {3u, 0x10000u}) {
        requests = nullReleases = 0;
        FixedSvd fx(3, 2);
        const FixedSvd before = fx;
        nrkSVDs32C(A.m.data(), A.q.data(), size, size == 3 ? 2 : size, fx.w.m.data(), fx.w.q.data(), fx.U.m.data(),
                   fx.U.q.data(), fx.Vt.m.data(), fx.Vt.q.data());
        EXPECT_EQ(requests, size == 3 ? 1 : 0);
        EXPECT_EQ(nullReleases, 1);
        EXPECT_EQ(fx.w, before.w);
        EXPECT_EQ(fx.U, before.U);
        EXPECT_EQ(fx.Vt, before.Vt);
    }
    nrkGetScratchBufferUnaligned_ = obtain;
    nrkReleaseScratchBuffer_ = release;
}

TEST(SVBkSb32s, SolvesLikeTheFloatLeastSquaresSolver)
{
    bind(Binding::C);
    constexpr uint32_t m = 6, n = 3;
    const Mat A = randomMatrix(m, n, 1234), B = randomMatrix(m, 2, 1235);
    FixedSvd fx(m, n);
    fx.run(FixedMatrix(A), m, n);
    const FixedMatrix b(B);
    // The float solutions of the two columns of B.
    Mat want[2];
    for (int c = 0; c < 2; ++c) {
        const Mat col{B[c], B[2 + c], B[4 + c], B[6 + c], B[8 + c], B[10 + c]};
        want[c] = Mat(n);
        nrkSolvef32(A.data(), n, m, col.data(), want[c].data());
    }
    // U as given (columns, pitch n) or transposed (rows, pitch m); Vt as
    // given (rows) or transposed (columns).
    FixedMatrix Ut(size_t{n} * m), V(size_t{n} * n);
    for (uint32_t r = 0; r < m; ++r)
        for (uint32_t c = 0; c < n; ++c) {
            Ut.m[c * m + r] = fx.U.m[r * n + c];
            Ut.q[c * m + r] = fx.U.q[r * n + c];
        }
    for (uint32_t r = 0; r < n; ++r)
        for (uint32_t c = 0; c < n; ++c) {
            V.m[c * n + r] = fx.Vt.m[r * n + c];
            V.q[c * n + r] = fx.Vt.q[r * n + c];
        }
    for (bool uT : {false, true})
        for (bool vT : {true, false}) {
            SCOPED_TRACE(std::string(uT ? "U rows" : "U columns") + (vT ? ", V rows" : ", V columns"));
            const FixedMatrix& u = uT ? Ut : fx.U;
            const FixedMatrix& v = vT ? fx.Vt : V;
            const int32_t ldu = uT ? m : n;
            // One right-hand side (the first column of B, pitch 2).
            FixedMatrix x(n), buffer(m);
            nrkSVBkSb_32s(m, n, fx.w.m.data(), fx.w.q.data(), 1, u.m.data(), u.q.data(), ldu, uT, v.m.data(),
                          v.q.data(), n, vT, b.m.data(), b.q.data(), 2, 1, x.m.data(), x.q.data(), 1, buffer.m.data(),
                          buffer.q.data());
            for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(x.values(n)[i], want[0][i], 1e-4) << i;
            // Both columns at once.
            FixedMatrix x2(size_t{n} * 2);
            nrkSVBkSb_32s(m, n, fx.w.m.data(), fx.w.q.data(), 1, u.m.data(), u.q.data(), ldu, uT, v.m.data(),
                          v.q.data(), n, vT, b.m.data(), b.q.data(), 2, 2, x2.m.data(), x2.q.data(), 2,
                          buffer.m.data(), buffer.q.data());
            for (uint32_t i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c) EXPECT_NEAR(x2.values(2 * n)[i * 2 + c], want[c][i], 1e-4);
            // Without b: the pseudo-inverse (n x m), which maps column 1 of B to its solution.
            FixedMatrix pinv(size_t{n} * m);
            nrkSVBkSb_32s(m, n, fx.w.m.data(), fx.w.q.data(), 1, u.m.data(), u.q.data(), ldu, uT, v.m.data(),
                          v.q.data(), n, vT, nullptr, nullptr, 0, 1, pinv.m.data(), pinv.q.data(), m, buffer.m.data(),
                          buffer.q.data());
            const std::vector<double> P = pinv.values(size_t{n} * m);
            for (uint32_t i = 0; i < n; ++i) {
                double xi = 0;
                for (uint32_t j = 0; j < m; ++j) xi += P[i * m + j] * B[j * 2 + 1];
                EXPECT_NEAR(xi, want[1][i], 1e-4) << i;
            }
        }
}

TEST(SVBkSb32s, DropsSingularValuesBelowTheThreshold)
{
    // The rank-deficient fixture of the float solver: x = (1, 1).
    const Mat A{1, 1, 1, 1, 1, 1};
    FixedSvd fx(3, 2);
    fx.run(FixedMatrix(A), 3, 2);
    const FixedMatrix b(Mat{1, 2, 3});
    FixedMatrix x(2), buffer(3);
    nrkSVBkSb_32s(3, 2, fx.w.m.data(), fx.w.q.data(), 1, fx.U.m.data(), fx.U.q.data(), 2, 0, fx.Vt.m.data(),
                  fx.Vt.q.data(), 2, 1, b.m.data(), b.q.data(), 1, 1, x.m.data(), x.q.data(), 1, buffer.m.data(),
                  buffer.q.data());
    EXPECT_NEAR(x.values(2)[0], 1.0, 1e-4);
    EXPECT_NEAR(x.values(2)[1], 1.0, 1e-4);
}
