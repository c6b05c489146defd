// Camera model, pose refinement and three-point pose.
// - Camera: the stated values (zero distortion exact, the centre, z == 0
//   and z < 0), a hand fixture, C against NEON bit for bit on awkward
//   counts and strides with guard floats, strides rounded down to whole
//   floats, OpenCV's projectPoints and two-step undistortPoints as peers.
// - Pose: exact data (error 0, every pair an inlier, a zero increment),
//   the strict inlier bound, index * stride beyond 16 bits, points in the
//   camera plane, the refusals and scratch paths, the refinement loop
//   against the same loop built from the public steps, C against NEON bit
//   for bit, OpenCV's solvePnPRefineVVS as a peer.
// - Three-point pose: the true pose among the solutions, degenerate inputs,
//   C against NEON bit for bit (four-solution cases included), OpenCV's
//   solveP3P as a peer.
#include "common/norlakRemoteApi.h"
#include "support/bothBindings.h"
#include "support/planes.h"
#include "support/scratchFault.h"

#include <gtest/gtest.h>

#if NORLAK_HAVE_OPENCV
#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace nrktest;

namespace {

using Floats = std::vector<float>;
// Prefill for outputs and unused inputs: a result computed from a slot nobody filled becomes NaN
// and fails the numeric checks.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kGuard = -12345.5f;

const float kCal[8] = {520.0f, 480.0f, 321.5f, 239.25f, -0.21f, 0.043f, 0.0012f, -0.0007f};

// Float comparison treats +0 and -0 as equal and NaN as unequal to itself. Comparing the bits
// avoids both, so untouched NaN prefills match between two runs.
std::vector<uint32_t> bitsOfAll(const Floats& v)
{
    std::vector<uint32_t> b(v.size());
    std::memcpy(b.data(), v.data(), v.size() * 4);
    return b;
}

// Rotation from a rotation vector (Rodrigues) in double.
void rotation(const double w[3], double R[9])
{
    // The vector's length is the angle and its direction the axis. A zero vector divides 0 by 0
    // and yields NaN, so callers must pass a real rotation; kW, for example, has an angle of about
    // 0.229 radians.
    const double th = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    const double k[3] = {w[0] / th, w[1] / th, w[2] / th};
    const double c = std::cos(th), s = std::sin(th), v = 1 - c;
    const double r[9] = {c + k[0] * k[0] * v,        k[0] * k[1] * v - k[2] * s, k[0] * k[2] * v + k[1] * s,
                         k[1] * k[0] * v + k[2] * s, c + k[1] * k[1] * v,        k[1] * k[2] * v - k[0] * s,
                         k[2] * k[0] * v - k[1] * s, k[2] * k[1] * v + k[0] * s, c + k[2] * k[2] * v};
    std::copy(r, r + 9, R);
}

// Gives the row-major 3x4 layout the pose functions take: three rotation entries and then one
// translation entry per row. The work is done in double and rounded to float once, at the end.
Floats poseOf(const double w[3], const double t[3])
{
    double R[9];
    rotation(w, R);
    return {float(R[0]), float(R[1]), float(R[2]), float(t[0]), float(R[3]), float(R[4]),
            float(R[5]), float(t[1]), float(R[6]), float(R[7]), float(R[8]), float(t[2])};
}

// ---- Camera model -----------------------------------------------------------------

// The distortion in double, from the model's definition.
void distortRef(const float* c, double x, double y, double* u, double* v)
{
    // For (0.4, -0.3) with kCal: r2 is 0.25, the radial factor 1 - 0.0525 + 0.0026875 = 0.9501875,
    // and xd is 0.379388 after the tangential terms. That gives u = 0.379388 * 520 + 321.5, about
    // 518.782.
    const double r2 = x * x + y * y;
    const double radial = 1 + c[4] * r2 + c[5] * r2 * r2;
    const double xd = x * radial + 2 * c[6] * x * y + c[7] * (r2 + 2 * x * x);
    const double yd = y * radial + c[6] * (r2 + 2 * y * y) + 2 * c[7] * x * y;
    *u = xd * c[0] + c[2];
    *v = yd * c[1] + c[3];
}

TEST(CameraModel, StatedValuesUnderBothKinds)
{
    // With the last four entries 0 the radial factor is exactly 1 and the tangential terms vanish,
    // which leaves one multiply and one add per coordinate.
    const float plain[8] = {500.0f, 400.0f, 320.0f, 240.0f, 0, 0, 0, 0};
    const float inverse[8] = {1.0f / 500.0f, 1.0f / 400.0f, 320.0f, 240.0f, 0, 0, 0, 0};
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        float dev[2];
        const float xy[2] = {0.3125f, -0.7f};
        nrkGeomDistortPoint2x1f32(plain, xy, dev);
        // 0.3125 * 500 + 320 is 476.25 without rounding. The comparison is by bits, so a slightly
        // different evaluation order would not pass for v either.
        EXPECT_EQ(bits(dev[0]), bits(0.3125f * 500.0f + 320.0f));
        EXPECT_EQ(bits(dev[1]), bits(-0.7f * 400.0f + 240.0f));
        // At the origin each distortion term is 0, so the principal point must come back exactly
        // even with non-zero coefficients.
        const float centre[2] = {0.0f, 0.0f};
        nrkGeomDistortPoint2x1f32(kCal, centre, dev);
        EXPECT_EQ(dev[0], kCal[2]);
        EXPECT_EQ(dev[1], kCal[3]);
        float cam[2];
        const float uv[2] = {17.25f, 401.5f};
        nrkGeomUndistortPoint2x1f32(inverse, uv, cam);
        // The centre is subtracted first and the difference multiplied by the stored reciprocal.
        // Dividing by 500 instead could differ in the last bit.
        EXPECT_EQ(bits(cam[0]), bits((17.25f - 320.0f) * (1.0f / 500.0f)));
        EXPECT_EQ(bits(cam[1]), bits((401.5f - 240.0f) * (1.0f / 400.0f)));

        // A hand fixture within float rounding of the double model.
        const float p[2] = {0.4f, -0.3f};
        double eu, ev;
        distortRef(kCal, p[0], p[1], &eu, &ev);
        nrkGeomDistortPoint2x1f32(kCal, p, dev);
        // Near 519 neighbouring floats are about 0.00006 apart, so 1e-4 leaves room for little
        // more than one rounding step.
        EXPECT_NEAR(dev[0], eu, 1e-4);
        EXPECT_NEAR(dev[1], ev, 1e-4);

        // Projection: in front, behind (written, 0), in the camera plane
        // (0, nothing written).
        const float pose[12] = {1, 0, 0, 0.5f, 0, 1, 0, -0.25f, 0, 0, 1, 2.0f};
        // The pose adds (0.5, -0.25, 2). The front point becomes (1, 0, 4) and projects to (0.25,
        // 0); the one behind becomes (1, 0, -4) and projects to (-0.25, 0); the third has depth 0.
        const float front[3] = {0.5f, 0.25f, 2.0f}, behind[3] = {0.5f, 0.25f, -6.0f}, plane[3] = {1, 1, -2.0f};
        float c2[2] = {kGuard, kGuard}, d2[2] = {kGuard, kGuard};
        EXPECT_EQ(nrkGeomProjectPoint3x1f32(pose, kCal, front, c2, d2), 1);
        EXPECT_EQ(c2[0], 0.25f);
        EXPECT_EQ(c2[1], 0.0f);
        float du[2];
        // Projection must apply the same distortion as the separate function: feeding it the
        // returned camera coordinates has to reproduce the device coordinates bit for bit.
        nrkGeomDistortPoint2x1f32(kCal, c2, du);
        EXPECT_EQ(bits(d2[0]), bits(du[0]));
        EXPECT_EQ(bits(d2[1]), bits(du[1]));
        EXPECT_EQ(nrkGeomProjectPoint3x1f32(pose, kCal, behind, c2, d2), 0);
        EXPECT_EQ(c2[0], -0.25f);
        EXPECT_EQ(c2[1], 0.0f);
        // The two calls before this one wrote real values, so the guards are put back before
        // checking that nothing is written.
        c2[0] = c2[1] = d2[0] = d2[1] = kGuard;
        EXPECT_EQ(nrkGeomProjectPoint3x1f32(pose, kCal, plane, c2, d2), 0);
        EXPECT_EQ(c2[0], kGuard);
        EXPECT_EQ(d2[1], kGuard);
    });
}

