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
#include <initializer_list>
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

// Exact arithmetic for the reference: signed integers of any length
// (little-endian 32-bit limbs, sign and magnitude). Every term of a position
// is a product of at most four floats (24-bit significands times 2^e,
// e >= -172) and the column or row, so in units of 2^-700 every term is a
// whole number.
class BigInt {
  public:
    BigInt() = default;
    explicit BigInt(uint64_t v) : mag_{uint32_t(v), uint32_t(v >> 32)} { trim(); }

    BigInt& times(uint64_t k)
    {
        const uint32_t parts[2] = {uint32_t(k), uint32_t(k >> 32)};
        std::vector<uint32_t> out(mag_.size() + 2, 0);
        for (size_t i = 0; i < mag_.size(); ++i)
            for (size_t j = 0; j < 2; ++j) {
                uint64_t carry = uint64_t{mag_[i]} * parts[j];
                for (size_t at = i + j; carry; ++at) {
                    carry += out[at];
                    out[at] = uint32_t(carry);
                    carry >>= 32;
                }
            }
        mag_ = out;
        trim();
        return *this;
    }
    BigInt& shiftLeft(uint32_t bits)
    {
        mag_.insert(mag_.begin(), bits / 32, 0u);
        if (bits % 32) {
            mag_.push_back(0);
            for (size_t i = mag_.size(); i-- > 0;)
                mag_[i] = (mag_[i] << (bits % 32)) | (i ? mag_[i - 1] >> (32 - bits % 32) : 0);
        }
        trim();
        return *this;
    }
    BigInt& negate()
    {
        negative_ = !negative_ && !mag_.empty();
        return *this;
    }
    BigInt& operator+=(const BigInt& b)
    {
        if (negative_ == b.negative_) {
            addMagnitude(b.mag_);
        } else if (compareMagnitude(mag_, b.mag_) >= 0) {
            subtractMagnitude(b.mag_);
        } else {
            BigInt r = b;
            r.subtractMagnitude(mag_);
            *this = r;
        }
        trim();
        return *this;
    }
    int sign() const { return mag_.empty() ? 0 : negative_ ? -1 : 1; }

  private:
    static int compareMagnitude(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
        for (size_t i = a.size(); i-- > 0;)
            if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        return 0;
    }
    void addMagnitude(const std::vector<uint32_t>& b)
    {
        mag_.resize(std::max(mag_.size(), b.size()) + 1, 0);
        uint64_t carry = 0;
        for (size_t i = 0; i < mag_.size(); ++i) {
            carry += uint64_t{mag_[i]} + (i < b.size() ? b[i] : 0);
            mag_[i] = uint32_t(carry);
            carry >>= 32;
        }
    }
    void subtractMagnitude(const std::vector<uint32_t>& b) // |this| >= |b|
    {
        int64_t borrow = 0;
        for (size_t i = 0; i < mag_.size(); ++i) {
            int64_t d = int64_t{mag_[i]} - (i < b.size() ? b[i] : 0) - borrow;
            borrow = d < 0;
            mag_[i] = uint32_t(d + (borrow << 32));
        }
    }
    void trim()
    {
        while (!mag_.empty() && mag_.back() == 0) mag_.pop_back();
        if (mag_.empty()) negative_ = false;
    }

    std::vector<uint32_t> mag_;
    bool negative_ = false;
};

// The product of floats (or powers of two from 2^-150) and whole numbers,
// in units of 2^-700.
BigInt exactProduct(const std::vector<double>& factors, std::initializer_list<uint64_t> wholes = {})
{
    BigInt v(1);
    int exponent = 700;
    bool negative = false;
    for (double f : factors) {
        int e;
        const double m = std::frexp(std::fabs(f), &e); // f = m 2^e, m in [0.5, 1)
        v.times(uint64_t(std::ldexp(m, 24)));          // whole for a float
        exponent += e - 24;
        negative = negative != std::signbit(f);
        if (f == 0) return BigInt();
    }
    for (uint64_t k : wholes) v.times(k);
    EXPECT_GE(exponent, 0);
    v.shiftLeft(uint32_t(exponent));
    return negative ? v.negate() : v;
}

