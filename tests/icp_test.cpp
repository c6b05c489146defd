// Point-to-plane ICP residuals against a millimetre depth image: a
// hand-computed point, the points that are outside or beyond the threshold,
// and both members against a double-precision reference of the formulas.
#include "common/norlakRemoteApi.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace nrktest;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGuard = -7.25f;

// A depth image of width x height millimetre values, rows padded by one
// pixel (an odd stride in bytes is rounded down to whole pixels).
struct Depth {
    uint32_t width, height;
    std::vector<uint16_t> px;
    Depth(uint32_t w, uint32_t h, uint16_t fill) : width(w), height(h), px(size_t{w + 1} * h, fill) {}
    uint32_t stride() const { return (width + 1) * 2 + 1; }
    uint16_t& at(uint32_t x, uint32_t y) { return px[size_t{y} * (width + 1) + x]; }
};

struct Out {
    std::vector<float> sq, err, jac;
    explicit Out(size_t n) : sq(n, kGuard), err(n, kGuard), jac(6 * n, kGuard) {}
};

nrkStatus residuals(Depth& d, const std::vector<float>& pn, const float* pose, const float* cam, float threshold,
                    Out& out)
{
    return nrkICPJacobianErrorSE3f32(d.px.data(), d.width, d.height, d.stride(), pn.data(),
                                     static_cast<uint32_t>(pn.size() / 6), pose, cam, threshold, out.sq.data(),
                                     out.err.data(), out.jac.data());
}

const float kCam[6] = {100.0f, 100.0f, 4.0f, 3.0f, 0.01f, 0.01f};
const float kShift[12] = {1, 0, 0, 0.01f, 0, 1, 0, 0.02f, 0, 0, 1, -0.2f};

// P = (0.11, -0.03, 1.0): u = 4 + 11 + 0.5 -> 15, v = 3 - 3 + 0.5 -> 0, depth
// 1100 mm: L = (0.121, -0.033, 1.1), A = (0.011, -0.003, 0.1), |A|^2 =
// 0.01013; N = (0, 0, -1): Jacobian (N, P x N) = (0, 0, -1, 0.03, 0.11, 0),
// error A.N = -0.1.
TEST(IcpResiduals, MatchesAHandComputedPoint)
{
    forEachBinding([](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Depth d(20, 8, 0);
        d.at(15, 0) = 1100;
        // Five copies: four go through the vector lanes, one through the tail.
        std::vector<float> pn;
        for (int i = 0; i < 5; ++i) pn.insert(pn.end(), {0.1f, -0.05f, 1.2f, 0.0f, 0.0f, -1.0f});
        Out out(5);
        ASSERT_EQ(residuals(d, pn, kShift, kCam, 0.05f, out), NORLAK_SUCCESS);
        const float jac[6] = {0, 0, -1, 0.03f, 0.11f, 0};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(out.sq[i], 0.01013f, 1e-6f) << i;
            EXPECT_NEAR(out.err[i], -0.1f, 1e-6f) << i;
            for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(out.jac[6 * i + k], jac[k], 1e-6f) << i << "," << k;
        }
    });
}

// Outside: sqDists = threshold + 1, error and Jacobian untouched. Beyond the
// threshold: zero error and Jacobian. Each case is the only point of its
// kind in a call of seven, so that it meets both the lanes and the tail.
struct Placement {
    const char* name;
    float p[3];
    bool inside;
};

