// Depth images: disparity undistortion and depth conversion, registration
// into a colour camera, point cloud. References are the formulas written
// out here (in float in their stated order where C and NEON must match them
// bit for bit, in double where only accuracy is asked), hand-computed
// fixtures, the stated values, the reciprocal allowance of the NEON
// undistortion pinned against a model of the instructions, refused scratch
// memory, and OpenCV's reprojection as a peer of the point cloud.
#include "common/norlakArith.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakRuntime.h"
#include "support/bothBindings.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
constexpr float kInvalid = -10000.0f;

// Float planes keep rows on whole floats; the awkward layouts become a
// padded one and one that is 4- but not 16-byte aligned.
constexpr Layout kFloatPadded{12, 0, "padded+12"};

Layout floatLayout(const Layout& l)
{
    if (l.pad == 0) return kPacked;
    return l.misalign ? Layout{4, 4, "misaligned+4"} : kFloatPadded;
}

float* frow(Plane& p, uint32_t y) { return reinterpret_cast<float*>(p.row(y)); }
const float* frow(const Plane& p, uint32_t y) { return reinterpret_cast<const float*>(p.row(y)); }

Plane floats(uint32_t w, uint32_t h, Layout layout, const std::function<float(uint32_t, uint32_t)>& f,
             Plane::Kind kind = Plane::kSource)
{
    Plane p(size_t{w} * 4, h, layout, 7, kind);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) frow(p, y)[x] = f(x, y);
    return p;
}

// Distance in units in the last place between two finite floats of one sign.
int64_t ulps(float a, float b)
{
    if (bits(a) == bits(b)) return 0;
    return std::llabs(int64_t{static_cast<int32_t>(bits(a))} - static_cast<int32_t>(bits(b)));
}

