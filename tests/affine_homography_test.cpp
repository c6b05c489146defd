// Affine and homography fits and inlier tests, the affine inversion, the
// Hartley normalisation, the four-point transform, the status and robust
// homography fits and the bounding rectangle.
// - Pairs sit at scattered pair indices (reversed list, odd strides), so a
//   gather that follows the list position instead of the index is caught.
// - Hand fixtures: exact maps on small integers (every sum exact, so the
//   portable and NEON affine fits agree bit for bit), the stated values,
//   the stated C/NEON difference of the affine test at the threshold.
// - Homography members: C against NEON bit for bit on random data at
//   awkward counts (the portable members mirror the NEON order).
// - OpenCV (native build): invertAffineTransform, getAffineTransform, the
//   SVD least-squares affine, findHomography (plain and RANSAC),
//   getPerspectiveTransform, boundingRect.
#include "common/norlakArith.h"
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace nrktest;

namespace {

using M9 = std::array<float, 9>;
const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct PairXY {
    float x, y, u, v;
};

// Pairs stored at indices 2 (n - 1 - k) + 1 for list position k, with
// strides of 3 and 5 floats; the unused slots hold NaN.
struct PairSet {
    std::vector<float> from, to;
    std::vector<uint16_t> idx;
    uint32_t fs = 3, ts = 5;

    explicit PairSet(const std::vector<PairXY>& pairs)
    {
        const size_t n = pairs.size(), slots = 2 * n + 2;
        from.assign(slots * fs, kNaN);
        to.assign(slots * ts, kNaN);
        for (size_t k = 0; k < n; ++k) {
            const size_t i = 2 * (n - 1 - k) + 1;
            idx.push_back(static_cast<uint16_t>(i));
            from[i * fs] = pairs[k].x;
            from[i * fs + 1] = pairs[k].y;
            to[i * ts] = pairs[k].u;
            to[i * ts + 1] = pairs[k].v;
        }
    }
    nrkCorrespondences corrs() const
    {
        // An empty list still passes a non-null index array (the entries
        // refuse a null one).
        static const uint16_t none = 0;
        return {from.data(), to.data(), fs, ts, static_cast<uint32_t>(idx.size()), idx.empty() ? &none : idx.data(),
                static_cast<uint32_t>(idx.size())};
    }
};

M9 filled(float v)
{
    M9 m;
    m.fill(v);
    return m;
}

std::array<uint32_t, 9> bitsOf(const M9& m)
{
    std::array<uint32_t, 9> b;
    for (int i = 0; i < 9; ++i) b[i] = bits(m[i]);
    return b;
}

const M9 kZero{};
const M9 kAffineFailure{0, 0, 0, 0, 0, 0, 0, 0, 1};

M9 affineFit(const PairSet& s)
{
    M9 m = filled(kNaN);
    const nrkCorrespondences c = s.corrs();
    nrkGeomAffineFitf32(&c, m.data());
    return m;
}

M9 homographyFit(const PairSet& s)
{
    M9 m = filled(kNaN);
    const nrkCorrespondences c = s.corrs();
    nrkGeomHomographyFitf32(&c, m.data());
    return m;
}

// (u, v) = H (x, y), in double.
std::pair<double, double> apply(const M9& h, double x, double y)
{
    const double w = h[6] * x + h[7] * y + h[8];
    return {(h[0] * x + h[1] * y + h[2]) / w, (h[3] * x + h[4] * y + h[5]) / w};
}

std::vector<PairXY> mapped(const M9& h, const std::vector<std::pair<float, float>>& pts)
{
    std::vector<PairXY> out;
    for (auto [x, y] : pts) {
        const auto [u, v] = apply(h, x, y);
        out.push_back({x, y, static_cast<float>(u), static_cast<float>(v)});
    }
    return out;
}

std::vector<std::pair<float, float>> randomPoints(size_t n, float lo, float hi, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> d(lo, hi);
    std::vector<std::pair<float, float>> p(n);
    for (auto& q : p) q = {d(gen), d(gen)};
    return p;
}

double maxReprojection(const M9& h, const std::vector<PairXY>& pairs)
{
    double e = 0;
    for (const PairXY& p : pairs) {
        const auto [u, v] = apply(h, p.x, p.y);
        e = std::max(e, std::hypot(u - p.u, v - p.v));
    }
    return e;
}

struct Listed {
    int32_t result, count;
    std::vector<uint16_t> inliers;
    std::vector<float> errs;
};

enum class Check { Affine, Homography, HomographyV2 };

Listed evaluate(Check t, const PairSet& s, const M9& model, float maxsqerr)
{
    const nrkCorrespondences c = s.corrs();
    const size_t n = s.idx.size();
    // One sentinel beyond the list: nothing may be written there.
    std::vector<uint16_t> in(n + 1, 0xBEEF);
    std::vector<float> err(n + 1, kNaN);
    int32_t count = -7;
    M9 m = model;
    int32_t r = t == Check::Affine ? nrkGeomAffineEvaluatef32(&c, m.data(), maxsqerr, in.data(), &count)
                : t == Check::Homography
                    ? nrkGeomHomographyEvaluatef32(&c, m.data(), maxsqerr, in.data(), &count)
                    : nrkGeomHomographyEvaluatef32_v2(&c, m.data(), maxsqerr, in.data(), err.data(), &count);
    EXPECT_GE(count, 0);
    EXPECT_LE(static_cast<size_t>(count), n);
    for (size_t k = static_cast<size_t>(std::max(count, 0)); k <= n; ++k) EXPECT_EQ(in[k], 0xBEEF) << k;
    in.resize(std::max(count, 0));
    err.resize(t == Check::HomographyV2 ? std::max(count, 0) : 0);
    return {r, count, in, err};
}

} // namespace