TEST(IcpResiduals, MarksPointsOutsideAndZeroesPointsBeyondTheThreshold)
{
    const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Image 8 x 6, depth 1 m except a hole at (2, 2); cx = 4, cy = 3, f = 100.
    const Placement cases[] = {
        // u = 4 + 100 x + 0.5: x = 0.035 gives 8.0, the first column outside.
        {"right of the image", {0.035f, 0.0f, 1.0f}, false},
        {"below the image", {0.0f, 0.03f, 1.0f}, false},
        // (c + x f) + 0.5 = -0.3 would truncate to column 0.
        {"left of the image by less than a pixel", {-0.048f, 0.0f, 1.0f}, false},
        {"above the image by less than a pixel", {0.0f, -0.038f, 1.0f}, false},
        {"far left", {-1e6f, 0.0f, 1.0f}, false},
        {"behind the camera", {0.0f, 0.0f, -1.0f}, false},
        {"on the camera plane", {0.0f, 0.0f, 0.0f}, false},
        {"NaN point", {kNaN, 0.0f, 1.0f}, false},
        {"NaN depth coordinate", {0.0f, 0.0f, kNaN}, false},
        {"depth 0 at the pixel", {-0.02f, -0.01f, 1.0f}, false},
        // u = -0.5 + 0.5 = 0: column 0 by right.
        {"first column", {-0.045f, 0.0f, 1.0f}, true},
        {"last column and row", {0.0349f, 0.0249f, 1.0f}, true},
    };
    forEachBinding([&](Binding b) {
        for (const Placement& c : cases) {
            for (float threshold : {0.5f, 1e-9f}) {
                SCOPED_TRACE(std::string(nameOf(b)) + ": " + c.name + (threshold < 1e-3f ? " (beyond)" : ""));
                Depth d(8, 6, 1000);
                d.at(2, 2) = 0;
                std::vector<float> pn;
                for (int i = 0; i < 7; ++i) {
                    // Others: on the optical axis, 5 cm in front of the surface.
                    const float* p = i == 2 || i == 5 ? c.p : nullptr;
                    pn.insert(pn.end(), {p ? p[0] : 0.0f, p ? p[1] : 0.0f, p ? p[2] : 0.95f, 0.0f, 0.6f, 0.8f});
                }
                Out out(7);
                ASSERT_EQ(residuals(d, pn, identity, kCam, threshold, out), NORLAK_SUCCESS);
                for (size_t i = 0; i < 7; ++i) {
                    const bool ours = i == 2 || i == 5;
                    if (ours && !c.inside) {
                        EXPECT_EQ(out.sq[i], threshold + 1.0f) << i;
                        EXPECT_EQ(out.err[i], kGuard) << i;
                        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(out.jac[6 * i + k], kGuard) << i;
                        continue;
                    }
                    EXPECT_LT(out.sq[i], 0.01f) << i;
                    if (threshold < 1e-3f) {
                        EXPECT_EQ(out.err[i], 0.0f) << i;
                        for (size_t k = 0; k < 6; ++k) EXPECT_EQ(out.jac[6 * i + k], 0.0f) << i;
                    } else {
                        // N = (0, 0.6, 0.8): the Jacobian starts with N.
                        EXPECT_EQ(out.jac[6 * i + 1], 0.6f) << i;
                        EXPECT_EQ(out.jac[6 * i + 2], 0.8f) << i;
                    }
                }
            }
        }
    });
}

// The formulas in double precision, truncating where they truncate; points
// whose pixel coordinate lies within 1e-3 of a whole number are not judged
// (single precision may land on the other side).
struct Reference {
    bool decided, inside, near;
    double sq, err, jac[6];
};

Reference reference(const Depth& d, const float* pn, const float* pose, const float* cam, float threshold)
{
    Reference r{};
    double P[3], N[3];
    for (int k = 0; k < 3; ++k) {
        P[k] = double{pose[4 * k + 3]};
        N[k] = 0;
        for (int c = 0; c < 3; ++c) {
            P[k] += double{pose[4 * k + c]} * pn[c];
            N[k] += double{pose[4 * k + c]} * pn[3 + c];
        }
    }
    r.decided = true;
    if (!(P[2] > 0)) return r;
    const double uf = cam[2] + P[0] / P[2] * cam[0] + 0.5, vf = cam[3] + P[1] / P[2] * cam[1] + 0.5;
    for (double f : {uf, vf})
        if (std::fabs(f - std::round(f)) < 1e-3) r.decided = false;
    if (!(uf >= 0 && vf >= 0 && uf < d.width && vf < d.height)) return r;
    const uint32_t u = static_cast<uint32_t>(uf), v = static_cast<uint32_t>(vf);
    const double depth = d.px[size_t{v} * (d.width + 1) + u] * 0.001;
    if (depth <= 0) return r;
    r.inside = true;
    const double A[3] = {(u - cam[2]) * double{cam[4]} * depth - P[0], (v - cam[3]) * double{cam[5]} * depth - P[1],
                         depth - P[2]};
    r.sq = A[0] * A[0] + A[1] * A[1] + A[2] * A[2];
    if (std::fabs(r.sq - threshold) < 1e-4 * threshold) r.decided = false;
    r.near = r.sq < threshold;
    r.err = A[0] * N[0] + A[1] * N[1] + A[2] * N[2];
    const double J[6] = {N[0], N[1], N[2], P[1] * N[2] - P[2] * N[1], P[2] * N[0] - P[0] * N[2],
                         P[0] * N[1] - P[1] * N[0]};
    std::copy(J, J + 6, r.jac);
    return r;
}