// Under the NEON binding the entries reach a NEON member distinct from C.
void expectNeonSelected()
{
    bind(Binding::Neon);
#define NRK_EXPECT_OWN_NEON(n) \
    EXPECT_TRUE(nrkFuncTable.nrk##n##_[NRK_IMPL_C] && nrkFuncTable.nrk##n##_[NRK_IMPL_Tamsa] && \
                nrkFuncTable.nrk##n##_[NRK_IMPL_C] != nrkFuncTable.nrk##n##_[NRK_IMPL_Tamsa]) \
        << #n; \
    EXPECT_EQ(nrkImplTable[NRK_API_##n], NRK_IMPL_Tamsa) << #n;
    NRK_EXPECT_OWN_NEON(UndistortDisparityConvertDepthf32)
    NRK_EXPECT_OWN_NEON(RegisterDepthImagef32)
    NRK_EXPECT_OWN_NEON(ConvertDepthImageToPointCloudf32)
#undef NRK_EXPECT_OWN_NEON
    bind(Binding::C);
}

// ---- Undistortion and depth ----------------------------------------------------

// The bit-pattern exponential stopped at the largest finite float.
float boundedExp(float a)
{
    const float e = nrkExp(a);
    return bits(e) > 0x7F7FFFFFu ? FLT_MAX : e;
}

float undistortedRef(float d, float q, const float* imageDistortion)
{
    return q * boundedExp(imageDistortion[0] - d * imageDistortion[1]) + d;
}

float depthRef(float v, const float* depthParam) { return 1.0f / (depthParam[0] * v + depthParam[1]); }

// FRECPE and two FRECPS steps.
float newtonReciprocal(float x)
{
    float r = nrk::recipEstimate(x);
    r = r * nrk::recipStep(x, r);
    return r * nrk::recipStep(x, r);
}

// The NEON reciprocal of lane k of a fully valid group of denominators x:
// the two steps, unless one lane of them ends infinite (where 1/x overflows
// they give the infinity of the other sign), when the group divides.
float neonGroupReciprocal(const float* x, int k)
{
    for (int i = 0; i < 4; ++i)
        if (std::isinf(newtonReciprocal(x[i]))) return 1.0f / x[k];
    return newtonReciprocal(x[k]);
}

struct DisparityCall {
    const Plane& src;
    const Plane& mask;
    const Plane& distortion;
    uint32_t convert;
    const float* imageDistortion;
    const float* depthParam;
};

nrkStatus undistort(const DisparityCall& c, uint32_t w, uint32_t h, Plane& dst)
{
    return nrkUndistortDisparityConvertDepthf32(
        reinterpret_cast<const float*>(c.src.data()), w, h, c.src.stride(), c.mask.data(), c.mask.stride(),
        reinterpret_cast<const float*>(c.distortion.data()), c.distortion.stride(), c.convert, c.imageDistortion,
        c.depthParam, reinterpret_cast<float*>(dst.data()), dst.stride());
}

// Whether pixel x of row y lies in a four-pixel group (from column 0) whose
// mask bytes are all set.
bool inFullGroup(const Plane& mask, uint32_t w, uint32_t x, uint32_t y)
{
    const uint32_t first = x - x % 4;
    if (first + 4 > w) return false;
    for (uint32_t i = first; i < first + 4; ++i)
        if (!mask.row(y)[i]) return false;
    return true;
}

// Mask rows of four-pixel groups that are all set, all clear or mixed.
Plane groupedMask(uint32_t w, uint32_t h, Layout layout, uint32_t seed)
{
    Plane m(w, h, layout, seed, Plane::kSource);
    std::mt19937 random(seed);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t g = 0; g < w; g += 4) {
            const uint32_t kind = random() % 3;
            for (uint32_t x = g; x < std::min(w, g + 4); ++x)
                m.row(y)[x] = kind == 0 ? 0 : kind == 1 ? static_cast<uint8_t>(1 + random() % 255)
                                                        : static_cast<uint8_t>(random() % 2 * (1 + random() % 200));
        }
    return m;
}

// Every awkward geometry, with and without conversion: the C member is the
// formula bit for bit; NEON is the formula except in fully valid groups of
// a conversion, where it is the estimate-and-two-steps model bit for bit and
// within 2 ulp of C; nothing outside the rows is written.
TEST(DisparityUndistortion, FormulaOnBothKindsWithTheStatedReciprocalAllowance)
{
    expectNeonSelected();
    const float imageDistortion[2] = {0.35f, 0.021f};
    const float depthParam[2] = {-0.0030711f, 3.3309495f};
    for (const Geometry& g : awkwardGeometries()) {
        std::mt19937 random(g.width * 131 + g.height);
        std::uniform_real_distribution<float> disparity(0.5f, 600.0f), coefficient(-2.0f, 2.0f);
        const Layout fl = floatLayout(g.layout);
        const Plane src = floats(g.width, g.height, fl, [&](uint32_t, uint32_t) { return disparity(random); });
        const Plane q = floats(g.width, g.height, fl, [&](uint32_t, uint32_t) { return coefficient(random); });
        const Plane mask = groupedMask(g.width, g.height, g.layout, g.width + 17 * g.height);
        for (uint32_t convert : {0u, 5u}) {
            const DisparityCall call{src, mask, q, convert, imageDistortion, depthParam};
            std::vector<float> cOut;
            forEachBinding([&](Binding b) {
                Plane dst(size_t{g.width} * 4, g.height, fl, 9);
                ASSERT_EQ(undistort(call, g.width, g.height, dst), NORLAK_SUCCESS);
                const std::string where = g.name() + " convert " + std::to_string(convert) + " " + nameOf(b);
                EXPECT_TRUE(dst.guardsIntact()) << where << ": " << dst.guardReport();
                for (uint32_t y = 0; y < g.height; ++y)
                    for (uint32_t x = 0; x < g.width; ++x) {
                        const float out = frow(dst, y)[x];
                        float expected = 0.0f;
                        if (mask.row(y)[x] && !convert) {
                            expected = undistortedRef(frow(src, y)[x], frow(q, y)[x], imageDistortion);
                        } else if (mask.row(y)[x] && b == Binding::Neon && inFullGroup(mask, g.width, x, y)) {
                            float den[4];
                            for (uint32_t k = 0; k < 4; ++k) {
                                const uint32_t i = x - x % 4 + k;
                                den[k] = depthParam[0] * undistortedRef(frow(src, y)[i], frow(q, y)[i], imageDistortion) +
                                         depthParam[1];
                            }
                            expected = neonGroupReciprocal(den, x % 4);
                        } else if (mask.row(y)[x]) {
                            expected = depthRef(undistortedRef(frow(src, y)[x], frow(q, y)[x], imageDistortion),
                                                depthParam);
                        }
                        ASSERT_EQ(bits(out), bits(expected)) << where << " at " << x << "," << y;
                        if (b == Binding::C) {
                            cOut.push_back(out);
                        } else {
                            const float c = cOut[size_t{y} * g.width + x];
                            EXPECT_LE(ulps(c, out), 2) << where << " at " << x << "," << y;
                            if (!inFullGroup(mask, g.width, x, y) || !convert) {
                                EXPECT_EQ(bits(c), bits(out)) << where << " at " << x << "," << y;
                            }
                        }
                    }
            });
        }
    }
}

// Fully valid groups whose denominators are chosen (zero distortion,
// depthParam {1, 0}: x is the disparity, -0 becoming +0 in d' = 0 e + d):
// the special cases and the extremes of the range. NEON is the model bit
// for bit and within 2 ulp of the division where 1/x is finite and not 0;
// the groups holding a denominator whose reciprocal overflows (below 2^-128
// and just above) divide, so no infinity of the wrong sign comes out.
TEST(DisparityUndistortion, NewtonReciprocalAtTheExtremes)
{
    const std::vector<float> xs = {1.0f,    2.0f,     3.0f,    0.1f,    -7.5f,  1e-30f,  -1e-30f, 3e37f,
                                   1e38f,   3.4e38f,  -3e38f,  1.2e-38f, 0.0f,  -0.0f,   kInf,    -kInf,
                                   6e-39f,  3.0e-39f, 0.3f,    1e-38f,   5.0f,  -6e-39f, 0.7f,    0.9f,
                                   1.5e-45f, 1.0f,    2.0f,    4.0f,     -1e-40f, 1.0f,   3.0f,    7.0f,
                                   2.9e-39f, 1.0f,    -3.4e38f, 8.0f,    9.0f,   0.2f};
    const uint32_t w = static_cast<uint32_t>(xs.size()), h = 1;
    const Plane src = floats(w, h, kPacked, [&](uint32_t x, uint32_t) { return xs[x]; });
    const Plane q = floats(w, h, kPacked, [](uint32_t, uint32_t) { return 0.0f; });
    const Plane mask = planeOf({std::vector<uint8_t>(w, 1)});
    const float imageDistortion[2] = {0.0f, 0.0f}, depthParam[2] = {1.0f, 0.0f};
    const DisparityCall call{src, mask, q, 1, imageDistortion, depthParam};
    const auto [c, v] = underBoth([&] {
        Plane dst(size_t{w} * 4, h, kPacked, 1);
        EXPECT_EQ(undistort(call, w, h, dst), NORLAK_SUCCESS);
        return std::vector<float>(frow(dst, 0), frow(dst, 0) + w);
    });
    std::vector<float> den(w);
    for (uint32_t i = 0; i < w; ++i) den[i] = 1.0f * (0.0f * nrkExp(0.0f) + xs[i]) + 0.0f;
    for (uint32_t i = 0; i < w; ++i) {
        const float x = den[i];
        EXPECT_EQ(bits(c[i]), bits(1.0f / x)) << x;
        EXPECT_EQ(bits(v[i]), bits(i < w - w % 4 ? neonGroupReciprocal(&den[i - i % 4], i % 4) : 1.0f / x)) << x;
        EXPECT_FALSE(std::isinf(v[i]) && std::signbit(v[i]) != std::signbit(x)) << x;
        if (std::isfinite(c[i]) && c[i] != 0.0f) {
            EXPECT_LE(ulps(c[i], v[i]), 2) << x;
        } else {
            EXPECT_EQ(bits(c[i]), bits(v[i])) << x;
        }
    }
}

// Stated values on both kinds, on a width that has whole sixteen-pixel
// blocks, a four-pixel group and a tail:
// - a mask of zeros gives zeros with and without conversion;
// - exponent arguments below -87.3 all give the smallest value, the float
//   whose bits are (126.942696f - 126) 2^23 = 7907904 truncated;
// - arguments whose exponential overflows stop at the largest finite float
//   (so a zero coefficient keeps the disparity); NaN gives 0.
TEST(DisparityUndistortion, StatedValues)
{
    const uint32_t w = 23, h = 2;
    const Plane zeroMask = planeOf({std::vector<uint8_t>(w, 0), std::vector<uint8_t>(w, 0)});
    const Plane fullMask = planeOf({std::vector<uint8_t>(w, 200), std::vector<uint8_t>(w, 1)});
    const Plane d = floats(w, h, kFloatPadded, [](uint32_t x, uint32_t y) { return 1.5f + x + 40.0f * y; });
    const Plane zeros = floats(w, h, kPacked, [](uint32_t, uint32_t) { return 0.0f; });
    const Plane ones = floats(w, h, kPacked, [](uint32_t, uint32_t) { return 1.0f; });
    const float depthParam[2] = {0.5f, 1.0f};
    forEachBinding([&](Binding b) {
        auto run = [&](const DisparityCall& call) {
            Plane dst(size_t{w} * 4, h, kFloatPadded, 11);
            EXPECT_EQ(undistort(call, w, h, dst), NORLAK_SUCCESS);
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
            return dst;
        };
        auto expectAll = [&](const Plane& dst, const std::function<float(uint32_t, uint32_t)>& expected,
                             const std::string& what) {
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x)
                    EXPECT_EQ(bits(frow(dst, y)[x]), bits(expected(x, y))) << what << " " << nameOf(b) << " " << x;
        };
        const float anyDistortion[2] = {1.0f, 0.25f};
        for (uint32_t convert : {0u, 1u})
            expectAll(run({d, zeroMask, ones, convert, anyDistortion, depthParam}),
                      [](uint32_t, uint32_t) { return 0.0f; }, "zero mask");
        const float smallest = nrk::floatOfBits(7907904u);
        for (float offset : {-87.4f, -88.0f, -100.0f, -1e30f, -kInf}) {
            const float imageDistortion[2] = {offset, 0.0f};
            expectAll(run({zeros, fullMask, ones, 0, imageDistortion, depthParam}),
                      [&](uint32_t, uint32_t) { return smallest; }, "offset " + std::to_string(offset));
        }
        for (float offset : {88.8f, 89.0f, 100.0f, 1e30f, kInf}) {
            const float imageDistortion[2] = {offset, 0.0f};
            expectAll(run({d, fullMask, zeros, 0, imageDistortion, depthParam}),
                      [&](uint32_t x, uint32_t y) { return frow(d, y)[x]; }, "keeps d at " + std::to_string(offset));
            expectAll(run({zeros, fullMask, ones, 0, imageDistortion, depthParam}),
                      [](uint32_t, uint32_t) { return FLT_MAX; }, "largest at " + std::to_string(offset));
        }
        const float nanDistortion[2] = {kNaN, 0.0f};
        expectAll(run({d, fullMask, ones, 0, nanDistortion, depthParam}),
                  [&](uint32_t x, uint32_t y) { return frow(d, y)[x]; }, "NaN argument");
        // d' = 1 * e^0 + 0, e^0 by the bit pattern.
        const float zeroArg[2] = {0.0f, 0.0f};
        const float e0 = nrk::floatOfBits(static_cast<uint32_t>(126.94269561767578 * 8388608.0));
        expectAll(run({zeros, fullMask, ones, 0, zeroArg, depthParam}), [&](uint32_t, uint32_t) { return e0; },
                  "e^0");
    });
}

// ---- Point cloud -----------------------------------------------------------------

nrkStatus cloud(const Plane& src, uint32_t w, uint32_t h, const float* K, Plane& dst)
{
    return nrkConvertDepthImageToPointCloudf32(reinterpret_cast<const float*>(src.data()), w, h, src.stride(), K,
                                               reinterpret_cast<float*>(dst.data()), dst.stride());
}

// A 3x2 image, K with no zero entry so that a transposed or misordered
// matrix shows: point = z (K (x, y, 1)); depth 0, negative and NaN give
// three invalid values.
TEST(PointCloud, HandComputedPoints)
{
    const float K[9] = {0.5f, 0.25f, -1.0f, 0.125f, 0.25f, -0.5f, 0.0625f, 0.5f, 1.0f};
    const float depth[2][3] = {{2.0f, 0.0f, -1.0f}, {kNaN, 4.0f, 8.0f}};
    const float expected[2][3][3] = {
        {{-2.0f, -1.0f, 2.0f}, {kInvalid, kInvalid, kInvalid}, {kInvalid, kInvalid, kInvalid}},
        // (1, 1): K rows give -0.25, -0.125, 1.5625; (2, 1): 0.25, 0, 1.625.
        {{kInvalid, kInvalid, kInvalid}, {-1.0f, -0.5f, 6.25f}, {2.0f, 0.0f, 13.0f}}};
    const Plane src = floats(3, 2, kFloatPadded, [&](uint32_t x, uint32_t y) { return depth[y][x]; });
    forEachBinding([&](Binding b) {
        Plane dst(36, 2, kFloatPadded, 3);
        ASSERT_EQ(cloud(src, 3, 2, K, dst), NORLAK_SUCCESS);
        EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t i = 0; i < 9; ++i)
                EXPECT_EQ(frow(dst, y)[i], expected[y][i / 3][i % 3]) << nameOf(b) << " " << i / 3 << "," << y;
    });
}