// ---- Affine fit --------------------------------------------------------------------

TEST(AffineFit, TooFewPairsGiveAnAllZeroMatrix)
{
    for (size_t n : {0, 1, 2}) {
        const PairSet s(std::vector<PairXY>(n, {1, 2, 3, 4}));
        forEachBinding([&](Binding b) { EXPECT_EQ(affineFit(s), kZero) << n << " " << nameOf(b); });
    }
}

// u = 2x - y + 3, v = x/2 + y - 2 on small integers: every sum is exact, so
// the lane order cannot matter and both kinds give the same bits. Counts
// cover the eight-pair step, the four-pair step and the one-by-one rest.
TEST(AffineFit, ExactMapIsRecoveredIdenticallyByBothKinds)
{
    const M9 truth{2, -1, 3, 0.5f, 1, -2, 0, 0, 1};
    for (size_t n : {3, 4, 7, 8, 13}) {
        std::vector<PairXY> pairs;
        for (size_t k = 0; k < n; ++k) {
            const float x = static_cast<float>(k % 5) - 2, y = static_cast<float>((k * 7) % 11) - 4;
            pairs.push_back({x, y, 2 * x - y + 3, 0.5f * x + y - 2});
        }
        const PairSet s(pairs);
        const auto [c, v] = underBoth([&] { return affineFit(s); });
        EXPECT_EQ(bitsOf(c), bitsOf(v)) << n;
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(c[i], truth[i], 2e-5) << n << " entry " << i;
    }
}

TEST(AffineFit, DegenerateSourcesGiveTheFailureMatrixUnderBothKinds)
{
    const std::vector<std::vector<PairXY>> cases = {
        {{0, 0, 1, 2}, {0, 0, 3, 4}, {0, 0, 5, 6}},                              // three (0, 0) sources
        {{1, 1, 0, 0}, {2, 2, 1, 0}, {3, 3, 2, 0}, {4, 4, 3, 1}, {5, 5, 0, 1}},  // collinear
        {{kNaN, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 2, 2}},             // NaN pivot
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const PairSet s(cases[i]);
        forEachBinding([&](Binding b) { EXPECT_EQ(affineFit(s), kAffineFailure) << i << " " << nameOf(b); });
    }
}

// Mean squared coordinates above about 1e8 trip the portable solver's
// conditioning guard; the closed form of the NEON member has none.
TEST(AffineFit, OnlyThePortableMemberRefusesPixelScaleBeyondItsGuard)
{
    std::vector<PairXY> pairs;
    for (int k = 0; k < 8; ++k) {
        const float x = 20000.0f + 64 * (k % 3), y = 20000.0f + 64 * (k / 3);
        pairs.push_back({x, y, x + 1, y - 1});
    }
    const PairSet s(pairs);
    const auto [c, v] = underBoth([&] { return affineFit(s); });
    EXPECT_EQ(c, kAffineFailure);
    EXPECT_NE(v, kAffineFailure);
    for (float f : v) EXPECT_TRUE(std::isfinite(f));
}

// ---- Affine test -------------------------------------------------------------------