// Strided point arrays with guard floats around and between the points.
struct Points {
    // The last point takes dims floats rather than a full stride, followed by three guards. Three
    // 2-D points at stride 12 need 2 * 3 + 2 + 3 = 11 floats and start at 0, 3 and 6. With count 0
    // the buffer is guards alone, so its data pointer stays valid.
    Floats data;
    uint32_t strideBytes;
    Points(uint32_t count, uint32_t strideBytes, uint32_t dims, uint32_t seed, bool source)
        : data(size_t(count ? count - 1 : 0) * (strideBytes / 4) + dims + 3, kGuard), strideBytes(strideBytes)
    {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<float> d(-0.8f, 0.8f);
        // A destination keeps its guards throughout; whatever differs from kGuard afterwards was
        // written by the call under test.
        if (!source) return;
        for (uint32_t k = 0; k < count; ++k)
            for (uint32_t j = 0; j < dims; ++j) data[size_t(k) * (strideBytes / 4) + j] = d(gen);
    }
    // Uses the same rounded-down step as the constructor, so stride 13 places the points three
    // floats apart. The index is not checked.
    float* at(uint32_t k) { return data.data() + size_t(k) * (strideBytes / 4); }
};

TEST(CameraModel, NPointMembersSameUnderBothKindsOnAwkwardCountsAndStrides)
{
    const float inverse[8] = {1.0f / kCal[0], 1.0f / kCal[1], kCal[2], kCal[3], kCal[4], kCal[5], kCal[6], kCal[7]};
    const float pose[12] = {0.96f, -0.28f, 0.0f, 0.1f, 0.28f, 0.96f, 0.0f, -0.2f, 0.0f, 0.0f, 1.0f, 2.5f};
    // For four lanes these counts cover no points, a tail alone, full groups alone, and full
    // groups followed by one or three points.
    for (uint32_t count : {0u, 1u, 3u, 4u, 5u, 8u, 11u, 17u}) {
        for (uint32_t stride : {8u, 12u, 13u, 20u}) {
            SCOPED_TRACE("count " + std::to_string(count) + " stride " + std::to_string(stride));
            Points src2(count, stride, 2, count + stride, true);
            // The lambda builds a fresh destination on each run, so nothing written under one
            // binding can hide an omission under the other. Returning the whole buffer brings the
            // guards into the comparison.
            const auto distort = underBoth([&] {
                Points dst(count, stride, 2, 0, false);
                nrkGeomDistortPoint2xNf32(kCal, src2.data.data(), stride, count, dst.data.data(), stride);
                return bitsOfAll(dst.data);
            });
            EXPECT_EQ(distort.first, distort.second);
            // The output is packed whatever the input stride is, which shows that source and
            // destination strides are applied independently.
            const auto undistort = underBoth([&] {
                Points dst(count, 8, 2, 0, false);
                nrkGeomUndistortPoint2xNf32(inverse, src2.data.data(), stride, count, dst.data.data(), 8);
                return bitsOfAll(dst.data);
            });
            EXPECT_EQ(undistort.first, undistort.second);

            const uint32_t stride3 = stride + 4;
            Points src3(count, stride3, 3, count * 7 + stride, true);
            // Points in the camera plane and behind the camera among them.
            if (count > 2) src3.at(2)[2] = -pose[11];
            if (count > 4) src3.at(count - 1)[2] = -4.0f;
            const auto project = underBoth([&] {
                Points cam(count, stride, 2, 0, false), dev(count, stride, 2, 0, false);
                std::vector<uint32_t> front(count + 1, 7);
                nrkGeomProjectPoint3xNf32(pose, kCal, src3.data.data(), stride3, count, cam.data.data(),
                                          dev.data.data(), stride, front.data());
                // Both coordinate buffers and the flags go into one vector, so a single comparison
                // covers the values, the guards and the spare flag at the end.
                auto all = bitsOfAll(cam.data);
                const auto d = bitsOfAll(dev.data);
                all.insert(all.end(), d.begin(), d.end());
                all.insert(all.end(), front.begin(), front.end());
                return all;
            });
            EXPECT_EQ(project.first, project.second);

            // Against the one-point functions, and guards intact.
            Points dst(count, stride, 2, 0, false);
            nrkGeomDistortPoint2xNf32(kCal, src2.data.data(), stride, count, dst.data.data(), stride);
            for (uint32_t k = 0; k < count; ++k) {
                float one[2];
                nrkGeomDistortPoint2x1f32(kCal, src2.at(k), one);
                EXPECT_EQ(bits(dst.at(k)[0]), bits(one[0]));
                EXPECT_EQ(bits(dst.at(k)[1]), bits(one[1]));
                // For the last point this loop reads into the three trailing guards of Points.
                // Stride 20 uses exactly three of them; a larger stride would need more slack
                // there.
                for (uint32_t j = 2; j < stride / 4; ++j) EXPECT_EQ(dst.at(k)[j], kGuard);
            }
            // Starts just behind the last point's two floats, for example at 8 of 11 for three
            // points at stride 12. With count 0 it starts at 0 and checks the whole buffer.
            for (size_t j = size_t(count ? count - 1 : 0) * (stride / 4) + (count ? 2 : 0); j < dst.data.size(); ++j)
                EXPECT_EQ(dst.data[j], kGuard);
        }
    }
}