// A realistic inverse intrinsic matrix with a little skew; C and NEON give
// the same bytes on every awkward geometry, and both are within a few
// roundings of the double-precision formula.
TEST(PointCloud, NeonMatchesCAndBothMatchDoubleReference)
{
    const float K[9] = {1.0f / 525.0f, 0.0004f, -319.5f / 525.0f, 0.0f, 1.0f / 522.0f, -239.5f / 522.0f,
                        0.0f,          0.0f,    1.0f};
    for (const Geometry& g : awkwardGeometries()) {
        const Layout fl = floatLayout(g.layout);
        std::mt19937 random(g.width + 1000 * g.height);
        const Plane src = floats(g.width, g.height, fl, [&](uint32_t x, uint32_t y) {
            const uint32_t k = random() % 11;
            return k == 0 ? 0.0f : k == 1 ? -0.5f : k == 2 ? kNaN : 0.4f + 0.001f * (random() % 8000) + x * y * 1e-4f;
        });
        expectSameUnderBothBindings(g.name(), {{size_t{g.width} * 12, g.height, fl}}, [&](std::vector<Plane>& out) {
            ASSERT_EQ(cloud(src, g.width, g.height, K, out[0]), NORLAK_SUCCESS);
        });
        Plane dst(size_t{g.width} * 12, g.height, fl, 5);
        ASSERT_EQ(cloud(src, g.width, g.height, K, dst), NORLAK_SUCCESS);
        for (uint32_t y = 0; y < g.height; ++y)
            for (uint32_t x = 0; x < g.width; ++x) {
                const float z = frow(src, y)[x];
                for (int r = 0; r < 3; ++r) {
                    const float out = frow(dst, y)[3 * x + r];
                    if (!(z > 0.0f)) {
                        EXPECT_EQ(out, kInvalid);
                        continue;
                    }
                    const double a = double{K[3 * r]} * x, b = double{K[3 * r + 1]} * y, c = K[3 * r + 2];
                    const double exact = z * (a + b + c);
                    const double scale = z * (std::fabs(a) + std::fabs(b) + std::fabs(c));
                    EXPECT_NEAR(out, exact, 4 * FLT_EPSILON * scale) << g.name() << " " << x << "," << y << " " << r;
                }
            }
    }
}