// Where the exact chain from the float inputs puts pixel (x, y) of depth z:
// P = z (Rd2c (Kdinv (x, y, 1))) + Td2c and (U, V, S) = Kc P, summed over
// every product of the inputs. A position that is not a whole number and
// lies at most d below the next one counts as that one, with
// d = (Ue + w Se) / |S| for the column (Ve and h for the row), where
// (Ue, Ve, Se) is the chain at the last pixel (w - 1, h - 1) with every
// product of non-zero entries replaced by the sum over its entries of the
// entry's half unit in the last place times the others' magnitudes (the
// first-order change of the product when each entry moves by half a unit);
// the pixel lands when P_z > 0 and U / S, V / S lie in (-1, w) x (-1, h), at
// the truncations of the positions so counted, where these lie below w and
// h.
struct ExactTarget {
    bool lands = false;
    int64_t x = 0, y = 0;
};

ExactTarget exactTarget(const Camera& c, float z, uint32_t x, uint32_t y, uint32_t w, uint32_t h)
{
    ExactTarget out;
    if (!(z > 0.0f) || std::isinf(z)) return out;
    const uint64_t X[3] = {x, y, 1};
    BigInt p[3], Pz;
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j) {
            for (int m = 0; m < 3; ++m)
                for (int k = 0; k < 3; ++k) {
                    const BigInt t = exactProduct({c.Kc[3 * r + j], c.R[3 * j + m], c.Kdinv[3 * m + k], z}, {X[k]});
                    p[r] += t;
                    if (r == 0 && j == 2) Pz += exactProduct({c.R[6 + m], c.Kdinv[3 * m + k], z}, {X[k]});
                }
            p[r] += exactProduct({c.Kc[3 * r + j], c.T[j]});
        }
    Pz += exactProduct({c.T[2]});
    const uint64_t corner[3] = {w - uint64_t{1}, h - uint64_t{1}, 1};
    // The first-order change of a product of entries (the others' factors
    // wholes and z) when each entry moves by half a unit.
    auto change = [](const std::vector<float>& entries, std::initializer_list<double> more, uint64_t whole) {
        BigInt sum;
        for (float e : entries)
            if (e == 0) return sum;
        for (size_t i = 0; i < entries.size(); ++i) {
            std::vector<double> factors(more);
            for (size_t j = 0; j < entries.size(); ++j)
                factors.push_back(i == j ? floatUlp(entries[j]) / 2 : std::fabs(entries[j]));
            sum += exactProduct(factors, {whole});
        }
        return sum;
    };
    BigInt bar[3];
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j) {
            for (int m = 0; m < 3; ++m)
                for (int k = 0; k < 3; ++k)
                    bar[r] += change({c.Kc[3 * r + j], c.R[3 * j + m], c.Kdinv[3 * m + k]}, {double(z)}, corner[k]);
            bar[r] += change({c.Kc[3 * r + j], c.T[j]}, {}, 1);
        }
    const int s = p[2].sign();
    if (Pz.sign() <= 0 || s == 0) return out;
    // sign(q - k) for q = p_r / p_2: sign(p_r - k p_2) sign(p_2).
    auto compare = [&](int r, int64_t k) {
        BigInt d = p[2];
        d.times(uint64_t(k < 0 ? -k : k));
        if (k >= 0) d.negate();
        d += p[r];
        return d.sign() * s;
    };
    // Whether q, below the whole number k, lies at most d below it:
    // (k - q) |p_2| <= bar_r + n bar_2, that is
    // bar_r + n bar_2 + sign(p_2) (p_r - k p_2) >= 0.
    auto withinAllowance = [&](int r, int64_t k, int64_t n) {
        BigInt f = bar[r];
        BigInt b2 = bar[2];
        b2.times(uint64_t(n));
        f += b2;
        BigInt d = p[2];
        d.times(uint64_t(k));
        d.negate();
        d += p[r];
        if (s < 0) d.negate();
        f += d;
        return f.sign() >= 0;
    };
    // The largest whole number at most q, found from -1 up by halving, then
    // the next one where q is not whole and within the allowance below it;
    // the position lands in (-1, n).
    auto truncation = [&](int r, int64_t n, int64_t& t) {
        if (compare(r, -1) <= 0 || compare(r, n) >= 0) return false;
        int64_t lo = -1, hi = n - 1; // q in [lo, hi + 1)
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo + 1) / 2;
            if (compare(r, mid) >= 0)
                lo = mid;
            else
                hi = mid - 1;
        }
        if (compare(r, lo) != 0 && withinAllowance(r, lo + 1, n)) ++lo;
        if (lo == n) return false;
        t = std::max<int64_t>(lo, 0);
        return true;
    };
    out.lands = truncation(0, w, out.x) && truncation(1, h, out.y);
    return out;
}