// affine [1 0 1; 0 1 0]: pair k at (k, 0) with target (k + 1 + e_k, 0); the
// errors e_k^2 lie well away from maxsqerr = 1 (exact in float).
TEST(AffineEvaluate, ListsInliersByPairIndexUnderBothKinds)
{
    const M9 affine{1, 0, 1, 0, 1, 0, 0, 0, 1};
    const float e[11] = {0, 2, 0.5f, 0, -3, 0.25f, 0, 0, 1.5f, 0, -0.5f};
    std::vector<PairXY> pairs;
    for (int k = 0; k < 11; ++k) pairs.push_back({float(k), 0, float(k) + 1 + e[k], 0});
    struct Case {
        size_t n;
        float maxsqerr;
        int32_t result;
        std::vector<int> positions; // of the inliers, in list order
    };
    const Case cases[] = {
        {0, 1.0f, 0, {}},
        {11, 1.0f, -1, {0, 2, 3, 5, 6, 7, 9, 10}},
        {4, 1.0f, -1, {0, 2, 3}},
        {11, 0.0f, -1, {}},                // strict: an exact fit is no inlier
        {11, 10.0f, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        std::vector<PairXY> sub(pairs.begin(), pairs.begin() + c.n);
        const PairSet s(sub);
        std::vector<uint16_t> expected;
        for (int k : c.positions) expected.push_back(s.idx[k]);
        forEachBinding([&](Binding b) {
            const Listed l = evaluate(Check::Affine, s, affine, c.maxsqerr);
            EXPECT_EQ(l.result, c.result) << c.n << " " << c.maxsqerr << " " << nameOf(b);
            EXPECT_EQ(l.count, static_cast<int32_t>(expected.size()));
            EXPECT_EQ(l.inliers, expected);
        });
    }
}

// (c + a x) + b y against (a x + b y) + c: with a x = 1, b y = 2^-24 and
// c = -1 the NEON group gives 2^-24 where the portable order gives 0, so at
// maxsqerr = 2^-49 the pair is an inlier for the portable member only; in
// the tail the NEON member uses the portable order.
TEST(AffineEvaluate, GroupOrderDiffersFromPortableOnlyWithinRounding)
{
    const M9 affine{1, 1, -1, 0, 1, 0, 0, 0, 1};
    const float tiny = std::ldexp(1.0f, -24), bound = std::ldexp(1.0f, -49);
    const PairSet s(std::vector<PairXY>(5, {1, tiny, 0, tiny}));
    const auto [c, v] = underBoth([&] { return evaluate(Check::Affine, s, affine, bound); });
    EXPECT_EQ(c.count, 5);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(v.count, 1);
    EXPECT_EQ(v.result, -1);
    EXPECT_EQ(v.inliers, std::vector<uint16_t>{s.idx[4]});
}

// ---- Affine inversion --------------------------------------------------------------

TEST(InvertAffine, StatedValuesAndSingularMatrix)
{
    const float M[6] = {2, 0, 4, 0, 4, 8};
    M9 inv = filled(kNaN);
    EXPECT_EQ(nrkInvertAffineTransformf32(M, inv.data()), NORLAK_SUCCESS);
    const M9 expected{0.5f, -0.0f, -2, -0.0f, 0.25f, -2, 0, 0, 1};
    EXPECT_EQ(bitsOf(inv), bitsOf(expected));

    const float S[6] = {1, 2, 3, 2, 4, 5};
    inv = filled(kNaN);
    EXPECT_EQ(nrkInvertAffineTransformf32(S, inv.data()), NORLAK_SUCCESS);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(inv[i], 0.0f) << i;
    EXPECT_EQ((std::array<float, 3>{inv[6], inv[7], inv[8]}), (std::array<float, 3>{0, 0, 1}));
}

// Determinants that single precision loses, each inverse from its exact
// determinant (hand-computed; the entries are floats, or the nearest float
// to a third):
// - [4097 4096; 4098 4097]: det 1, the float product 4097^2 rounds to
//   4096 x 4098 and the float determinant to 0;
// - [4097 4096; 4100 4099]: det 4097 x 4099 - 4096 x 4100 = 3, in float 4;
// - s [2 1; 1 1] with translation s (1, 2): det s^2, inverse (1/s) [1 -1;
//   -1 2], translation (b f - c e, c d - a f) / det = (1, -3); s = 2^64 (the
//   float det overflows), 2^-83 (underflows to 0), 2^-66 (subnormal, its
//   reciprocal infinite);
// - s [1 1; 1 1] with s = 2^100: products infinite in float, det exactly 0,
//   singular: zero upper rows.
TEST(InvertAffine, DeterminantsLostInFloatComeFromTheExactProducts)
{
    struct Case {
        const char* name;
        float M[6];
        double want[6];
    };
    auto scaled = [](int k) {
        const float s = std::ldexp(1.0f, k);
        const double r = std::ldexp(1.0, -k);
        return Case{"scaled", {2 * s, s, s, s, s, 2 * s}, {r, -r, 1, -r, 2 * r, -3}};
    };
    const float big = std::ldexp(1.0f, 100);
    const Case cases[] = {
        {"cancelled to 0", {4097, 4096, 1, 4098, 4097, 2}, {4097, -4096, 4095, -4098, 4097, -4096}},
        {"cancelled to 4", {4097, 4096, 0, 4100, 4099, 0}, {4099.0 / 3, -4096.0 / 3, 0, -4100.0 / 3, 4097.0 / 3, 0}},
        scaled(64),
        scaled(-83),
        scaled(-66),
        {"singular, infinite products", {big, big, 1, big, big, 2}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        M9 inv = filled(kNaN);
        EXPECT_EQ(nrkInvertAffineTransformf32(c.M, inv.data()), NORLAK_SUCCESS);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(inv[i], static_cast<float>(c.want[i])) << c.name << " " << c.M[0] << " " << i;
        EXPECT_EQ((std::array<float, 3>{inv[6], inv[7], inv[8]}), (std::array<float, 3>{0, 0, 1}));
    }
}

namespace {

// The float nearest (n / d) 2^k, ties to even, from integers alone: a
// reference that shares nothing with the library's float and double
// formulas. The quotient is taken to 26 significant bits by long division
// (floor(x / 2^j) = floor(floor(x) / 2^j) for the shifts down), the rest
// kept as a sticky bit; results stay in the normal float range here.
float nearestRational(__int128 n, __int128 d, int k)
{
    if (n == 0) return 0.0f;
    const bool negative = (n < 0) != (d < 0);
    using U = unsigned __int128;
    const U un = n < 0 ? U(-n) : U(n), ud = d < 0 ? U(-d) : U(d);
    auto bits = [](U v) {
        int b = 0;
        while (v) v >>= 1, ++b;
        return b;
    };
    // floor(un 2^s / ud) and whether anything was left.
    auto quotient = [&](int s, bool& sticky) {
        U q = un / ud, r = un % ud;
        if (s < 0) {
            sticky = r != 0 || (q & ((U(1) << -s) - 1)) != 0;
            return q >> -s;
        }
        for (int i = 0; i < s; ++i) {
            r <<= 1;
            q <<= 1;
            if (r >= ud) r -= ud, q |= 1;
        }
        sticky = r != 0;
        return q;
    };
    int s = 26 - (bits(un) - bits(ud));
    bool sticky = false;
    U q = quotient(s, sticky);
    while (q >= (U(1) << 26)) q = quotient(--s, sticky);
    while (q < (U(1) << 25)) q = quotient(++s, sticky);
    uint64_t m = uint64_t(q >> 2);
    const bool guard = (q >> 1) & 1, rest = (q & 1) || sticky;
    if (guard && (rest || (m & 1))) ++m;
    const float v = std::ldexp(static_cast<float>(m), k - s + 2);
    return negative ? -v : v;
}

// The exact inverse entries of [a b c; d e f], each rounded to float by
// nearestRational: the six floats are brought to integers of one exponent E
// (their exponents at most 30 apart), so products, the determinant and the
// translation numerators are exact in 128 bits. False when the exponents
// are too far apart for that.
bool exactInverse(const float* M, float* want)
{
    int lowest = INT32_MAX;
    for (int i = 0; i < 6; ++i)
        if (M[i] != 0.0f) lowest = std::min(lowest, nrk::floatParts(M[i]).e);
    __int128 v[6];
    for (int i = 0; i < 6; ++i) {
        if (M[i] == 0.0f) {
            v[i] = 0;
            continue;
        }
        const nrk::FloatParts p = nrk::floatParts(M[i]);
        if (p.e - lowest > 30) return false;
        v[i] = __int128(p.m) << (p.e - lowest);
    }
    const __int128 det = v[0] * v[4] - v[1] * v[3];
    if (det == 0) return false;
    // Entries of the 2x2 inverse are (integer / det) 2^-E, the translations
    // (b f - c e) / det and (c d - a f) / det with no power of two.
    want[0] = nearestRational(v[4], det, -lowest);
    want[1] = nearestRational(-v[1], det, -lowest);
    want[2] = nearestRational(v[1] * v[5] - v[2] * v[4], det, 0);
    want[3] = nearestRational(-v[3], det, -lowest);
    want[4] = nearestRational(v[0], det, -lowest);
    want[5] = nearestRational(v[2] * v[3] - v[0] * v[5], det, 0);
    return true;
}

} // namespace

// Every entry of the inverse is the exact one rounded to the nearest float:
// random matrices of every scale from [-1, 1] to 1e19 (where single
// precision used to cancel in the translation, up to 1.5 % off), matrices
// of small integers with a near-zero determinant, and ordinary decimal
// transforms; checked against integer arithmetic, zeros by value.
TEST(InvertAffine, EveryEntryIsTheExactOneRounded)
{
    std::mt19937 rng(79);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> small(-20, 20);
    int checked = 0;
    auto check = [&](const float* M, const char* what) {
        float want[6];
        if (!exactInverse(M, want)) return;
        M9 inv = filled(kNaN);
        ASSERT_EQ(nrkInvertAffineTransformf32(M, inv.data()), NORLAK_SUCCESS);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(inv[i], want[i]) << what << " entry " << i << " of [" << M[0] << " " << M[1] << " " << M[2]
                                       << "; " << M[3] << " " << M[4] << " " << M[5] << "]";
        ++checked;
    };
    for (int k = 0; k <= 19; ++k) {
        const float scale = std::pow(10.0f, float(k));
        for (int t = 0; t < 150; ++t) {
            float M[6];
            for (float& x : M) x = unit(rng) * scale;
            check(M, "random");
        }
    }
    for (int t = 0; t < 600; ++t) {
        // Near-singular integer matrices with large translations.
        float M[6] = {float(small(rng)), float(small(rng)), unit(rng) * 4096.0f,
                      float(small(rng)), float(small(rng)), unit(rng) * 4096.0f};
        check(M, "integers");
    }
    for (int t = 0; t < 600; ++t) {
        // Rotations by a few degrees, scales near 1, translations of pixels.
        const float angle = unit(rng) * 0.3f, sc = 1.0f + 0.1f * unit(rng);
        const float M[6] = {sc * std::cos(angle), -sc * std::sin(angle), 640.0f * unit(rng),
                            sc * std::sin(angle), sc * std::cos(angle), 480.0f * unit(rng)};
        check(M, "rotation");
    }
    EXPECT_GT(checked, 3500);
}

// ---- Homography fit --------------------------------------------------------------

TEST(HomographyFit, TooFewPairsGiveAnAllZeroMatrix)
{
    for (size_t n : {0, 1, 2, 3}) {
        const PairSet s(std::vector<PairXY>(n, {1, 2, 3, 4}));
        forEachBinding([&](Binding b) { EXPECT_EQ(homographyFit(s), kZero) << n << " " << nameOf(b); });
    }
}

const M9 kTruth{1.1f, 0.05f, 0.2f, -0.08f, 0.95f, -0.1f, 0.03f, -0.02f, 1};

// Normalised coordinates stay on the float solve: both kinds equal bit for
// bit, near the true model on exact data, and on noisy data still equal.
TEST(HomographyFit, FloatPathIsExactAcrossKinds)
{
    for (size_t n : {4, 5, 8, 11, 16, 23}) {
        const auto pairs = mapped(kTruth, randomPoints(n, -1.5f, 1.5f, static_cast<uint32_t>(n)));
        const PairSet s(pairs);
        const auto [c, v] = underBoth([&] { return homographyFit(s); });
        EXPECT_EQ(bitsOf(c), bitsOf(v)) << n;
        EXPECT_EQ(c[8], 1.0f);
        EXPECT_LT(maxReprojection(c, pairs), 2e-4) << n;

        std::vector<PairXY> noisy = pairs;
        std::mt19937 gen(static_cast<uint32_t>(n) + 100);
        std::normal_distribution<float> d(0, 0.01f);
        for (PairXY& p : noisy) p.u += d(gen), p.v += d(gen);
        const PairSet sn(noisy);
        const auto [cn, vn] = underBoth([&] { return homographyFit(sn); });
        EXPECT_EQ(bitsOf(cn), bitsOf(vn)) << n;
    }
}

// The accuracy the status fit states for exact pairs, on sets of its family:
// from points over 0.03 to 4.9 (extent e, where the float solve serves),
// h0, h4 in 0.9 to 1.1, h1, h3 within 0.05, h2, h5 within e / 10, h6, h7
// within 0.25 / e, 20 to 200 pairs. The float fit is the same under both
// kinds and is mode 0 of the status fit. The worst of these sets comes to
// a fifth of either bound, so a fit five times less accurate fails.
TEST(HomographyFit, StatedAccuracyOnExactPairs)
{
    constexpr double e = 4.9 - 0.03, kMode0Bound = 2e-4, kMode1Bound = 3e-6;
    std::mt19937 gen(29);
    std::uniform_real_distribution<double> unit(-1, 1);
    auto draw = [&](double centre, double half) { return static_cast<float>(centre + half * unit(gen)); };
    for (size_t n : {20, 50, 200})
        for (uint32_t set = 0; set < 40; ++set) {
            const M9 truth{draw(1, 0.1),    draw(0, 0.05),     draw(0, e / 10),    draw(0, 0.05), draw(1, 0.1),
                           draw(0, e / 10), draw(0, 0.25 / e), draw(0, 0.25 / e), 1};
            const auto pairs = mapped(truth, randomPoints(n, 0.03f, 4.9f, gen()));
            const PairSet s(pairs);
            const nrkCorrespondences c = s.corrs();
            const auto [hc, hv] = underBoth([&] { return homographyFit(s); });
            EXPECT_EQ(bitsOf(hc), bitsOf(hv)) << n << " " << set;
            EXPECT_LT(maxReprojection(hc, pairs), kMode0Bound) << n << " " << set;
            for (uint32_t mode : {0u, 1u}) {
                M9 h = filled(kNaN);
                ASSERT_EQ(nrkGeomHomographyFitf32_v2(&c, h.data(), mode), NORLAK_SUCCESS) << mode;
                if (mode == 0) {
                    EXPECT_EQ(bitsOf(h), bitsOf(hc)) << n << " " << set;
                } else {
                    EXPECT_LT(maxReprojection(h, pairs), kMode1Bound) << n << " " << set;
                }
            }
        }
}

// Pixel-scale pairs trip the float guard and take the double fit: exact
// data are fitted to far below a pixel, by both kinds alike, and the status
// fit gives the same model in mode 0 and nearly it in mode 1.
TEST(HomographyFit, PixelScaleTakesTheDoubleFit)
{
    const M9 truth{0.9f, 0.1f, 30, -0.05f, 1.05f, 12, 2e-4f, -1e-4f, 1};
    const auto pairs = mapped(truth, randomPoints(37, 0, 640, 7));
    const PairSet s(pairs);
    const nrkCorrespondences c = s.corrs();
    const auto [hc, hv] = underBoth([&] { return homographyFit(s); });
    EXPECT_EQ(bitsOf(hc), bitsOf(hv));
    EXPECT_EQ(hc[8], 1.0f);
    EXPECT_LT(maxReprojection(hc, pairs), 1e-3);
    for (uint32_t mode : {0u, 1u}) {
        M9 h = filled(kNaN);
        EXPECT_EQ(nrkGeomHomographyFitf32_v2(&c, h.data(), mode), NORLAK_SUCCESS);
        EXPECT_LT(maxReprojection(h, pairs), 1e-3) << mode;
        if (mode == 0) {
            EXPECT_EQ(h, hc);
        }
    }
#if NORLAK_HAVE_OPENCV
    std::vector<cv::Point2f> a, b;
    for (const PairXY& p : pairs) a.push_back({p.x, p.y}), b.push_back({p.u, p.v});
    const cv::Mat H = cv::findHomography(a, b, 0);
    M9 ocv;
    for (int i = 0; i < 9; ++i) ocv[i] = static_cast<float>(H.at<double>(i / 3, i % 3) / H.at<double>(2, 2));
    EXPECT_LT(maxReprojection(ocv, pairs), 1e-3);
    for (const PairXY& p : pairs) {
        const auto [u0, v0] = apply(hc, p.x, p.y);
        const auto [u1, v1] = apply(ocv, p.x, p.y);
        EXPECT_LT(std::hypot(u0 - u1, v0 - v1), 1e-3);
    }
#endif
}

TEST(HomographyFit, StatusFitRefusesUnknownModesAndFailsOnDegenerateSets)
{
    const auto pairs = mapped(kTruth, randomPoints(6, -1, 1, 3));
    const PairSet s(pairs);
    const nrkCorrespondences c = s.corrs();
    M9 h = filled(kNaN);
    EXPECT_EQ(nrkGeomHomographyFitf32_v2(&c, h.data(), 2), NORLAK_EBADPARAM);

    std::vector<PairXY> line;
    for (int k = 0; k < 6; ++k) line.push_back({float(k), float(2 * k), float(k), float(k)});
    const PairSet sl(line);
    const nrkCorrespondences cl = sl.corrs();
    for (uint32_t mode : {0u, 1u}) {
        h = filled(kNaN);
        EXPECT_EQ(nrkGeomHomographyFitf32_v2(&cl, h.data(), mode), NORLAK_EFAIL) << mode;
        EXPECT_EQ(h, kZero);
    }
}

// ---- Homography tests --------------------------------------------------------------

// H = 2 I: W = 2 everywhere; a target one unit off the point gives the
// error W^2 * 1 = 4 (not divided by W^2), an inlier for maxsqerr 2 (8 > 4),
// and a target three units off an outlier (36 > 8).
TEST(HomographyEvaluate, StatedErrorsAndListsUnderBothKinds)
{
    const M9 h{2, 0, 0, 0, 2, 0, 0, 0, 2};
    const float off[9] = {1, 0, 3, 1, 0, 0, 3, 0, 1};
    std::vector<PairXY> pairs;
    for (int k = 0; k < 9; ++k) pairs.push_back({float(k), 1, float(k) + off[k], 1});
    const PairSet s(pairs);
    std::vector<uint16_t> expected;
    std::vector<float> errs;
    for (int k = 0; k < 9; ++k)
        if (off[k] != 3) expected.push_back(s.idx[k]), errs.push_back(4 * off[k] * off[k]);
    forEachBinding([&](Binding b) {
        for (Check t : {Check::Homography, Check::HomographyV2}) {
            const Listed l = evaluate(t, s, h, 2.0f);
            EXPECT_EQ(l.result, -1) << nameOf(b);
            EXPECT_EQ(l.inliers, expected) << nameOf(b);
            if (t == Check::HomographyV2) {
                EXPECT_EQ(l.errs, errs) << nameOf(b);
            }
            // A bound of 0 makes every pair an outlier, even exact ones.
            EXPECT_EQ(evaluate(t, s, h, 0.0f).count, 0);
            // All in: result 0.
            EXPECT_EQ(evaluate(t, s, h, 100.0f).result, 0);
        }
        const PairSet none(std::vector<PairXY>{});
        const Listed l = evaluate(Check::Homography, none, h, 1.0f);
        EXPECT_EQ(l.result, 0);
        EXPECT_EQ(l.count, 0);
    });
}

// Random pairs (some near the bound, one NaN) at every count up to 19: the
// portable member follows the NEON group and tail expressions exactly.
TEST(HomographyEvaluate, PortableAndNeonListTheSamePairsAndErrors)
{
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> d(-0.05f, 0.05f);
    for (size_t n = 0; n < 20; ++n) {
        auto pairs = mapped(kTruth, randomPoints(n, -2, 2, static_cast<uint32_t>(n) + 40));
        for (PairXY& p : pairs) p.u += d(gen), p.v += d(gen);
        if (n > 5) pairs[5].x = kNaN;
        const PairSet s(pairs);
        for (Check t : {Check::Homography, Check::HomographyV2}) {
            const auto [c, v] = underBoth([&] { return evaluate(t, s, kTruth, 1e-3f); });
            EXPECT_EQ(c.result, v.result) << n;
            EXPECT_EQ(c.inliers, v.inliers) << n;
            ASSERT_EQ(c.errs.size(), v.errs.size());
            for (size_t k = 0; k < c.errs.size(); ++k) EXPECT_EQ(bits(c.errs[k]), bits(v.errs[k])) << n;
        }
    }
}

// ---- Normalisation -----------------------------------------------------------------

TEST(Normalise2dPoints, StatedValuesAndEmptySet)
{
    ASSERT_TRUE(bindingsSwitch(normalise2dpts_));
    forEachBinding([&](Binding b) {
        float x[2] = {0, 2}, y[2] = {0, 0};
        M9 T = filled(7);
        NRK_HELPER_CALL(normalise2dpts_)(x, y, T.data(), 2);
        const M9 expected{1.4142135f, 7, -1.4142135f, 7, 1.4142135f, -0.0f, 7, 7, 1};
        EXPECT_EQ(bitsOf(T), bitsOf(expected)) << nameOf(b);
        EXPECT_EQ(x[0], -1.4142135f);
        EXPECT_EQ(x[1], 1.4142135f);
        EXPECT_EQ(y[0], 0.0f);
        EXPECT_EQ(y[1], 0.0f);

        float px[1] = {3}, py[1] = {4};
        T = filled(7);
        NRK_HELPER_CALL(normalise2dpts_)(px, py, T.data(), 0);
        EXPECT_FALSE(std::isfinite(T[0]));
        EXPECT_FALSE(std::isfinite(T[2]));
        EXPECT_EQ(px[0], 3.0f);
        EXPECT_EQ(py[0], 4.0f);
    });
}

// Lanes start above seven points: counts around that and the group ends.
TEST(Normalise2dPoints, PortableAndNeonAgreeAndReachMeanDistanceRootTwo)
{
    for (int32_t n : {1, 3, 7, 8, 9, 12, 15, 33}) {
        const auto pts = randomPoints(static_cast<size_t>(n), -50, 300, static_cast<uint32_t>(n));
        auto run = [&] {
            std::vector<float> x, y;
            for (auto [a, b] : pts) x.push_back(a), y.push_back(b);
            M9 T = filled(0);
            NRK_HELPER_CALL(normalise2dpts_)(x.data(), y.data(), T.data(), n);
            x.insert(x.end(), y.begin(), y.end());
            x.insert(x.end(), T.begin(), T.end());
            return x;
        };
        const auto [c, v] = underBoth(run);
        ASSERT_EQ(c.size(), v.size());
        for (size_t k = 0; k < c.size(); ++k) EXPECT_EQ(bits(c[k]), bits(v[k])) << n << " at " << k;
        double mean = 0;
        for (int32_t k = 0; k < n; ++k) mean += std::hypot(double(c[k]), double(c[n + k]));
        if (n > 1) {
            EXPECT_NEAR(mean / n, std::sqrt(2.0), 1e-5) << n;
        }
    }
}

// ---- Four-point transform ---------------------------------------------------------

TEST(PerspectiveTransform, FourPointsAndDegenerateSets)
{
    // The unit square to the square of side 2 at (1, 1): [2 0 1; 0 2 1; 0 0 1].
    const float sq[8] = {0, 0, 1, 0, 1, 1, 0, 1}, big[8] = {1, 1, 3, 1, 3, 3, 1, 3};
    M9 h = filled(kNaN);
    nrkGetPerspectiveTransformf32(sq, big, h.data());
    const M9 expected{2, 0, 1, 0, 2, 1, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(h[i], expected[i], 1e-6) << i;

    // Singular systems (rank 7 or less, by exact elimination): three
    // collinear sources, a repeated point, all points equal.
    const float line[8] = {0, 0, 1, 1, 2, 2, 0, 1}, twice[8] = {0, 0, 1, 0, 1, 0, 0, 1};
    const float same[8] = {2, 3, 2, 3, 2, 3, 2, 3};
    const std::pair<const float*, const float*> singular[] = {
        {line, big}, {twice, big}, {sq, twice}, {same, big}, {sq, same}};
    for (auto [s1, s2] : singular) {
        h = filled(kNaN);
        nrkGetPerspectiveTransformf32(s1, s2, h.data());
        EXPECT_EQ(h, kZero);
    }
    const float withNaN[8] = {0, 0, 1, 0, kNaN, 1, 0, 1};
    h = filled(1);
    nrkGetPerspectiveTransformf32(withNaN, big, h.data());
    EXPECT_EQ(h, kZero);

#if NORLAK_HAVE_OPENCV
    const float a[8] = {12, 20, 610, 35, 590, 460, 25, 440}, b[8] = {0, 0, 640, 0, 640, 480, 0, 480};
    nrkGetPerspectiveTransformf32(a, b, h.data());
    const cv::Point2f pa[4] = {{a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]}, {a[6], a[7]}};
    const cv::Point2f pb[4] = {{b[0], b[1]}, {b[2], b[3]}, {b[4], b[5]}, {b[6], b[7]}};
    const cv::Mat H = cv::getPerspectiveTransform(pa, pb);
    for (int i = 0; i < 9; ++i) {
        const double o = H.at<double>(i / 3, i % 3);
        EXPECT_NEAR(h[i], o, 1e-6 * std::max(1.0, std::fabs(o)) + 1e-6 * std::fabs(o)) << i;
    }
#endif
}

// ---- Robust fit ------------------------------------------------------------------------

namespace {

// 70 % of the pairs follow the model with up to 0.3 px of noise, 30 % land
// anywhere in the image.
std::vector<PairXY> withOutliers(const M9& h, size_t n, uint32_t seed, std::vector<bool>* isOutlier = nullptr)
{
    auto pairs = mapped(h, randomPoints(n, 0, 640, seed));
    std::mt19937 gen(seed + 1);
    std::uniform_real_distribution<float> noise(-0.3f, 0.3f), anywhere(0, 640);
    for (size_t k = 0; k < n; ++k) {
        const bool out = k % 10 < 3;
        if (isOutlier) isOutlier->push_back(out);
        if (out)
            pairs[k].u = anywhere(gen), pairs[k].v = anywhere(gen);
        else
            pairs[k].u += noise(gen), pairs[k].v += noise(gen);
    }
    return pairs;
}

const M9 kPixelTruth{0.9f, 0.1f, 30, -0.05f, 1.05f, 12, 2e-4f, -1e-4f, 1};

} // namespace

TEST(HomographyRobustFit, FindsTheModelAmongOutliers)
{
    std::vector<bool> isOutlier;
    const auto pairs = withOutliers(kPixelTruth, 200, 5, &isOutlier);
    const PairSet s(pairs);
    const nrkCorrespondences c = s.corrs();
    for (uint32_t mode : {0u, 1u}) {
        M9 h = filled(kNaN);
        EXPECT_EQ(nrkGeomHomographyRobustFitf32_v2(&c, h.data(), 3.0f, mode), NORLAK_SUCCESS) << mode;
        EXPECT_EQ(h[8], 1.0f);
        for (size_t k = 0; k < pairs.size(); ++k) {
            const auto [u, v] = apply(h, pairs[k].x, pairs[k].y);
            const double d = std::hypot(u - pairs[k].u, v - pairs[k].v);
            if (isOutlier[k]) continue;
            EXPECT_LT(d, 1.0) << mode << " pair " << k;
        }
    }
    M9 plain = filled(kNaN), v2 = filled(kNaN);
    EXPECT_EQ(nrkGeomHomographyRobustFitf32(&c, plain.data(), 3.0f), NORLAK_SUCCESS);
    EXPECT_EQ(nrkGeomHomographyRobustFitf32_v2(&c, v2.data(), 3.0f, 0), NORLAK_SUCCESS);
    EXPECT_EQ(plain, v2); // the fixed seed makes the result repeatable

#if NORLAK_HAVE_OPENCV
    std::vector<cv::Point2f> a, b;
    for (const PairXY& p : pairs) a.push_back({p.x, p.y}), b.push_back({p.u, p.v});
    cv::Mat mask;
    const cv::Mat H = cv::findHomography(a, b, cv::RANSAC, 3.0, mask);
    ASSERT_FALSE(H.empty());
    int differ = 0;
    for (size_t k = 0; k < pairs.size(); ++k) {
        const auto [u, v] = apply(plain, pairs[k].x, pairs[k].y);
        const double d = std::hypot(u - pairs[k].u, v - pairs[k].v);
        const bool ours = d < 3.0, theirs = mask.at<uchar>(static_cast<int>(k)) != 0;
        if (ours != theirs) {
            ++differ;
            EXPECT_NEAR(d, 3.0, 0.5) << "pair " << k; // only at the threshold
        }
    }
    EXPECT_LE(differ, 2);
#endif
}

TEST(HomographyRobustFit, RefusalsAndFailures)
{
    const auto pairs = withOutliers(kPixelTruth, 40, 9);
    const PairSet s(pairs);
    const nrkCorrespondences c = s.corrs();
    for (float thr : {0.0f, -1.0f, kNaN}) {
        M9 h = filled(5);
        EXPECT_EQ(nrkGeomHomographyRobustFitf32(&c, h.data(), thr), NORLAK_EBADPARAM) << thr;
        EXPECT_EQ(h, filled(5));
    }
    M9 h = filled(5);
    EXPECT_EQ(nrkGeomHomographyRobustFitf32_v2(&c, h.data(), 3.0f, 2), NORLAK_EBADPARAM);

    // Every source on one line: no sample is usable.
    std::vector<PairXY> line;
    for (int k = 0; k < 12; ++k) line.push_back({float(k), float(3 * k + 1), float(k * k), float(k)});
    const PairSet sl(line);
    const nrkCorrespondences cl = sl.corrs();
    h = filled(5);
    EXPECT_EQ(nrkGeomHomographyRobustFitf32(&cl, h.data(), 3.0f), NORLAK_EFAIL);
    EXPECT_EQ(h, kZero);

    for (int refuse : {0, 1}) {
        ScratchFault fault(refuse);
        h = filled(5);
        EXPECT_EQ(nrkGeomHomographyRobustFitf32(&c, h.data(), 3.0f), NORLAK_ENORES) << refuse;
        EXPECT_EQ(fault.outstanding(), 0);
    }
    ScratchFault none;
    EXPECT_EQ(nrkGeomHomographyRobustFitf32(&c, h.data(), 3.0f), NORLAK_SUCCESS);
    EXPECT_EQ(none.outstanding(), 0);
}

// ---- Bounding rectangle -----------------------------------------------------------

TEST(BoundingRectangle, ExtentsUnderBothKinds)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> xy;
        std::array<uint32_t, 4> rect; // x, y, width, height
    };
    std::vector<uint32_t> many;
    for (uint32_t k = 0; k < 19; ++k) many.push_back(100 + (k * 37) % 50), many.push_back(7 + (k * 11) % 23);
    many[2 * 17] = 3;    // the minimum x in the one-by-one tail
    many[2 * 9 + 1] = 90; // the maximum y in the second group of eight
    const Case cases[] = {
        {"none", {}, {0, 0, 0, 0}},
        {"one point", {5, 9}, {5, 9, 1, 1}},
        {"three", {4, 8, 2, 9, 7, 1}, {2, 1, 6, 9}},
        {"nineteen", many, {3, 7, 146, 84}},
        {"full range saturates", {0, 0, UINT32_MAX, UINT32_MAX, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, UINT32_MAX, UINT32_MAX}},
    };
    for (const Case& c : cases) {
        // Exactly the points: a read past the last one is caught.
        std::vector<uint32_t> xy(c.xy);
        forEachBinding([&](Binding b) {
            std::array<uint32_t, 4> r{9, 9, 9, 9};
            nrkBoundingRectangle(xy.empty() ? c.rect.data() : xy.data(), static_cast<uint32_t>(xy.size() / 2), &r[0],
                                 &r[1], &r[2], &r[3]);
            EXPECT_EQ(r, c.rect) << c.name << " " << nameOf(b);
        });
#if NORLAK_HAVE_OPENCV
        if (!xy.empty() && c.rect[2] != UINT32_MAX) {
            std::vector<cv::Point> pts;
            for (size_t k = 0; k < xy.size(); k += 2) pts.push_back({int(xy[k]), int(xy[k + 1])});
            const cv::Rect r = cv::boundingRect(pts);
            EXPECT_EQ((std::array<uint32_t, 4>{uint32_t(r.x), uint32_t(r.y), uint32_t(r.width), uint32_t(r.height)}),
                      c.rect)
                << c.name;
        }
#endif
    }
}