#if NORLAK_HAVE_OPENCV
// OpenCV's reprojection of a disparity image computes (Q (x, y, d, 1)) / W;
// with d = 1/z and Q = [K | 0 column] over [0 0 1 0] it is z (K (x, y, 1)),
// the same point in another evaluation order.
TEST(PointCloud, AgreesWithOpenCvReprojection)
{
    const float K[9] = {1.0f / 580.0f, 0.0f, -320.0f / 580.0f, 0.0f, 1.0f / 575.0f, -240.0f / 575.0f, 0.0f, 0.0f, 1.0f};
    const uint32_t w = 37, h = 9;
    const Plane src = floats(w, h, kPacked, [](uint32_t x, uint32_t y) { return 0.5f + 0.125f * ((x * 7 + y * 3) % 19); });
    cv::Mat disparity(h, w, CV_32F);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) disparity.at<float>(y, x) = 1.0f / frow(src, y)[x];
    const cv::Matx44d Q(K[0], K[1], 0, K[2], K[3], K[4], 0, K[5], K[6], K[7], 0, K[8], 0, 0, 1, 0);
    cv::Mat points;
    cv::reprojectImageTo3D(disparity, points, Q, false, CV_32F);
    forEachBinding([&](Binding b) {
        Plane dst(size_t{w} * 12, h, kPacked, 1);
        ASSERT_EQ(cloud(src, w, h, K, dst), NORLAK_SUCCESS);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const cv::Vec3f p = points.at<cv::Vec3f>(y, x);
                for (int r = 0; r < 3; ++r)
                    EXPECT_NEAR(frow(dst, y)[3 * x + r], p[r], 1e-5f * (1.0f + std::fabs(p[r])))
                        << nameOf(b) << " " << x << "," << y;
            }
    });
}
#endif