// The registration by its definition: targets from the exact chain and
// the allowance (exactTarget), the depth kept the float P_z of the chain written out in the stated order
// (RK = R Kdinv, P = z (RK (x, y, 1)) + T), every landing point at its
// target, nearer points winning, the first in raster order among equals.
std::vector<float> registrationRef(const Plane& src, uint32_t w, uint32_t h, const Camera& c)
{
    float rk[9];
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            rk[3 * r + k] = (c.R[3 * r] * c.Kdinv[k] + c.R[3 * r + 1] * c.Kdinv[3 + k]) + c.R[3 * r + 2] * c.Kdinv[6 + k];
    std::vector<float> out(size_t{w} * h, kInvalid);
    std::vector<bool> seen(out.size(), false);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float z = frow(src, y)[x];
            const ExactTarget t = exactTarget(c, z, x, y, w, h);
            if (!t.lands) continue;
            const float Pz =
                z * ((rk[6] * static_cast<float>(x) + rk[7] * static_cast<float>(y)) + rk[8]) + c.T[2];
            EXPECT_GT(Pz, 0.0f) << "a fixture whose float depth lost its sign";
            const size_t at = size_t(t.y) * w + size_t(t.x);
            if (!seen[at] || Pz < out[at]) {
                out[at] = Pz;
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
// and NEON give the bytes of the definition (exact targets, float depth) on
// every awkward geometry.
TEST(Registration, NeonMatchesCAndTheDefinition)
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

// The camera depth nearly cancels (Td2c_z = -9 cm, depths near 9 cm), where
// the float chain is off by a few thousandths of a pixel and the rounding of
// the float inputs moves a position by more. At depth 0.0905094817 the exact
// position of pixel (100, 50) is (144.99828, 32.43511): 0.0017 below column
// 145, within the allowance there (0.025; moving each input by half a unit
// in its last place moves this column by up to 0.0084), so the pixel lands
// in column 145, as the float quotient (145.0021) puts it. At depth
// 0.0904955193 it is (153.99764, 29.88821), 0.0024 below column 154 with
// the allowance 0.027 (and a movement of up to 0.0095): column 154, where
// the float quotient (153.99846) truncates to 153. (Values from an exact
// model in rational arithmetic.)
TEST(Registration, CancellingCameraDepthLandsWhereTheRulePutsIt)
{
    const Camera cam{{0.000525281765f, 0, -0.0764848888f, 0, 0.000525281765f, -0.00166988117f, 0, 0, 1},
                     {491.638275f, 0, 9.68257809f, 0, 491.638275f, 30.5534172f, 0, 0, 1},
                     {0.340830415f, 0.939937353f, -0.0187726188f, -0.938514829f, 0.341347009f, 0.0516925193f,
                      0.0549957082f, 0, 0.998486578f},
                     {0.000408070366f, -0.00747262966f, -0.0900270715f}};
    const uint32_t w = 210, h = 81;
    struct Case {
        float z;
        int64_t x, y;
    };
    for (const Case& c : {Case{0.0905094817f, 145, 32}, Case{0.0904955193f, 154, 29}}) {
        const Plane src = floats(w, h, kPacked, [&](uint32_t x, uint32_t y) { return x == 100 && y == 50 ? c.z : 0.0f; });
        const ExactTarget t = exactTarget(cam, c.z, 100, 50, w, h);
        ASSERT_TRUE(t.lands);
        EXPECT_EQ(t.x, c.x);
        EXPECT_EQ(t.y, c.y);
        const std::vector<float> expected = registrationRef(src, w, h, cam);
        forEachBinding([&](Binding b) {
            Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
            EXPECT_GT(frow(dst, uint32_t(c.y))[c.x], 0.0f) << nameOf(b);
            EXPECT_EQ(frow(dst, uint32_t(c.y))[c.x - 1], kInvalid) << nameOf(b);
            const std::vector<float> out = payloadFloats(dst, w, h);
            for (size_t i = 0; i < out.size(); ++i)
                EXPECT_EQ(bits(out[i]), bits(expected[i])) << nameOf(b) << " " << i;
        });
    }
}

// Rotation R(axis, degrees) as floats, row-major.
Camera rotated(Camera c, int axis, double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180, co = std::cos(a), si = std::sin(a);
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    double R[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    R[4 * axis] = 1;
    R[3 * i + i] = co;
    R[3 * i + j] = -si;
    R[3 * j + i] = si;
    R[3 * j + j] = co;
    for (int k = 0; k < 9; ++k) c.R[k] = float(R[k]);
    return c;
}

// Intrinsics f about (cx, cy) and their inverse as the float division gives
// it, scaled by s and 1 / s (the positions do not change).
Camera intrinsics(float fd, float cxd, float cyd, float fc, float cxc, float cyc, float s = 1)
{
    return {{s / fd, 0, -cxd / fd * s, 0, s / fd, -cyd / fd * s, 0, 0, s},
            {fc / s, 0, cxc / s, 0, fc / s, cyc / s, 0, 0, 1 / s},
            {1, 0, 0, 0, 1, 0, 0, 0, 1},
            {0, 0, 0}};
}

// Depths of a registration fixture: 0 and -1 now and then, else
// log-uniform in [zLow, zHigh], from a generator seeded by the case name.
Plane registrationDepths(const char* name, uint32_t w, uint32_t h, float zLow, float zHigh)
{
    std::mt19937 random(uint32_t(std::hash<std::string>{}(name)));
    std::uniform_real_distribution<double> unit(0, 1);
    return floats(w, h, kFloatPadded, [&](uint32_t, uint32_t) {
        const uint32_t k = random() % 17;
        if (k == 0) return 0.0f;
        if (k == 1) return -1.0f;
        const double low = std::log(double(zLow)), high = std::log(double(zHigh));
        return float(std::exp(low + unit(random) * (high - low)));
    });
}

// C and NEON land every pixel of src where the exact chain and the
// allowance put it, with the float depth (registrationRef), the first and
// last columns included.
void expectExactRegistration(const char* name, const Camera& cam, const Plane& src, uint32_t w, uint32_t h)
{
    const std::vector<float> expected = registrationRef(src, w, h, cam);
    int landed = 0;
    for (float e : expected) landed += e != kInvalid;
    EXPECT_GT(landed, 0) << name;
    forEachBinding([&](Binding b) {
        Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
        ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
        EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
        const std::vector<float> out = payloadFloats(dst, w, h);
        int wrong = 0;
        for (size_t i = 0; i < out.size(); ++i) wrong += bits(out[i]) != bits(expected[i]);
        EXPECT_EQ(wrong, 0) << name << " " << nameOf(b);
    });
}

// The calibration of the cancelling case above, its pixel (100, 50) and
// target (145, 32) moved to (18, 9), every pixel's ray within 4e-5 of that
// pixel's: camera depths of 2e-4 m and less, positions spread over a 37x19
// image.
const Camera kIssueAround{{2e-6f, 0, -0.02394493f - 18 * 2e-6f, 0, 2e-6f, 0.02462754f - 9 * 2e-6f, 0, 0, 1},
                          {491.638275f, 0, -117.3f, 0, 491.638275f, 7.55f, 0, 0, 1},
                          {0.340830415f, 0.939937353f, -0.0187726188f, -0.938514829f, 0.341347009f, 0.0516925193f,
                           0.0549957082f, 0, 0.998486578f},
                          {0.000408070366f, -0.00747262966f, -0.0900270715f}};

// The same a little further from the cancelling depth (0.09074 to 0.0908
// m), where the float chain meets its test with the widest of the windows
// for points nearer than the fast test's least depth; the colour centre
// moved to keep the positions in the image.
Camera issueFurther()
{
    Camera c = kIssueAround;
    c.Kc[2] = -47.3f;
    c.Kc[5] = -13.45f;
    return c;
}

// Calibrations chosen to defeat a fixed window: positions within a float
// rounding of whole numbers (near-aligned intrinsics whose inverse is the
// rounded one, exact quarter turns, scales of 1e-21 and 1e21), camera depths
// that cancel, depths from denormal to near the float limit (where the float
// chain underflows or overflows and the position does not depend on the
// depth), and a colour camera turned so far that part of the depth camera's
// view lies behind it. C and NEON land every pixel where the exact chain
// from the float inputs and the allowance put it, the first and last columns
// included.
TEST(Registration, AdversarialCalibrationsLandWhereTheExactPositionPuts)
{
    struct Case {
        const char* name;
        Camera cam;
        float zLow, zHigh; // log-uniform depths
    };
    const float t[3] = {0.000408070366f, -0.00747262966f, -0.0900270715f};
    auto shifted = [](Camera c, float tx, float ty, float tz) {
        c.T[0] = tx;
        c.T[1] = ty;
        c.T[2] = tz;
        return c;
    };
    const Camera nearAligned = intrinsics(500, 18, 9.5f, 500, 18, 9.5f);
    Camera quarter = intrinsics(1, 0, 0, 1, 0, 0);
    quarter = rotated(quarter, 2, 90);
    quarter.Kc[2] = 36; // (x, y) lands on (36 - y, x): exactly whole
    const Camera issue = shifted(
        rotated(intrinsics(1903.74f, 145.6f, 3.18f, 491.638275f, 9.68257809f, 30.5534172f), 1, 3.15), t[0], t[1], t[2]);
    const std::vector<Case> cases = {
        {"issue calibration", issue, 0.05f, 10.0f},
        // Every depth between the cancelling one and the fast test's least
        // (0.41 m), where the float chain's bound falls with the depth.
        {"issue calibration, near range", issue, 0.0905f, 0.42f},
        {"near-cancelling depth", kIssueAround, 0.09050f, 0.09054f},
        {"near-cancelling depth, a little further", issueFurther(), 0.09074f, 0.0908f},
        {"near-aligned", nearAligned, 0.05f, 10.0f},
        {"near-aligned, 1e-21 and 1e21", intrinsics(500, 18, 9.5f, 500, 18, 9.5f, 1e-21f), 0.05f, 10.0f},
        {"near-aligned, offset", shifted(nearAligned, 0.004f, -0.002f, 0.0f), 0.05f, 10.0f},
        {"quarter turn", quarter, 0.05f, 10.0f},
        {"rotated about each axis",
         shifted(rotated(rotated(intrinsics(40, 18, 9, 41, 19, 8), 0, 7), 2, 33), 0.02f, 0.01f, 0.03f), 0.05f, 10.0f},
        {"denormal to huge depths", rotated(intrinsics(40, 18, 9, 41, 19, 8), 2, 15), 1e-44f, 3e38f},
        {"partly behind the colour camera", shifted(rotated(intrinsics(12, 18, 9, 10, 18, 9), 1, 80), 0, 0, 0.2f), 0.05f,
         10.0f},
    };
    const uint32_t w = 37, h = 19;
    for (const Case& c : cases)
        expectExactRegistration(c.name, c.cam, registrationDepths(c.name, w, h, c.zLow, c.zHigh), w, h);
    // Without a finite calibration there is no exact position: the float
    // chain decides, and a NaN offset lands nothing.
    Camera nan = nearAligned;
    nan.T[0] = kNaN;
    const Plane src = floats(w, h, kPacked, [](uint32_t x, uint32_t) { return 1.0f + x; });
    forEachBinding([&](Binding b) {
        Plane dst(size_t{w} * 4, h, kPacked, 3);
        ASSERT_EQ(registerImage(src, w, h, nan, dst), NORLAK_SUCCESS);
        for (float v : payloadFloats(dst, w, h)) ASSERT_EQ(v, kInvalid) << nameOf(b);
    });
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

// Aligned rigs whose Kdinv is the inverse of Kc as users form it in floats
// (f about (cx, cy) on both cameras, no rotation or offset): each quotient
// in float, each in double rounded to float, or the centre times the float
// reciprocal.
enum class Inverse { kFloat, kDouble, kReciprocal };

Camera alignedRig(float f, float cx, float cy, Inverse how)
{
    Camera c{{0, 0, 0, 0, 0, 0, 0, 0, 1}, {f, 0, cx, 0, f, cy, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    const float inverse = 1.0f / f;
    c.Kdinv[0] = c.Kdinv[4] = how == Inverse::kDouble ? float(1.0 / double(f)) : inverse;
    const float centre[2] = {cx, cy};
    for (int r = 0; r < 2; ++r)
        c.Kdinv[3 * r + 2] = how == Inverse::kFloat    ? -centre[r] / f
                             : how == Inverse::kDouble ? float(-double(centre[r]) / double(f))
                                                       : -centre[r] * inverse;
    return c;
}

// The 8x4 rig at f 500 and 525 about (3.5, 1.5), Kdinv (float)(1 / f),
// (float)(-3.5 / f), ..., depth 2.0 everywhere: exact positions 1e-8 to
// 1.6e-7 below whole numbers, which truncated made row 0
// "2 2 -10000 2 2 2 2 2" at f 500 and moved every pixel one column left at
// f 525. Those distances lie within the allowance (3.4e-6 and 3.5e-6 for
// columns, 1.6e-6 for rows): every pixel lands on itself.
TEST(Registration, FloatInverseRigLandsEachPixelOnItself)
{
    const uint32_t w = 8, h = 4;
    const Plane src = floats(w, h, kPacked, [](uint32_t, uint32_t) { return 2.0f; });
    for (float f : {500.0f, 525.0f}) {
        const Camera cam = alignedRig(f, 3.5f, 1.5f, Inverse::kDouble);
        forEachBinding([&](Binding b) {
            Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) EXPECT_EQ(frow(dst, y)[x], 2.0f) << f << " " << nameOf(b) << " " << x << "," << y;
        });
    }
}

// Forty aligned rigs (f 500 to 539, 160x120) with each way of forming the
// float inverse and principal points mid-image, on the pixel grid's half and
// off it: every pixel lands on itself. The depths are all different, so a
// pixel that lands elsewhere leaves its own target empty or another depth
// there. Truncating the exact positions moved 440,320 (principal point
// (80, 60)) and 487,474 ((79.5, 59.5)) of the 768,000 pixels of each set.
TEST(Registration, AlignedRigsFromFloatInversesLandEachPixelOnItself)
{
    const uint32_t w = 160, h = 120;
    const Plane src = floats(w, h, kFloatPadded, [&](uint32_t x, uint32_t y) { return 0.5f + 1e-4f * float(y * w + x); });
    const float centres[][2] = {{80, 60}, {79.5f, 59.5f}, {83.37f, 58.61f}};
    const Inverse inverses[] = {Inverse::kFloat, Inverse::kDouble, Inverse::kReciprocal};
    forEachBinding([&](Binding b) {
        Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
        for (const auto& centre : centres)
            for (Inverse how : inverses) {
                int rigs = 0;
                for (int f = 500; f < 540; ++f) {
                    const Camera cam = alignedRig(float(f), centre[0], centre[1], how);
                    ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
                    int moved = 0;
                    for (uint32_t y = 0; y < h; ++y)
                        for (uint32_t x = 0; x < w; ++x) moved += frow(dst, y)[x] != frow(src, y)[x];
                    EXPECT_EQ(moved, 0) << "f " << f << " about (" << centre[0] << ", " << centre[1] << "), inverse "
                                        << int(how) << " " << nameOf(b);
                    rigs += moved == 0;
                }
                EXPECT_EQ(rigs, 40);
            }
        EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
    });
}

// The allowance at its edge, in units u = 2^-24, on 9 columns with
// identity matrices but the colour camera's first two rows (1, s, c) and
// (0, 1, c') and Td2c = (t, 0, 0). Half a unit in the last place is u for
// 1 and s in [1, 2), u / 2 for c in [1/2, 1), 2u for t in [2, 4).
// - Through the exact affine targets (t = 0, 4 rows): pixel (x, y) lies at
//   (x + c, y + c'), c = 1 - m u, with the allowance (e_0 + 9 e_2) / z =
//   (3 8 + (1/2 + 2c) + 9 3) u = (53.5 - 2m u) u for columns and
//   (3 3 + (1/2 + 2c') + 4 3) u = (23.5 - 2m' u) u for rows: m = 53 and
//   m' = 23 are raised to x + 1 and y + 1 (the last column and row then land
//   nowhere), m = 54 and m' = 24 are not, nor positions 0.0008 below, and a
//   position a float step above a whole number stays on it. With the skew
//   s = 1.125 + 15 2^-23 on 3 rows (depths on row 0 only) the columns'
//   allowance gains (h - 1)(1 + 2s) u and is exactly 60 u at m = 60, which
//   is raised (the test is "at most"), as m = 59 is, while m = 61 is not.
// - Through the float chain and the exact settlement (t from 2 to 4, a
//   depth of 4 on row 0 of 2, s = 1.25 + 14 2^-23, c = c' = 0): pixel x lies
//   at x + t / 4 with the allowance (3 8 + (1 + 2s) + (t + 2) / 4 + 9 3) u;
//   at t = 4 - 4a u that is (56 + (56 - a) u) u, so a = 52 and a = 56 (the
//   tie) are raised and a = 60 is not.
TEST(Registration, PositionsWithinTheAllowanceBelowAWholeNumberAreRaised)
{
    struct Case {
        const char* name;
        float c, skew, cRow, t;
        uint32_t h;
        uint32_t dx, dy; // the expected move
    };
    const float u = 0x1p-24f, tie = 1.125f + 15 * 0x1p-23f, skewFloat = 1.25f + 14 * 0x1p-23f;
    const Case cases[] = {
        {"53 and 23 steps below", 1 - 53 * u, 0, 1 - 23 * u, 0, 4, 1, 1},
        {"54 and 24 steps below", 1 - 54 * u, 0, 1 - 24 * u, 0, 4, 0, 0},
        {"53 below, 24 below", 1 - 53 * u, 0, 1 - 24 * u, 0, 4, 1, 0},
        {"0.0008 below", 0.9992f, 0, 0.9992f, 0, 4, 0, 0},
        {"a step above", 1 + 2 * u, 0, 1 + 2 * u, 0, 4, 1, 1},
        {"59 steps below, skewed", 1 - 59 * u, tie, 0, 0, 3, 1, 0},
        {"60 steps below, skewed: the allowance", 1 - 60 * u, tie, 0, 0, 3, 1, 0},
        {"61 steps below, skewed", 1 - 61 * u, tie, 0, 0, 3, 0, 0},
        {"offset, 52 steps below", 0, skewFloat, 0, 4 - 4 * 52 * u, 2, 1, 0},
        {"offset, 56 steps below: the allowance", 0, skewFloat, 0, 4 - 4 * 56 * u, 2, 1, 0},
        {"offset, 60 steps below", 0, skewFloat, 0, 4 - 4 * 60 * u, 2, 0, 0},
        {"offset, 0.0008 below", 0, skewFloat, 0, 4 * 0.9992f, 2, 0, 0},
    };
    const uint32_t w = 9;
    for (const Case& c : cases) {
        const uint32_t h = c.h;
        const bool rowZero = c.skew != 0; // depths on row 0 only
        const Plane src = floats(w, h, kPacked, [&](uint32_t x, uint32_t y) {
            if (rowZero && y > 0) return 0.0f;
            return c.t != 0 ? 4.0f : 1.0f + 0.125f * float(y * w + x);
        });
        const Camera cam{{1, 0, 0, 0, 1, 0, 0, 0, 1},
                         {1, c.skew, c.c, 0, 1, c.cRow, 0, 0, 1},
                         {1, 0, 0, 0, 1, 0, 0, 0, 1},
                         {c.t, 0, 0}};
        std::vector<float> want(size_t{w} * h, kInvalid);
        for (uint32_t y = c.dy; y < h; ++y)
            for (uint32_t x = c.dx; x < w; ++x) {
                const float z = frow(src, y - c.dy)[x - c.dx];
                if (z > 0) want[size_t{y} * w + x] = z;
            }
        // The exact model of the other tests agrees at the edge.
        EXPECT_EQ(registrationRef(src, w, h, cam), want) << c.name;
        forEachBinding([&](Binding b) {
            Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
            EXPECT_TRUE(dst.guardsIntact()) << dst.guardReport();
            EXPECT_EQ(payloadFloats(dst, w, h), want) << c.name << " " << nameOf(b);
        });
    }
}

// Where the camera depth cancels to 2^-20 of the depth the allowance passes
// a whole pixel: identity matrices, Td2c = (0, 0, -1), depth 1 + 2^-20 on a
// 3x3 image. Pixel (0, 0) lies at the colour centre (c, c') with camera
// depth 2^-20 and an allowance of about (16.5 + 7) 2^-24 / 2^-20 = 1.5
// columns and 1.4 rows (the other pixels lie 2^20 columns or rows away): on
// (0, 0) it stays, at (0.5, 0.25) it is raised to (1, 1).
TEST(Registration, AnAllowanceOverAPixelRaisesOnlyWhatIsNotWhole)
{
    const uint32_t w = 3, h = 3;
    const float z = 1 + 0x1p-20f;
    const Plane src = floats(w, h, kPacked, [&](uint32_t, uint32_t) { return z; });
    for (const float centre : {0.0f, 0.5f}) {
        const Camera cam{{1, 0, 0, 0, 1, 0, 0, 0, 1},
                         {1, 0, centre, 0, 1, centre / 2, 0, 0, 1},
                         {1, 0, 0, 0, 1, 0, 0, 0, 1},
                         {0, 0, -1}};
        std::vector<float> want(size_t{w} * h, kInvalid);
        want[centre == 0 ? 0 : w + 1] = 0x1p-20f;
        EXPECT_EQ(registrationRef(src, w, h, cam), want) << centre;
        forEachBinding([&](Binding b) {
            Plane dst(size_t{w} * 4, h, kFloatPadded, 3);
            ASSERT_EQ(registerImage(src, w, h, cam, dst), NORLAK_SUCCESS);
            EXPECT_EQ(payloadFloats(dst, w, h), want) << centre << " " << nameOf(b);
        });
    }
}

// Near points a hair from a whole column: at depths of 0.09074 to 0.0908 m
// under the calibration above (the float chain's error there about 1e-3 of
// a pixel, its window for such depths 0.05), each pixel's depth is the
// float nearest the one that puts its column on a whole number (in
// double), so that the exact column is within about 1e-5 of it, on either
// side (below it, within the allowance, which raises it). C and NEON land
// every pixel where the exact chain and the allowance put it.
TEST(Registration, NearPointsAHairFromAWholeColumn)
{
    const Camera cam = issueFurther();
    const uint32_t w = 37, h = 19;
    double Q[9] = {}, g[3] = {}; // Kc Rd2c Kdinv and Kc Td2c
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j) {
            g[r] += double(cam.Kc[3 * r + j]) * cam.T[j];
            for (int c = 0; c < 3; ++c)
                for (int m = 0; m < 3; ++m)
                    Q[3 * r + c] += double(cam.Kc[3 * r + j]) * cam.R[3 * j + m] * cam.Kdinv[3 * m + c];
        }
    std::mt19937 random(5);
    std::uniform_real_distribution<double> depth(0.09075, 0.09079);
    const Plane src = floats(w, h, kFloatPadded, [&](uint32_t x, uint32_t y) {
        const double a0 = (Q[0] * x + Q[1] * y) + Q[2], a2 = (Q[6] * x + Q[7] * y) + Q[8];
        const double z0 = depth(random);
        const double k = std::round((z0 * a0 + g[0]) / (z0 * a2 + g[2]));
        return float((k * g[2] - g[0]) / (a0 - k * a2)); // (z a0 + g0) / (z a2 + g2) = k
    });
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) ASSERT_TRUE(frow(src, y)[x] > 0.09074f && frow(src, y)[x] < 0.0908f);
    expectExactRegistration("a hair from a whole column", cam, src, w, h);
}

// Aligned rigs, where the exact position of a coordinate does not depend on
// the depth and is affine in the pixel (no rotation, no offset along that
// image axis or along the optical axis): positions within float roundings
// of whole numbers (the colour intrinsics the float inverse of the depth
// camera's), drifting over the image (nearly equal intrinsics), offsets
// along one image axis (the other coordinate still from the float chain),
// the colour matrix scaled by 2 or negated (the same positions), a shift of
// half a pixel that sends columns 0 and 1 (and rows) to 0, the nearer depth
// winning, and leaves the last one empty, and columns 2^32 apart (only
// column 0 lands; the others must not wrap into the image); the colour
// matrix scaled by 3 (no longer a power of two) for contrast. Depths from denormal to near
// the float limit, where the float chain overflows or underflows but the
// exact position stays. C and NEON land every pixel where the exact chain
// and the allowance put it.
TEST(Registration, AlignedRigsLandWhereTheExactPositionPuts)
{
    struct Case {
        const char* name;
        Camera cam;
        float zLow, zHigh;
    };
    auto offset = [](Camera c, float tx, float ty) {
        c.T[0] = tx;
        c.T[1] = ty;
        return c;
    };
    auto scaled = [](Camera c, float k) {
        for (float& e : c.Kc) e *= k;
        return c;
    };
    const Camera equal = intrinsics(40.3f, 18.2f, 9.4f, 40.3f, 18.2f, 9.4f);
    const std::vector<Case> cases = {
        {"equal intrinsics", equal, 0.2f, 9.0f},
        {"equal intrinsics, offset along x", offset(equal, 0.025f, 0), 0.2f, 9.0f},
        {"equal intrinsics, offset along y", offset(equal, 0, -0.03f), 0.2f, 9.0f},
        {"nearly equal intrinsics", intrinsics(40.3f, 18.2f, 9.4f, 40.38f, 18.9f, 9.1f), 0.2f, 9.0f},
        {"colour matrix doubled", scaled(equal, 2), 0.2f, 9.0f},
        {"colour matrix negated", scaled(equal, -1), 0.2f, 9.0f},
        {"half a pixel up and left", intrinsics(1, 0, 0, 1, -0.5f, -0.5f), 0.2f, 9.0f},
        {"colour matrix times 3", scaled(equal, 3), 0.2f, 9.0f},
        {"columns 2^32 apart",
         {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0x1p32f, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}},
         0.2f,
         9.0f},
        {"denormal to huge depths", equal, 1e-44f, 3e38f},
        {"denormal to huge depths, doubled", scaled(equal, 2), 1e-44f, 3e38f},
    };
    const uint32_t w = 37, h = 19;
    for (const Case& c : cases)
        expectExactRegistration(c.name, c.cam, registrationDepths(c.name, w, h, c.zLow, c.zHigh), w, h);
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