TEST(CameraModel, ProjectionNPointsFollowsTheOnePointRules)
{
    const float pose[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Depths 2, 0, -1, 1 and 0 under an identity pose: the first four put front, plane, behind and
    // front side by side, and the fifth is left over with depth 0.
    const float xyz[5 * 3] = {0.5f, 0.5f, 2.0f, 1, 1, 0.0f, 0.5f, -0.5f, -1.0f, 0.1f, 0.2f, 1.0f, 1, 2, 0.0f};
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Floats cam(10, kGuard), dev(10, kGuard);
        uint32_t front[5];
        nrkGeomProjectPoint3xNf32(pose, kCal, xyz, 12, 5, cam.data(), dev.data(), 8, front);
        const uint32_t expected[5] = {1, 0, 0, 1, 0};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(front[k], expected[k]) << k;
        // Indices are two floats per point. cam[2], dev[3], cam[8] and dev[9] belong to the points
        // with depth 0 and stay guards, while cam[4] and cam[5] show that a point behind the
        // camera is still written: 0.5 / -1 and -0.5 / -1.
        EXPECT_EQ(cam[0], 0.25f);
        EXPECT_EQ(cam[2], kGuard);
        EXPECT_EQ(dev[3], kGuard);
        EXPECT_EQ(cam[4], -0.5f);
        EXPECT_EQ(cam[5], 0.5f);
        EXPECT_EQ(cam[8], kGuard);
        EXPECT_EQ(dev[9], kGuard);
    });
}

// A stride that is not a multiple of 4 steps by whole floats: 10 bytes act
// as 8, so the points are packed.
TEST(CameraModel, StridesRoundDownToWholeFloats)
{
    Points src(9, 8, 2, 5, true);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Floats a(18), c(18);
        // The destination stride 11 rounds down to 8 as well, so both outputs fill the same 18
        // floats and can be compared whole.
        nrkGeomDistortPoint2xNf32(kCal, src.data.data(), 10, 9, a.data(), 11);
        nrkGeomDistortPoint2xNf32(kCal, src.data.data(), 8, 9, c.data(), 8);
        EXPECT_EQ(bitsOfAll(a), bitsOfAll(c));
    });
}

#if NORLAK_HAVE_OPENCV
TEST(CameraModel, AgreesWithOpenCV)
{
    const cv::Matx33d K(kCal[0], 0, kCal[2], 0, kCal[1], kCal[3], 0, 0, 1);
    // OpenCV orders its first four coefficients as two radial and then two tangential, which
    // matches entries 4 to 7 of the calibration.
    const std::vector<double> dist = {kCal[4], kCal[5], kCal[6], kCal[7]};
    const float inverse[8] = {1.0f / kCal[0], 1.0f / kCal[1], kCal[2], kCal[3], kCal[4], kCal[5], kCal[6], kCal[7]};
    const float pose[12] = {1, 0, 0, 0.05f, 0, 1, 0, -0.1f, 0, 0, 1, 3.0f};
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    std::vector<cv::Point3f> obj;
    Floats xyz;
    for (int k = 0; k < 37; ++k) {
        // z lies within 1.5 of zero and the pose adds 3, so depths run from 1.5 to 4.5 and each
        // flag must be 1.
        const cv::Point3f p(d(gen), d(gen), 1.5f * d(gen));
        obj.push_back(p);
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
    }
    std::vector<cv::Point2f> peer;
    cv::projectPoints(obj, cv::Vec3d(0, 0, 0), cv::Vec3d(pose[3], pose[7], pose[11]), K, dist, peer);
    std::vector<cv::Point2f> undistorted;
    // Undistortion is iterative. Exactly two steps with no epsilon test are requested, since a
    // peer that ran on to convergence would return a different approximation.
    cv::undistortPoints(peer, undistorted, K, dist, cv::noArray(), cv::noArray(),
                        cv::TermCriteria(cv::TermCriteria::COUNT, 2, 0));
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Floats cam(2 * obj.size()), dev(2 * obj.size()), back(2 * obj.size());
        std::vector<uint32_t> front(obj.size());
        nrkGeomProjectPoint3xNf32(pose, kCal, xyz.data(), 12, uint32_t(obj.size()), cam.data(), dev.data(), 8,
                                  front.data());
        Floats devIn(2 * obj.size());
        for (size_t k = 0; k < obj.size(); ++k) {
            // Undistortion gets OpenCV's projections as input, so a deviation in the projection
            // under test cannot leak into the second comparison.
            devIn[2 * k] = peer[k].x;
            devIn[2 * k + 1] = peer[k].y;
        }
        nrkGeomUndistortPoint2xNf32(inverse, devIn.data(), 8, uint32_t(obj.size()), back.data(), 8);
        for (size_t k = 0; k < obj.size(); ++k) {
            EXPECT_EQ(front[k], 1u);
            // The tolerance has a relative and an absolute part: at 500 pixels it is 0.0005 +
            // 0.0001 = 0.0006.
            EXPECT_NEAR(dev[2 * k], peer[k].x, 1e-6 * std::fabs(peer[k].x) + 1e-4) << k;
            EXPECT_NEAR(dev[2 * k + 1], peer[k].y, 1e-6 * std::fabs(peer[k].y) + 1e-4) << k;
            EXPECT_NEAR(back[2 * k], undistorted[k].x, 1e-6 * std::fabs(undistorted[k].x) + 1e-6) << k;
            EXPECT_NEAR(back[2 * k + 1], undistorted[k].y, 1e-6 * std::fabs(undistorted[k].y) + 1e-6) << k;
        }
    });
}
#endif