// ---- Registration --------------------------------------------------------------

struct Camera {
    float Kdinv[9], Kc[9], R[9], T[3];
};

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

nrkStatus registerImage(const Plane& src, uint32_t w, uint32_t h, const Camera& cam, Plane& dst)
{
    return nrkRegisterDepthImagef32(reinterpret_cast<const float*>(src.data()), w, h, src.stride(), cam.Kdinv,
                                    cam.Kc, cam.R, cam.T, reinterpret_cast<float*>(dst.data()), dst.stride());
}

// The registration written out in float in the stated order: RK = R Kdinv,
// P = z (RK (x, y, 1)) + T, p = Kc P, (u, v) = (p0 / p2, p1 / p2) truncated;
// a (u, v) within (w + h) 2^-18 (at most 1/16) of a whole number takes its
// target from the same chain in double from RK; every accepted point lands
// at its target, nearer points winning.
std::vector<float> registrationRef(const Plane& src, uint32_t w, uint32_t h, const Camera& c)
{
    const double tol = std::min(double(w + h) / (1 << 18), 1.0 / 16);
    auto nearWhole = [&](float q) { return std::fabs(double(q) - std::round(double(q))) <= tol; };
    float rk[9];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            rk[3 * r + k] = (c.R[3 * r] * c.Kdinv[k] + c.R[3 * r + 1] * c.Kdinv[3 + k]) + c.R[3 * r + 2] * c.Kdinv[6 + k];
    std::vector<float> out(size_t{w} * h, kInvalid);
    std::vector<bool> seen(out.size(), false);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float z = frow(src, y)[x];
            if (!(z > 0.0f)) continue;
            float P[3], p[3];
            for (int r = 0; r < 3; ++r)
                P[r] = z * ((rk[3 * r] * static_cast<float>(x) + rk[3 * r + 1] * static_cast<float>(y)) + rk[3 * r + 2]) +
                       c.T[r];
            if (!(P[2] > 0.0f)) continue;
            for (int r = 0; r < 3; ++r) p[r] = (c.Kc[3 * r] * P[0] + c.Kc[3 * r + 1] * P[1]) + c.Kc[3 * r + 2] * P[2];
            const float u = p[0] / p[2], v = p[1] / p[2];
            double du = u, dv = v;
            if (!(u > -1 - tol && v > -1 - tol && u < 2147483648.0f && v < 2147483648.0f)) continue;
            if (nearWhole(u) || nearWhole(v)) {
                double Q[3], q[3];
                for (int r = 0; r < 3; ++r)
                    Q[r] = double(z) * ((double(rk[3 * r]) * x + double(rk[3 * r + 1]) * y) + rk[3 * r + 2]) + c.T[r];
                for (int r = 0; r < 3; ++r)
                    q[r] = (double(c.Kc[3 * r]) * Q[0] + double(c.Kc[3 * r + 1]) * Q[1]) + double(c.Kc[3 * r + 2]) * Q[2];
                du = q[0] / q[2];
                dv = q[1] / q[2];
            }
            if (!(du > -1 && dv > -1 && du < w && dv < h)) continue;
            const size_t at = size_t(dv) * w + size_t(du);
            if (!seen[at] || P[2] < out[at]) {
                out[at] = P[2];
                seen[at] = true;
            }
        }
    return out;
}