// ---- OpenCV cross-checks of the affine members ----------------------------------

#if NORLAK_HAVE_OPENCV
TEST(AffineFit, AgreesWithOpenCV)
{
    // Three pairs: the exact map.
    const std::vector<PairXY> three = {{1, 2, 4, -1}, {5, -3, 0.5f, 7}, {-2, 4, 3, 3}};
    cv::Point2f a[3], b[3];
    for (int k = 0; k < 3; ++k) a[k] = {three[k].x, three[k].y}, b[k] = {three[k].u, three[k].v};
    const cv::Mat G = cv::getAffineTransform(a, b);
    // Noisy pairs: the least-squares solution of the design matrix.
    auto noisy = mapped(M9{1.2f, -0.3f, 0.5f, 0.2f, 0.9f, -1, 0, 0, 1}, randomPoints(25, -3, 3, 21));
    std::mt19937 gen(4);
    std::normal_distribution<float> d(0, 0.05f);
    for (PairXY& p : noisy) p.u += d(gen), p.v += d(gen);
    cv::Mat D(2 * 25, 6, CV_64F, 0.0), r(2 * 25, 1, CV_64F);
    for (int k = 0; k < 25; ++k) {
        const PairXY& p = noisy[k];
        const double row0[6] = {p.x, p.y, 1, 0, 0, 0}, row1[6] = {0, 0, 0, p.x, p.y, 1};
        for (int j = 0; j < 6; ++j) D.at<double>(2 * k, j) = row0[j], D.at<double>(2 * k + 1, j) = row1[j];
        r.at<double>(2 * k) = p.u;
        r.at<double>(2 * k + 1) = p.v;
    }
    cv::Mat sol;
    cv::solve(D, r, sol, cv::DECOMP_SVD);
    forEachBinding([&](Binding bnd) {
        // 1e-5 relative to the coefficient (at least 1): float normal
        // equations against a double solve.
        const M9 m3 = affineFit(PairSet(three));
        for (int i = 0; i < 6; ++i) {
            const double o = G.at<double>(i / 3, i % 3);
            EXPECT_NEAR(m3[i], o, 1e-5 * std::max(1.0, std::fabs(o))) << i << nameOf(bnd);
        }
        const M9 mn = affineFit(PairSet(noisy));
        for (int i = 0; i < 6; ++i) {
            const double o = sol.at<double>(i);
            EXPECT_NEAR(mn[i], o, 1e-5 * std::max(1.0, std::fabs(o))) << i << nameOf(bnd);
        }
    });
}

TEST(InvertAffine, AgreesWithOpenCV)
{
    const float M[6] = {1.3f, -0.4f, 12.5f, 0.25f, 0.8f, -7.0f};
    M9 inv;
    nrkInvertAffineTransformf32(M, inv.data());
    const cv::Mat m(2, 3, CV_32F, const_cast<float*>(M));
    cv::Mat o;
    cv::invertAffineTransform(m, o);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(inv[i], o.at<float>(i / 3, i % 3), 4e-6 * std::max(1.0f, std::fabs(inv[i]))) << i;
}
#endif