// ---- Pose refinement ----------------------------------------------------------------

// Correspondences of a scene seen through a pose: from points (x, y, z) at
// the listed indices, to points their exact normalised projections
// (computed in double), with optional noise.
struct Scene {
    // corrs points into these vectors, so the scene must outlive its use, and a copied Scene would
    // still refer to the buffers of the first one.
    Floats from, to;
    std::vector<uint16_t> indices;
    nrkCorrespondences corrs{};
    Scene(const Floats& pose, uint32_t n, uint32_t seed, uint32_t fromStride = 3, uint32_t toStride = 2,
          float noise = 0.0f, uint32_t firstIndex = 0)
    {
        std::mt19937 gen(seed);
        std::uniform_real_distribution<double> d(-1.0, 1.0);
        // A normal distribution needs a positive sigma, so 1.0 stands in when noise is 0. In that
        // case nd is not drawn from at all.
        std::normal_distribution<double> nd(0.0, noise > 0 ? noise : 1.0);
        const size_t slots = firstIndex + size_t(n) * 2;
        // Twice as many slots as pairs, prefilled with NaN: reading a slot that is not listed
        // poisons the error instead of passing unnoticed.
        from.assign(slots * fromStride + 3, kNaN);
        to.assign(slots * toStride + 2, kNaN);
        for (uint32_t k = 0; k < n; ++k) {
            // Uneven gaps: with firstIndex 0 the indices are 0, 3, 4, 7 and so on. firstIndex + 2
            // * n must not exceed 65536, or the 16-bit index wraps.
            const uint16_t idx = uint16_t(firstIndex + 2 * k + (k % 2));
            indices.push_back(idx);
            const double P[3] = {d(gen), d(gen), 2.0 + d(gen)};
            double c[3];
            for (int r = 0; r < 3; ++r)
                c[r] = double(pose[4 * r]) * P[0] + double(pose[4 * r + 1]) * P[1] + double(pose[4 * r + 2]) * P[2] +
                       pose[4 * r + 3];
            for (int j = 0; j < 3; ++j) from[size_t(idx) * fromStride + j] = float(P[j]);
            to[size_t(idx) * toStride] = float(c[0] / c[2] + (noise > 0 ? nd(gen) : 0.0));
            to[size_t(idx) * toStride + 1] = float(c[1] / c[2] + (noise > 0 ? nd(gen) : 0.0));
        }
        // Set last, because push_back may move the index buffer while it grows. Strides are in
        // floats here, unlike the byte strides of the camera functions.
        corrs = {from.data(), to.data(), fromStride, toStride, uint32_t(slots), indices.data(), n};
    }
};

struct Arrays {
    // projected and err are planar: n x values and then n y values, so pair k owns entries k and n
    // + k. invz and var hold one value per pair.
    Floats projected, err, invz, var;
    explicit Arrays(uint32_t n) : projected(2 * n, kNaN), err(2 * n, kNaN), invz(n, kNaN), var(n, kNaN) {}
    std::vector<uint32_t> all() const
    {
        std::vector<uint32_t> b;
        for (const Floats* f : {&projected, &err, &invz, &var}) {
            const auto x = bitsOfAll(*f);
            b.insert(b.end(), x.begin(), x.end());
        }
        return b;
    }
};

// The pose most tests below use as truth. Source points have z from 1 to 3, so with this small
// rotation and the 0.3 shift they stay in front of the camera.
const double kW[3] = {0.1, -0.2, 0.05}, kT[3] = {0.1, -0.05, 0.3};

TEST(PoseRefinement, ExactPoseGivesZeroErrorInliersAndAZeroIncrement)
{
    const Floats pose = poseOf(kW, kT);
    // Identity pose and points at depth 1: every projection is exact, also
    // through the four-lane reciprocal estimate.
    const Floats identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    Floats from, to;
    std::vector<uint16_t> idx;
    for (uint16_t k = 0; k < 11; ++k) {
        // Multiples of 1/16 and 1/8 are exact in float, so error 0 can be demanded. The squares
        // modulo 7 scatter the y values, which keeps the points off a common line.
        const float y = 0.0625f * float((k * k) % 7) - 0.25f;
        from.insert(from.end(), {0.125f * k - 0.5f, y, 1.0f});
        to.insert(to.end(), {0.125f * k - 0.5f, y});
        // The list runs backwards, which separates list order from storage order: output k must
        // describe point idx[k], as the check on projected below expects.
        idx.push_back(uint16_t(10 - k));
    }
    const nrkCorrespondences exact{from.data(), to.data(), 3, 2, 11, idx.data(), 11};
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Arrays a(11);
        EXPECT_EQ(nrkGeomPoseEvaluateErrorf32(&exact, identity.data(), a.projected.data(), a.err.data(),
                                              a.invz.data(), a.var.data()),
                  0.0f);
        for (int k = 0; k < 11; ++k) {
            EXPECT_EQ(a.invz[k], 1.0f);
            EXPECT_EQ(a.projected[k], from[3 * idx[k]]);
            EXPECT_EQ(a.var[k], 0.0f);
        }
        // The bound is tiny but positive, so squared errors of 0 lie below it. The inlier list
        // receives the point indices in list order, not positions in the list, hence the
        // comparison with idx.
        std::vector<uint16_t> inl(11, 0xFFFF);
        uint32_t numInliers = 99;
        EXPECT_EQ(nrkGeomPoseEvaluatef32(&exact, identity.data(), 1e-12f, inl.data(), &numInliers), 0);
        EXPECT_EQ(numInliers, 11u);
        EXPECT_EQ(inl, idx);
        // sigma^2 = 0: weight 1 for every exact pair, increment 0, [I | 0].
        Floats diff(12, kNaN);
        EXPECT_EQ(nrkGeomPoseUpdatef32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), 11,
                                       diff.data()),
                  0);
        EXPECT_EQ(diff, identity);
        // A step whose increment is the identity must return a general pose unchanged, not merely
        // close to it.
        Floats p = pose;
        EXPECT_EQ(nrkGeomPoseOptimizeGNf32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), 11, p.data()),
                  0);
        EXPECT_EQ(p, pose);

        // A general pose on its own exact data: an error at rounding level.
        Scene s(pose, 9, 3);
        Arrays g(9);
        EXPECT_LT(nrkGeomPoseEvaluateErrorf32(&s.corrs, pose.data(), g.projected.data(), g.err.data(), g.invz.data(),
                                              g.var.data()),
                  1e-6f);
    });
}