std::vector<float> payloadFloats(const Plane& p, uint32_t w, uint32_t h)
{
    std::vector<float> v;
    for (uint32_t y = 0; y < h; ++y) v.insert(v.end(), frow(p, y), frow(p, y) + w);
    return v;
}

// Identity cameras with a translation of -1 along x: a point of depth z at
// (x, y) lands at (x - 1/z, y). Row 0: three points of one vector reach
// column 0 (the first from u = -0.25), each nearer than the last; row 1:
// depth 0 and negative land nowhere; row 2: NaN and u = -3 land nowhere,
// and a nearer point replaces one of the same row. Unreached targets hold
// the invalid value. Second case: T = (0, 0, -1) takes a point to
// (zx, zy) / (z - 1) at Z = z - 1: depth 1 to Z = 0 and depth 0.5 and 0.75
// behind the camera (nowhere), depth 2 at x = 3 and 4 beyond the right edge,
// the last column (after the whole vectors) to (4.5, 1.125).
TEST(Registration, HandComputedTargetsAndDepthBuffer)
{
    struct Case {
        const char* name;
        float T[3];
        uint32_t w, h;
        std::vector<float> depth, expected;
    };
    const float X = kInvalid;
    const std::vector<Case> cases = {
        {"shift", {-1, 0, 0}, 4, 3,
         {4, 1, 0.5f, 2, /**/ 0, -3, 1, 8, /**/ kNaN, 0.25f, 1, 0.5f},
         {0.5f, X, 2, X, /**/ X, 1, 8, X, /**/ X, 0.5f, X, X}},
        {"behind", {0, 0, -1}, 5, 2,
         {2, 3, 1, 0.5f, 2, /**/ 3, 5, 0.75f, 2, 9},
         {1, 2, X, X, X, /**/ 2, 4, X, X, 8}},
    };
    for (const Case& c : cases) {
        Camera cam{};
        std::memcpy(cam.Kdinv, kIdentity, sizeof kIdentity);
        std::memcpy(cam.Kc, kIdentity, sizeof kIdentity);
        std::memcpy(cam.R, kIdentity, sizeof kIdentity);
        std::memcpy(cam.T, c.T, sizeof cam.T);
        const Plane src = floats(c.w, c.h, kFloatPadded, [&](uint32_t x, uint32_t y) { return c.depth[y * c.w + x]; });
        forEachBinding([&](Binding b) {
            Plane dst(size_t{c.w} * 4, c.h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, c.w, c.h, cam, dst), NORLAK_SUCCESS);
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
            const std::vector<float> out = payloadFloats(dst, c.w, c.h);
            for (size_t i = 0; i < out.size(); ++i)
                EXPECT_EQ(out[i], c.expected[i]) << c.name << " " << nameOf(b) << " at " << i % c.w << "," << i / c.w;
        });
    }
}