TEST(IcpResiduals, BothMembersFollowADoubleReferenceAndAgreeBitForBit)
{
    // A slanted surface with holes; a rotated, shifted pose; 103 points
    // scattered in front of, beside and behind the camera, with a few NaN.
    Depth d(64, 48, 0);
    for (uint32_t y = 0; y < 48; ++y)
        for (uint32_t x = 0; x < 64; ++x) d.at(x, y) = (x * 5 + y) % 13 == 0 ? 0 : static_cast<uint16_t>(900 + 4 * x + 2 * y);
    const double a = 0.1, c = std::cos(a), s = std::sin(a);
    const float pose[12] = {static_cast<float>(c),  0, static_cast<float>(s), 0.03f, 0, 1, 0, -0.02f,
                            static_cast<float>(-s), 0, static_cast<float>(c), 0.05f};
    const float cam[6] = {58.0f, 57.0f, 31.7f, 23.2f, 1.0f / 58.0f, 1.0f / 57.0f};
    const float threshold = 0.004f;
    std::vector<float> pn;
    uint32_t seed = 99;
    auto rnd = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 103; ++i) {
        const float z = i % 17 == 0 ? rnd(-0.5f, 0.05f) : rnd(0.8f, 1.4f);
        const float x = rnd(-0.75f, 0.75f) * z, y = rnd(-0.55f, 0.55f) * z;
        const float nx = rnd(-0.5f, 0.5f), ny = rnd(-0.5f, 0.5f);
        pn.insert(pn.end(), {i % 29 == 3 ? kNaN : x, y, z, nx, ny, -1.0f});
    }
    std::vector<Out> outs;
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        outs.emplace_back(103);
        Out& out = outs.back();
        ASSERT_EQ(residuals(d, pn, pose, cam, threshold, out), NORLAK_SUCCESS);
        size_t near = 0, far = 0, outside = 0;
        for (size_t i = 0; i < 103; ++i) {
            const Reference r = reference(d, &pn[6 * i], pose, cam, threshold);
            if (!r.decided) continue;
            SCOPED_TRACE(i);
            if (!r.inside) {
                ++outside;
                EXPECT_EQ(out.sq[i], threshold + 1.0f);
                EXPECT_EQ(out.err[i], kGuard);
                continue;
            }
            EXPECT_NEAR(out.sq[i], r.sq, 1e-5 * (1 + r.sq));
            if (r.near) {
                ++near;
                EXPECT_NEAR(out.err[i], r.err, 1e-5);
                for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(out.jac[6 * i + k], r.jac[k], 1e-5);
            } else {
                ++far;
                EXPECT_EQ(out.err[i], 0.0f);
            }
        }
        // The fixture reaches every outcome.
        EXPECT_GT(near, 5u);
        EXPECT_GT(far, 5u);
        EXPECT_GT(outside, 5u);
    });
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(std::memcmp(outs[0].sq.data(), outs[1].sq.data(), 103 * 4), 0);
    EXPECT_EQ(std::memcmp(outs[0].err.data(), outs[1].err.data(), 103 * 4), 0);
    EXPECT_EQ(std::memcmp(outs[0].jac.data(), outs[1].jac.data(), 6 * 103 * 4), 0);
}

} // namespace