TEST(PoseRefinement, InlierBoundIsStrictAndNaNIsAnOutlier)
{
    const Floats identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Pair 1 is off by 0.5 in x: squared error 0.25 exactly; pair 4 is NaN.
    Floats from, to;
    std::vector<uint16_t> idx;
    for (uint16_t k = 0; k < 6; ++k) {
        from.insert(from.end(), {0.25f * k, -0.5f, 1.0f});
        to.insert(to.end(), {0.25f * k + (k == 1 ? 0.5f : 0.0f), k == 4 ? kNaN : -0.5f});
        idx.push_back(k);
    }
    const nrkCorrespondences c{from.data(), to.data(), 3, 2, 6, idx.data(), 6};
    struct Case {
        uint32_t n;
        float bound;
        int32_t result;
        std::vector<uint16_t> inliers;
    };
    // nextafter gives the smallest float above 0.25, so rows one and two differ in pair 1 alone:
    // excluded when its error equals the bound, included one step higher. In these rows the result
    // is 0 when each listed pair is an inlier and -1 otherwise; an empty list gives 0.
    const Case cases[] = {
        {6, 0.25f, -1, {0, 2, 3, 5}},
        {6, std::nextafter(0.25f, 1.0f), -1, {0, 1, 2, 3, 5}},
        {3, std::nextafter(0.25f, 1.0f), 0, {0, 1, 2}},
        {0, 1.0f, 0, {}},
    };
    forEachBinding([&](Binding b) {
        for (const Case& t : cases) {
            SCOPED_TRACE(std::string(nameOf(b)) + " n " + std::to_string(t.n));
            // A shallow copy: the point and index arrays are shared, and the shorter count simply
            // stops before the NaN pair.
            nrkCorrespondences cc = c;
            cc.numIndices = t.n;
            std::vector<uint16_t> inl(6, 0xFFFF);
            uint32_t num = 99;
            EXPECT_EQ(nrkGeomPoseEvaluatef32(&cc, identity.data(), t.bound, inl.data(), &num), t.result);
            // The count has to be right before the lists are compared, and so a mismatch ends the
            // test here.
            ASSERT_EQ(num, t.inliers.size());
            EXPECT_TRUE(std::equal(t.inliers.begin(), t.inliers.end(), inl.begin()));
        }
    });
}

// Pair offsets beyond 65535 floats read the listed points, not wrapped ones.
TEST(PoseRefinement, LargeIndexTimesStrideReadsTheListedPoints)
{
    const Floats pose = poseOf(kW, kT);
    // Index 30000 times stride 7 is offset 210000. Cut to 16 bits it would be 13392, a slot filled
    // with NaN, and the error would fail the bound below.
    Scene s(pose, 10, 4, 7, 5, 0.0f, 30000);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Arrays a(10);
        const float e = nrkGeomPoseEvaluateErrorf32(&s.corrs, pose.data(), a.projected.data(), a.err.data(),
                                                    a.invz.data(), a.var.data());
        EXPECT_LT(e, 1e-6f);
    });
}

TEST(PoseRefinement, MembersSameUnderBothKinds)
{
    const Floats truth = poseOf(kW, kT);
    const double w0[3] = {0.12, -0.17, 0.06}, t0[3] = {0.08, -0.02, 0.35};
    const Floats start = poseOf(w0, t0);
    // Six is the smallest count that the refinement is run with here. Eight is two full groups of
    // four, 13 leaves one pair over and 31 leaves three.
    for (uint32_t n : {6u, 8u, 13u, 31u}) {
        SCOPED_TRACE("n " + std::to_string(n));
        Scene s(truth, n, n, 3, 2, 0.002f);
        const auto evaluated = underBoth([&] {
            Arrays a(n);
            const float e = nrkGeomPoseEvaluateErrorf32(&s.corrs, start.data(), a.projected.data(), a.err.data(),
                                                        a.invz.data(), a.var.data());
            Floats diff(12, kNaN), stepped = start;
            const int32_t u = nrkGeomPoseUpdatef32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), n,
                                                   diff.data());
            const int32_t o = nrkGeomPoseOptimizeGNf32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(),
                                                       n, stepped.data());
            // Collected after the update and the step, so a change that either call made to its
            // input arrays would be part of the comparison too.
            auto all = a.all();
            for (const Floats* f : {&diff, &stepped}) {
                const auto x = bitsOfAll(*f);
                all.insert(all.end(), x.begin(), x.end());
            }
            all.insert(all.end(), {bits(e), uint32_t(u), uint32_t(o)});
            return all;
        });
        EXPECT_EQ(evaluated.first, evaluated.second);
        const auto refined = underBoth([&] {
            Floats out(12, kNaN);
            // Two iterations at least and ten at most. The parameter is not const, but start is
            // reused by the other binding, so the call has to leave it as it is.
            const float e = nrkGeomPoseRefineGNf32(&s.corrs, 2, 10, 0.0f, const_cast<float*>(start.data()), out.data());
            auto all = bitsOfAll(out);
            all.push_back(bits(e));
            return all;
        });
        EXPECT_EQ(refined.first, refined.second);
    }
}