// A depth camera 2.5 cm beside a colour camera, slightly rotated, with other
// focal lengths; depths with holes, NaN and a near object that occludes: C
// and NEON give the bytes of the float formula on every awkward geometry.
TEST(Registration, NeonMatchesCAndTheFloatFormula)
{
    const float fx = 38.0f, fy = 36.0f;
    Camera cam{{1 / fx, 0, -8.0f / fx, 0, 1 / fy, -2.5f / fy, 0, 0, 1},
               {41.0f, 0.5f, 9.0f, 0, 40.0f, 3.0f, 0, 0, 1},
               {0.9998f, -0.0175f, 0.0087f, 0.0174f, 0.9998f, 0.0052f, -0.0088f, -0.0050f, 0.9999f},
               {0.025f, -0.002f, 0.004f}};
    for (const Geometry& g : awkwardGeometries()) {
        const Layout fl = floatLayout(g.layout);
        std::mt19937 random(g.width * 7 + g.height);
        const Plane src = floats(g.width, g.height, fl, [&](uint32_t x, uint32_t y) {
            const uint32_t k = random() % 13;
            if (k == 0) return 0.0f;
            if (k == 1) return kNaN;
            const bool near = x > g.width / 3 && x < g.width / 2 && y > g.height / 4;
            return (near ? 0.35f : 1.2f) + 0.0005f * (random() % 1000);
        });
        expectSameUnderBothBindings(g.name(), {{size_t{g.width} * 4, g.height, fl}}, [&](std::vector<Plane>& out) {
            ASSERT_EQ(registerImage(src, g.width, g.height, cam, out[0]), NORLAK_SUCCESS);
        });
        Plane dst(size_t{g.width} * 4, g.height, fl, 5);
        ASSERT_EQ(registerImage(src, g.width, g.height, cam, dst), NORLAK_SUCCESS);
        const std::vector<float> expected = registrationRef(src, g.width, g.height, cam);
        const std::vector<float> out = payloadFloats(dst, g.width, g.height);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(bits(out[i]), bits(expected[i])) << g.name() << " " << i;
    }
}

// Aligned cameras land every pixel on itself in exact arithmetic: identity
// matrices, and equal intrinsics f 512 about (320, 240) with their exact
// inverse, no rotation or offset. The float quotient one ulp short of the
// whole column or row truncated to the neighbour for about 6 % (identity)
// and 23 % (intrinsics) of the pixels; the destination is now the source.
// Third case: Kc shifts the image by one pixel up and left, so (x, y) lands
// on (x - 1, y - 1): column and row 0 reach -1 and land nowhere, the last
// target column and row stay invalid.
TEST(Registration, AlignedCamerasLandEachPixelOnItself)
{
    struct Case {
        const char* name;
        Camera cam;
    };
    const Case cases[] = {
        {"identity", {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}},
        {"equal intrinsics",
         {{1 / 512.0f, 0, -320 / 512.0f, 0, 1 / 512.0f, -240 / 512.0f, 0, 0, 1},
          {512, 0, 320, 0, 512, 240, 0, 0, 1},
          {1, 0, 0, 0, 1, 0, 0, 0, 1},
          {0, 0, 0}}},
        {"shifted", {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, -1, 0, 1, -1, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}},
    };
    const uint32_t w = 67, h = 29;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> depth(0.3f, 9.0f);
    std::vector<float> z(size_t{w} * h);
    for (float& v : z) v = depth(random);
    const Plane src = floats(w, h, kFloatPadded, [&](uint32_t x, uint32_t y) { return z[size_t{y} * w + x]; });
    for (const Case& c : cases) {
        const bool shifted = c.cam.Kc[2] == -1;
        forEachBinding([&](Binding b) {
            Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, w, h, c.cam, dst), NORLAK_SUCCESS);
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
            int wrong = 0;
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    float want = z[size_t{y} * w + x];
                    if (shifted) want = x + 1 < w && y + 1 < h ? z[size_t{y + 1} * w + x + 1] : kInvalid;
                    wrong += frow(dst, y)[x] != want;
                }
            EXPECT_EQ(wrong, 0) << c.name << " " << nameOf(b);
        });
    }
}

// Without its visit map the registration ends with NORLAK_ENORES, writes
// nothing and keeps no block; a map past the 32-bit service is refused
// as missing, never wrapped to a small block.
TEST(Registration, MissingVisitMapWritesNothing)
{
    Camera cam{};
    std::memcpy(cam.Kdinv, kIdentity, sizeof kIdentity);
    std::memcpy(cam.Kc, kIdentity, sizeof kIdentity);
    std::memcpy(cam.R, kIdentity, sizeof kIdentity);
    const uint32_t w = 9, h = 3;
    const Plane src = floats(w, h, kPacked, [](uint32_t x, uint32_t) { return 1.0f + x; });
    forEachBinding([&](Binding b) {
        {
            ScratchFault probe;
            Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
            ASSERT_EQ(probe.requests(), 1) << nameOf(b);
            EXPECT_EQ(probe.sizes()[0], w * h);
            EXPECT_EQ(probe.outstanding(), 0);
        }
        ScratchFault fault(0);
        Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
        const std::vector<uint8_t> before = payloadOf(dst);
        EXPECT_EQ(registerImage(src, w, h, cam, dst), NORLAK_ENORES) << nameOf(b);
        EXPECT_EQ(payloadOf(dst), before);
        EXPECT_TRUE(dst.guardsIntact());
        EXPECT_EQ(fault.outstanding(), 0);
    });
    // 65536 x 65537 cells wrap to 65536 in 32 bits; the member refuses the
    // map before it reads a pixel or writes one.
    forEachBinding([&](Binding b) {
        ScratchFault probe;
        float one = 1.0f, out = 7.0f;
        EXPECT_EQ(nrkRegisterDepthImagef32(&one, 65536, 65537, 0, cam.Kdinv, cam.Kc, cam.R, cam.T, &out, 0),
                  NORLAK_ENORES)
            << nameOf(b);
        EXPECT_EQ(probe.obtained(), 0);
        for (uint32_t size : probe.sizes()) EXPECT_NE(size, 65536u);
        EXPECT_EQ(out, 7.0f);
    });
}

} // namespace