// A correspondence without a finite squared error (a point in the camera
// plane: infinite projection, NaN error) adds +0 terms, exactly like one
// whose finite error lies beyond the scale: no 0 * infinity reaches the
// sums. One of them sits in a lane group, one among the remaining pairs.
TEST(PoseRefinement, NonFiniteErrorsAddNothing)
{
    const Floats truth = poseOf(kW, kT);
    const double w0[3] = {0.11, -0.19, 0.05}, t0[3] = {0.1, -0.04, 0.32};
    const Floats start = poseOf(w0, t0);
    const uint32_t n = 14;
    Scene s(truth, n, 9, 3, 2, 0.001f);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Arrays poisoned(n);
        nrkGeomPoseEvaluateErrorf32(&s.corrs, start.data(), poisoned.projected.data(), poisoned.err.data(),
                                    poisoned.invz.data(), poisoned.var.data());
        // Copied before the poisoning, so the two sets agree everywhere except in pairs 1 and 13.
        Arrays beyond = poisoned;
        const float inf = std::numeric_limits<float>::infinity();
        // With 14 pairs, three groups of four cover 0 to 11. Pair 1 is in the first group and pair
        // 13 among the two left over.
        for (uint32_t k : {1u, 13u}) {
            poisoned.projected[k] = inf;
            poisoned.projected[n + k] = -inf;
            poisoned.invz[k] = inf;
            poisoned.err[k] = -inf;
            poisoned.err[n + k] = kNaN;
            // One pair gets a NaN squared error and the other an infinite one, so both kinds of
            // non-finite value are covered in a single update.
            poisoned.var[k] = k == 1 ? kNaN : inf;
            beyond.var[k] = 1e30f;
        }
        Floats d1(12, kNaN), d2(12, kNaN);
        ASSERT_EQ(nrkGeomPoseUpdatef32(poisoned.projected.data(), poisoned.err.data(), poisoned.invz.data(),
                                       poisoned.var.data(), n, d1.data()),
                  0);
        ASSERT_EQ(nrkGeomPoseUpdatef32(beyond.projected.data(), beyond.err.data(), beyond.invz.data(),
                                       beyond.var.data(), n, d2.data()),
                  0);
        EXPECT_EQ(bitsOfAll(d1), bitsOfAll(d2));
        for (float v : d1) EXPECT_TRUE(std::isfinite(v));
    });
}

TEST(PoseRefinement, RefusalsAndScratch)
{
    const Floats truth = poseOf(kW, kT);
    Scene s(truth, 12, 21, 3, 2, 0.001f);
    Floats init = truth;
    // A small shift off the true pose gives the refinement a starting error that it can reduce.
    init[3] += 0.01f;
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Floats out(12, kNaN);
        nrkCorrespondences five = s.corrs;
        // Five pairs are one too few: the call returns -1 and leaves the output at its NaN
        // prefill.
        five.numIndices = 5;
        EXPECT_EQ(nrkGeomPoseRefineGNf32(&five, 0, 5, 0.0f, init.data(), out.data()), -1.0f);
        EXPECT_TRUE(std::isnan(out[0]));

        // maxIterations 0: the initial error, the initial pose.
        Arrays a(12);
        const float e0 = nrkGeomPoseEvaluateErrorf32(&s.corrs, init.data(), a.projected.data(), a.err.data(),
                                                     a.invz.data(), a.var.data());
        // With no iteration allowed, the returned error must have the same bits as a direct
        // evaluation, and the output is a copy of the initial pose.
        EXPECT_EQ(bits(nrkGeomPoseRefineGNf32(&s.corrs, 0, 0, 0.0f, init.data(), out.data())), bits(e0));
        EXPECT_EQ(out, init);

        // No correspondence: refused without a scratch request.
        {
            ScratchFault probe;
            Floats diff(12, kNaN);
            EXPECT_EQ(nrkGeomPoseUpdatef32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), 0,
                                           diff.data()),
                      1);
            EXPECT_EQ(probe.requests(), 0);
            EXPECT_TRUE(std::isnan(diff[0]));
        }
        // Without the median's copy every weight is 0: refused, nothing
        // written, the pose untouched.
        {
            ScratchFault fault(0, ScratchFault::kAll);
            Floats diff(12, kNaN), p = init;
            EXPECT_EQ(nrkGeomPoseUpdatef32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), 12,
                                           diff.data()),
                      1);
            EXPECT_EQ(nrkGeomPoseOptimizeGNf32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), 12,
                                               p.data()),
                      1);
            EXPECT_TRUE(std::isnan(diff[0]));
            EXPECT_EQ(p, init);
            // Nothing may stay allocated after a refused request; the failure path has to release
            // whatever it obtained.
            EXPECT_EQ(fault.outstanding(), 0);
        }
        // Refinement: without its arrays -1; without a later median copy the
        // step fails and the best pose so far is returned.
        for (int refuse : {0, 1, 2}) {
            ScratchFault fault(refuse, ScratchFault::kAll);
            Floats r(12, kNaN);
            const float e = nrkGeomPoseRefineGNf32(&s.corrs, 0, 8, 0.0f, init.data(), r.data());
            if (refuse == 0) {
                EXPECT_EQ(e, -1.0f);
            } else {
                EXPECT_GE(e, 0.0f);
                EXPECT_LE(e, e0);
                if (refuse == 1) {
                    EXPECT_EQ(r, init);
                }
            }
            EXPECT_EQ(fault.outstanding(), 0);
        }
    });
}

// The refinement against the loop built from the public steps: the same
// best error and pose, and as many steps (each asks once for scratch).
TEST(PoseRefinement, LoopStopsAsDefined)
{
    const Floats truth = poseOf(kW, kT);
    const double w0[3] = {0.16, -0.3, 0.0}, t0[3] = {0.2, 0.05, 0.2};
    const Floats start = poseOf(w0, t0);
    Scene s(truth, 40, 17, 3, 2, 0.003f);
    // The three minimums test the stop rule from the first iteration on, after a few iterations,
    // and after a forced run of six.
    for (int minIt : {0, 3, 6}) {
        forEachBinding([&](Binding b) {
            SCOPED_TRACE(std::string(nameOf(b)) + " min " + std::to_string(minIt));
            const uint32_t n = 40;
            Arrays a(n);
            Floats pose = start, best = start;
            float bestErr = nrkGeomPoseEvaluateErrorf32(&s.corrs, pose.data(), a.projected.data(), a.err.data(),
                                                        a.invz.data(), a.var.data());
            float prev = bestErr;
            int steps = 0;
            for (int it = 1; it <= 12; ++it) {
                // Counted before the call, because a step that fails has also made its scratch
                // request, and the total is compared below.
                ++steps;
                if (nrkGeomPoseOptimizeGNf32(a.projected.data(), a.err.data(), a.invz.data(), a.var.data(), n,
                                             pose.data()) != 0)
                    break;
                // Besides the new error, this refreshes the arrays from which the next step is
                // computed, so it cannot be skipped or moved.
                const float e = nrkGeomPoseEvaluateErrorf32(&s.corrs, pose.data(), a.projected.data(), a.err.data(),
                                                            a.invz.data(), a.var.data());
                // Strictly smaller: on a tie the earlier pose is kept.
                if (e < bestErr) {
                    bestErr = e;
                    best = pose;
                }
                // Stops once a step gains 5 % or less over the previous error. From 0.0100 to
                // 0.0096 the gain is 0.04 and the loop ends; to 0.0090 it is 0.1 and the loop goes
                // on. A rising error makes the gain negative and ends it too.
                if (it >= minIt && 1.0f - e / prev <= 0.05f) break;
                prev = e;
            }
            // Created after the reference loop, whose own steps request scratch and would
            // otherwise be counted.
            ScratchFault probe;
            Floats out(12, kNaN);
            // The reference loop has no counterpart for 123.0f, so the equal results below require
            // that this argument does not influence the refinement.
            const float e = nrkGeomPoseRefineGNf32(&s.corrs, int16_t(minIt), 12, 123.0f, const_cast<float*>(start.data()),
                                                   out.data());
            EXPECT_EQ(bits(e), bits(bestErr));
            EXPECT_EQ(out, best);
            // One request for the working arrays plus one per step, which reveals an extra or
            // missing iteration even when the best pose is the same.
            EXPECT_EQ(probe.requests(), 1 + steps);
            EXPECT_EQ(probe.outstanding(), 0);
            if (minIt == 6) {
                EXPECT_GE(steps, 6);
            }
            // Looser than the other comparisons, because the projections carry noise of 0.003 and
            // the best fit is not exactly the true pose.
            for (int i = 0; i < 12; ++i) EXPECT_NEAR(out[i], truth[i], 0.02f) << i;
        });
    }
}

#if NORLAK_HAVE_OPENCV
TEST(PoseRefinement, AgreesWithOpenCVOnNoiseFreeData)
{
    const Floats truth = poseOf(kW, kT);
    const double w0[3] = {0.13, -0.16, 0.07}, t0[3] = {0.12, -0.07, 0.27};
    const Floats start = poseOf(w0, t0);
    Scene s(truth, 60, 23);
    std::vector<cv::Point3f> obj;
    std::vector<cv::Point2f> img;
    // Goes through the index list, since the slots in between hold NaN and must not reach OpenCV.
    for (uint16_t i : s.indices) {
        obj.emplace_back(s.from[3 * i], s.from[3 * i + 1], s.from[3 * i + 2]);
        img.emplace_back(s.to[2 * i], s.to[2 * i + 1]);
    }
    cv::Mat rvec(3, 1, CV_64F, const_cast<double*>(w0)), tvec(3, 1, CV_64F, const_cast<double*>(t0));
    // The matrices first wrap the const arrays w0 and t0. The solver updates them in place, so
    // they are cloned to own their memory.
    rvec = rvec.clone();
    tvec = tvec.clone();
    // The image points are already normalised, so the camera matrix is the identity and there is
    // no distortion.
    cv::solvePnPRefineVVS(obj, img, cv::Mat::eye(3, 3, CV_64F), cv::noArray(), rvec, tvec,
                          cv::TermCriteria(cv::TermCriteria::EPS + cv::TermCriteria::COUNT, 50, 1e-10));
    cv::Mat R;
    cv::Rodrigues(rvec, R);
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        Floats out(12);
        const float e = nrkGeomPoseRefineGNf32(&s.corrs, 0, 20, 0.0f, const_cast<float*>(start.data()), out.data());
        EXPECT_LT(e, 1e-5f);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[4 * r + c], R.at<double>(r, c), 1e-5) << r << c;
            EXPECT_NEAR(out[4 * r + 3], tvec.at<double>(r), 1e-5) << r;
        }
    });
}
#endif

// ---- Three-point pose -----------------------------------------------------------------

struct Triple {
    float from[3 * 3], to[3 * 2];
    uint16_t idx[3] = {0, 1, 2};
    // The result points into this object, so it is valid as long as the Triple lives and stays
    // where it is.
    nrkCorrespondences corrs() const { return {from, to, 3, 2, 3, idx, 3}; }
};

Triple seen(const Floats& pose, const float* P)
{
    // Projects the three points in double and rounds once. Depths must not be 0, because they are
    // divided by directly.
    Triple t;
    for (int k = 0; k < 3; ++k) {
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = double(pose[4 * r]) * P[3 * k] + double(pose[4 * r + 1]) * P[3 * k + 1] +
                   double(pose[4 * r + 2]) * P[3 * k + 2] + pose[4 * r + 3];
        for (int j = 0; j < 3; ++j) t.from[3 * k + j] = P[3 * k + j];
        t.to[2 * k] = float(c[0] / c[2]);
        t.to[2 * k + 1] = float(c[1] / c[2]);
    }
    return t;
}

// The largest difference between a pose and the closest of the solutions.
float closest(const Floats& poses, int32_t n, const float* pose)
{
    // Starts at infinity, so with no solutions the comparison against a tolerance fails by itself.
    // Each solution is rated by its worst entry, and the best rating wins.
    float best = std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < n; ++i) {
        float worst = 0;
        for (int j = 0; j < 12; ++j) worst = std::max(worst, std::fabs(poses[12 * i + j] - pose[j]));
        best = std::min(best, worst);
    }
    return best;
}

TEST(ThreePointPose, FindsTheTruePoseAndRefusesDegenerateInput)
{
    const Floats identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    // Points at depth 1 seen through the identity: their projections are simply their x and y
    // values.
    const float lifted[9] = {0.1f, 0.2f, 1.0f, -0.3f, 0.1f, 1.0f, 0.2f, -0.25f, 1.0f};
    const Floats truth = poseOf(kW, kT);
    const float general[9] = {0.3f, -0.2f, 2.1f, -0.5f, 0.4f, 1.7f, 0.2f, 0.6f, 2.6f};
    forEachBinding([&](Binding b) {
        SCOPED_TRACE(nameOf(b));
        for (const auto& [pose, P] : {std::pair{identity, lifted}, std::pair{truth, general}}) {
            const Triple t = seen(pose, P);
            const nrkCorrespondences c = t.corrs();
            // Room for four poses of twelve floats. Entries past the n solutions must keep their
            // NaN.
            Floats out(48, kNaN);
            int32_t n = -1;
            nrkGeom3PointPoseEstimatef32(&c, out.data(), &n);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 4);
            EXPECT_LT(closest(out, n, pose.data()), 1e-3f);
            for (int i = 12 * n; i < 48; ++i) EXPECT_TRUE(std::isnan(out[i]));
        }
        struct Bad {
            const char* name;
            float P[9];
            float x[6];
        };
        // In the first three rows one side is degenerate and the other is usable, so the refusal
        // must come from the condition named in the row.
        const Bad bad[] = {
            {"collinear image", {0, 0, 1, 1, 0, 2, 0, 1, 3}, {0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f}},
            {"coincident world", {0.5f, 0, 2, 0.5f, 0, 2, 0, 1, 3}, {0.1f, 0.0f, 0.2f, 0.2f, -0.3f, 0.3f}},
            {"collinear world", {0, 0, 2, 1, 1, 2, 2, 2, 2}, {0.1f, 0.0f, 0.2f, 0.2f, -0.3f, 0.3f}},
            {"NaN world", {0, 0, 2, kNaN, 1, 2, 2, 0, 2}, {0.1f, 0.0f, 0.2f, 0.2f, -0.3f, 0.3f}},
        };
        for (const Bad& d : bad) {
            SCOPED_TRACE(d.name);
            Triple t;
            std::copy(d.P, d.P + 9, t.from);
            std::copy(d.x, d.x + 6, t.to);
            const nrkCorrespondences c = t.corrs();
            // kGuard instead of NaN here, because the untouched output is checked with a plain
            // equality, which NaN would fail.
            Floats out(48, kGuard);
            int32_t n = -1;
            nrkGeom3PointPoseEstimatef32(&c, out.data(), &n);
            EXPECT_EQ(n, 0);
            for (float v : out) EXPECT_EQ(v, kGuard);
        }
    });
}

// Random triangles: C and NEON give the same poses bit for bit, among them
// cases with four solutions (the lane path).
TEST(ThreePointPose, SameUnderBothKinds)
{
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    int fours = 0;
    // Runs at least 40 trials, then continues up to 300 until a case with four solutions has
    // turned up.
    for (int trial = 0; trial < 300 && (trial < 40 || fours == 0); ++trial) {
        const double w[3] = {0.4 * d(gen), 0.4 * d(gen), 0.4 * d(gen)}, t[3] = {0.3 * d(gen), 0.3 * d(gen), 0.5};
        float P[9];
        for (int k = 0; k < 3; ++k) {
            P[3 * k] = d(gen);
            P[3 * k + 1] = d(gen);
            P[3 * k + 2] = 2.0f + 0.5f * d(gen);
        }
        const Floats pose = poseOf(w, t);
        const Triple tr = seen(pose, P);
        const nrkCorrespondences c = tr.corrs();
        const auto r = underBoth([&] {
            Floats out(48, kNaN);
            int32_t n = -1;
            nrkGeom3PointPoseEstimatef32(&c, out.data(), &n);
            // The whole buffer is compared, so a binding that writes past its n solutions differs
            // from one that leaves the NaN prefill.
            auto all = bitsOfAll(out);
            all.push_back(uint32_t(n));
            return all;
        });
        EXPECT_EQ(r.first, r.second) << trial;
        // The last element is the solution count appended in the lambda.
        if (r.first.back() == 4) ++fours;
    }
    // Without a four-solution case the comparison would have missed the lane path, so that counts
    // as a failure.
    EXPECT_GT(fours, 0);
}

#if NORLAK_HAVE_OPENCV
// Both find the true pose (OpenCV within 2e-4 on these nearly equidistant
// triangles), and every solution of OpenCV's with positive depths is one of
// ours (single-precision poses: within 1e-3).
TEST(ThreePointPose, AgreesWithOpenCV)
{
    std::mt19937 gen(8);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (int trial = 0; trial < 20; ++trial) {
        const double w[3] = {0.3 * d(gen), 0.3 * d(gen), 0.3 * d(gen)}, t[3] = {0.2 * d(gen), 0.2 * d(gen), 0.4};
        float P[9];
        // Every third value is a depth from 1.5 to 2.5; x and y stay within 1 of the axis.
        for (int k = 0; k < 9; ++k) P[k] = (k % 3 == 2) ? 2.0f + 0.5f * d(gen) : d(gen);
        const Floats truth = poseOf(w, t);
        const Triple tr = seen(truth, P);
        std::vector<cv::Point3f> obj;
        std::vector<cv::Point2f> img;
        for (int k = 0; k < 3; ++k) {
            obj.emplace_back(tr.from[3 * k], tr.from[3 * k + 1], tr.from[3 * k + 2]);
            img.emplace_back(tr.to[2 * k], tr.to[2 * k + 1]);
        }
        std::vector<cv::Mat> rvecs, tvecs;
        const int m = cv::solveP3P(obj, img, cv::Mat::eye(3, 3, CV_64F), cv::noArray(), rvecs, tvecs,
                                   cv::SOLVEPNP_P3P);
        // OpenCV's rotation vectors and translations are rewritten as row-major 3x4 poses, so
        // closest() can treat both solution sets alike.
        Floats peers;
        for (int i = 0; i < m; ++i) {
            cv::Mat R;
            cv::Rodrigues(rvecs[i], R);
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) peers.push_back(float(R.at<double>(r, c)));
                peers.push_back(float(tvecs[i].at<double>(r)));
            }
        }
        const nrkCorrespondences c = tr.corrs();
        Floats out(48, kNaN);
        int32_t n = 0;
        nrkGeom3PointPoseEstimatef32(&c, out.data(), &n);
        EXPECT_LT(closest(peers, m, truth.data()), 2e-4f) << "trial " << trial;
        EXPECT_LT(closest(out, n, truth.data()), 1e-4f) << "trial " << trial;
        for (int i = 0; i < m; ++i) {
            const float* q = peers.data() + 12 * i;
            bool positive = true;
            // Entries 8 to 11 are the third row of the pose, which gives the camera depth. A
            // solution that puts one of the points at or behind the camera is not required of the
            // estimator.
            for (int k = 0; k < 3; ++k)
                positive = positive && q[8] * P[3 * k] + q[9] * P[3 * k + 1] + q[10] * P[3 * k + 2] + q[11] > 0.0f;
            if (positive) {
                EXPECT_LT(closest(out, n, q), 1e-3f) << "trial " << trial << " solution " << i;
            }
        }
    }
}
#endif

} // namespace
