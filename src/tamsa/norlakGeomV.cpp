// Camera model, NEON members. The N-point members take four points a step
// as separate x and y (and z) vectors, loaded with one structure load when
// the points are packed and lane by lane otherwise, and leave the last
// points to the C member. A single point is one (x, y) pair of
// lanes: the x and y halves of each formula are the same expression on
// swapped coefficients. Every lane evaluates the products and sums of the
// scalar kernel in its order (separate multiply and add, true division), so
// the results equal the C members' bit for bit.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakCalibrate.h"
#include "tamsa/norlakV.h"

#include <norlak/norlak.h>

using nrk::camera::pointAt;

namespace {

// ---- One point as an (x, y) pair ---------------------------------------------

struct PairCoeffs {
    float32x2_t f, c;      // (fx, fy) or (1/fx, 1/fy); (cx, cy)
    float32x2_t k1, k2;    // broadcast
    float32x2_t p12, p21;  // (p1, p2), (p2, p1)
};

inline PairCoeffs pairCoeffs(const float* cal)
{
    const float32x2_t k = vld1_f32(cal + 4);
    const float32x2_t p = vld1_f32(cal + 6);
    return {vld1_f32(cal), vld1_f32(cal + 2), vdup_lane_f32(k, 0), vdup_lane_f32(k, 1), p, vrev64_f32(p)};
}

inline float32x2_t distortPair(const PairCoeffs& c, float32x2_t xy)
{
    const float32x2_t one = vdup_n_f32(1.0f);
    const float32x2_t sq = vmul_f32(xy, xy);                       // x2, y2
    const float32x2_t r2 = vpadd_f32(sq, sq);                      // x2 + y2
    const float32x2_t twice = vadd_f32(xy, xy);
    const float32x2_t a1 = vmul_f32(vdup_lane_f32(twice, 0), vdup_lane_f32(xy, 1));  // (x + x) y
    const float32x2_t a23 = vadd_f32(vadd_f32(sq, sq), r2);
    const float32x2_t cdist = vadd_f32(vadd_f32(vmul_f32(r2, c.k1), one), vmul_f32(vmul_f32(r2, r2), c.k2));
    const float32x2_t d = vadd_f32(vadd_f32(vmul_f32(a23, c.p21), vmul_f32(c.p12, a1)), vmul_f32(xy, cdist));
    return vadd_f32(vmul_f32(d, c.f), c.c);
}

inline float32x2_t dividePair(float32x2_t n, float32x2_t d)
{
    return vget_low_f32(vdivq_f32(vcombine_f32(n, n), vcombine_f32(d, d)));
}

inline float32x2_t undistortPair(const PairCoeffs& c, float32x2_t uv)
{
    const float32x2_t one = vdup_n_f32(1.0f);
    const float32x2_t xy0 = vmul_f32(vsub_f32(uv, c.c), c.f);
    const float32x2_t p12x2 = vadd_f32(c.p12, c.p12);
    float32x2_t xy = xy0;
    for (int step = 0; step < nrk::camera::kUndistortSteps; ++step) {
        const float32x2_t sq = vmul_f32(xy, xy);
        const float32x2_t cross = vmul_f32(vdup_lane_f32(xy, 1), vdup_lane_f32(xy, 0));  // y x
        const float32x2_t r2 = vpadd_f32(sq, sq);
        const float32x2_t kRadial = vadd_f32(vadd_f32(vmul_f32(c.k1, r2), one), vmul_f32(vmul_f32(r2, r2), c.k2));
        const float32x2_t d = vadd_f32(vmul_f32(vadd_f32(vadd_f32(sq, sq), r2), c.p21), vmul_f32(p12x2, cross));
        xy = dividePair(vsub_f32(xy0, d), kRadial);
    }
    return xy;
}

// ---- Four points as x and y vectors ------------------------------------------

struct QuadCoeffs {
    float32x4_t fx, fy, cx, cy, k1, k2, p1, p2;
};

inline QuadCoeffs quadCoeffs(const float* cal)
{
    return {vdupq_n_f32(cal[0]), vdupq_n_f32(cal[1]), vdupq_n_f32(cal[2]), vdupq_n_f32(cal[3]),
            vdupq_n_f32(cal[4]), vdupq_n_f32(cal[5]), vdupq_n_f32(cal[6]), vdupq_n_f32(cal[7])};
}

inline void distortQuad(const QuadCoeffs& c, float32x4_t x, float32x4_t y, float32x4_t* u, float32x4_t* v)
{
    const float32x4_t one = vdupq_n_f32(1.0f);
    const float32x4_t x2 = vmulq_f32(x, x), y2 = vmulq_f32(y, y);
    const float32x4_t r2 = vaddq_f32(x2, y2);
    const float32x4_t a1 = vmulq_f32(vaddq_f32(x, x), y);
    const float32x4_t a2 = vaddq_f32(vaddq_f32(x2, x2), r2);
    const float32x4_t a3 = vaddq_f32(vaddq_f32(y2, y2), r2);
    const float32x4_t cdist = vaddq_f32(vaddq_f32(vmulq_f32(r2, c.k1), one), vmulq_f32(vmulq_f32(r2, r2), c.k2));
    const float32x4_t xd = vaddq_f32(vaddq_f32(vmulq_f32(a2, c.p2), vmulq_f32(c.p1, a1)), vmulq_f32(x, cdist));
    const float32x4_t yd = vaddq_f32(vaddq_f32(vmulq_f32(a3, c.p1), vmulq_f32(c.p2, a1)), vmulq_f32(y, cdist));
    *u = vaddq_f32(vmulq_f32(xd, c.fx), c.cx);
    *v = vaddq_f32(vmulq_f32(yd, c.fy), c.cy);
}

inline void undistortQuad(const QuadCoeffs& c, float32x4_t u, float32x4_t v, float32x4_t* x, float32x4_t* y)
{
    const float32x4_t one = vdupq_n_f32(1.0f);
    const float32x4_t x0 = vmulq_f32(vsubq_f32(u, c.cx), c.fx);
    const float32x4_t y0 = vmulq_f32(vsubq_f32(v, c.cy), c.fy);
    const float32x4_t p1x2 = vaddq_f32(c.p1, c.p1), p2x2 = vaddq_f32(c.p2, c.p2);
    float32x4_t xs = x0, ys = y0;
    for (int step = 0; step < nrk::camera::kUndistortSteps; ++step) {
        const float32x4_t x2 = vmulq_f32(xs, xs), y2 = vmulq_f32(ys, ys), xy = vmulq_f32(ys, xs);
        const float32x4_t r2 = vaddq_f32(x2, y2);
        const float32x4_t kRadial =
            vaddq_f32(vaddq_f32(vmulq_f32(c.k1, r2), one), vmulq_f32(vmulq_f32(r2, r2), c.k2));
        const float32x4_t dx = vaddq_f32(vmulq_f32(vaddq_f32(vaddq_f32(x2, x2), r2), c.p2), vmulq_f32(p1x2, xy));
        const float32x4_t dy = vaddq_f32(vmulq_f32(vaddq_f32(vaddq_f32(y2, y2), r2), c.p1), vmulq_f32(p2x2, xy));
        xs = vdivq_f32(vsubq_f32(x0, dx), kRadial);
        ys = vdivq_f32(vsubq_f32(y0, dy), kRadial);
    }
    *x = xs;
    *y = ys;
}

// Four consecutive 2-D points from point k on: one de-interleaving load when
// they are packed (exactly the 8 floats they occupy), else lane by lane.
inline void loadPairs(const float* base, uint32_t strideBytes, uint32_t k, float32x4_t* x, float32x4_t* y)
{
    if (strideBytes / 4 == 2) {
        const float32x4x2_t p = vld2q_f32(pointAt(base, strideBytes, k));
        *x = p.val[0];
        *y = p.val[1];
        return;
    }
    float xs[4], ys[4];
    for (uint32_t i = 0; i < 4; ++i) {
        const float* p = pointAt(base, strideBytes, k + i);
        xs[i] = p[0];
        ys[i] = p[1];
    }
    *x = vld1q_f32(xs);
    *y = vld1q_f32(ys);
}

// Lanes in order, so that with a zero stride the last point is what stays,
// as in the point-by-point loop.
inline void storePairs(float* base, uint32_t strideBytes, uint32_t k, float32x4_t x, float32x4_t y)
{
    if (strideBytes / 4 == 2) {
        vst2q_f32(pointAt(base, strideBytes, k), (float32x4x2_t{{x, y}}));
        return;
    }
    float xs[4], ys[4];
    vst1q_f32(xs, x);
    vst1q_f32(ys, y);
    for (uint32_t i = 0; i < 4; ++i) {
        float* p = pointAt(base, strideBytes, k + i);
        p[0] = xs[i];
        p[1] = ys[i];
    }
}

// Whole groups of four points; returns how many points it mapped (the C
// member maps the rest).
template <void (*Quad)(const QuadCoeffs&, float32x4_t, float32x4_t, float32x4_t*, float32x4_t*)>
uint32_t mapQuads(const float* cal, const float* src, uint32_t srcStride, uint32_t count, float* dst,
                  uint32_t dstStride)
{
    const QuadCoeffs c = quadCoeffs(cal);
    uint32_t k = 0;
    for (; k + 4 <= count; k += 4) {
        float32x4_t a, b, p, q;
        loadPairs(src, srcStride, k, &a, &b);
        Quad(c, a, b, &p, &q);
        storePairs(dst, dstStride, k, p, q);
    }
    return k;
}

} // namespace

void nrkGeomDistortPoint2x1f32V(const float32_t* cameraCalibration, const float32_t* xyCamera, float32_t* xyDevice)
{
    vst1_f32(xyDevice, distortPair(pairCoeffs(cameraCalibration), vld1_f32(xyCamera)));
}

void nrkGeomUndistortPoint2x1f32V(const float32_t* cameraCalibration, const float32_t* xyDevice, float32_t* xyCamera)
{
    vst1_f32(xyCamera, undistortPair(pairCoeffs(cameraCalibration), vld1_f32(xyDevice)));
}

void nrkGeomDistortPoint2xNf32V(const float32_t* cameraCalibration, const float32_t* xyCamera, uint32_t srcStride,
                                uint32_t xySize, float32_t* xyDevice, uint32_t dstStride)
{
    const uint32_t k = mapQuads<distortQuad>(cameraCalibration, xyCamera, srcStride, xySize, xyDevice, dstStride);
    nrkGeomDistortPoint2xNf32C(cameraCalibration, pointAt(xyCamera, srcStride, k), srcStride, xySize - k,
                               pointAt(xyDevice, dstStride, k), dstStride);
}

void nrkGeomUndistortPoint2xNf32V(const float32_t* cameraCalibration, const float32_t* xyDevice, uint32_t srcStride,
                                  uint32_t xySize, float32_t* xyCamera, uint32_t dstStride)
{
    const uint32_t k = mapQuads<undistortQuad>(cameraCalibration, xyDevice, srcStride, xySize, xyCamera, dstStride);
    nrkGeomUndistortPoint2xNf32C(cameraCalibration, pointAt(xyDevice, srcStride, k), srcStride, xySize - k,
                                 pointAt(xyCamera, dstStride, k), dstStride);
}

// The two image rows of the pose as lanes: (row 0, row 1) of each column.
int32_t nrkGeomProjectPoint3x1f32V(const float32_t* pose, const float32_t* cameraCalibration, const float32_t* xyz,
                                   float32_t* xyCamera, float32_t* xyDevice)
{
    const float X = xyz[0], Y = xyz[1], Z = xyz[2];
    const float z = nrk::camera::poseRow(pose, 2, X, Y, Z);
    if (z == 0.0f) return 0;
    const float32x2_t c0 = {pose[0], pose[4]}, c1 = {pose[1], pose[5]}, c2 = {pose[2], pose[6]},
                      t = {pose[3], pose[7]};
    const float32x2_t num =
        vadd_f32(vadd_f32(vadd_f32(vmul_n_f32(c0, X), vmul_n_f32(c1, Y)), vmul_n_f32(c2, Z)), t);
    const float inv = 1.0f / z;
    const float32x2_t xy = vmul_n_f32(num, inv);
    vst1_f32(xyCamera, xy);
    vst1_f32(xyDevice, distortPair(pairCoeffs(cameraCalibration), xy));
    return z > 0.0f ? 1 : 0;
}

void nrkGeomProjectPoint3xNf32V(const float32_t* pose, const float32_t* cameraCalibration, const float32_t* xyz,
                                uint32_t srcStride, uint32_t xyzSize, float32_t* xyCamera, float32_t* xyDevice,
                                uint32_t dstStride, uint32_t* inFront)
{
    const QuadCoeffs c = quadCoeffs(cameraCalibration);
    float32x4_t m[12];
    for (int i = 0; i < 12; ++i) m[i] = vdupq_n_f32(pose[i]);
    const float32x4_t zero = vdupq_n_f32(0.0f);
    auto row = [&](int r, float32x4_t X, float32x4_t Y, float32x4_t Z) {
        return vaddq_f32(vaddq_f32(vaddq_f32(vmulq_f32(X, m[4 * r]), vmulq_f32(Y, m[4 * r + 1])),
                                   vmulq_f32(Z, m[4 * r + 2])),
                         m[4 * r + 3]);
    };
    uint32_t k = 0;
    for (; k + 4 <= xyzSize; k += 4) {
        float32x4_t X, Y, Z;
        if (srcStride / 4 == 3) {
            const float32x4x3_t p = vld3q_f32(pointAt(xyz, srcStride, k));
            X = p.val[0];
            Y = p.val[1];
            Z = p.val[2];
        } else {
            float xs[4], ys[4], zs[4];
            for (uint32_t i = 0; i < 4; ++i) {
                const float* p = pointAt(xyz, srcStride, k + i);
                xs[i] = p[0];
                ys[i] = p[1];
                zs[i] = p[2];
            }
            X = vld1q_f32(xs);
            Y = vld1q_f32(ys);
            Z = vld1q_f32(zs);
        }
        const float32x4_t z = row(2, X, Y, Z);
        const float32x4_t inv = vdivq_f32(vdupq_n_f32(1.0f), z);
        const float32x4_t x = vmulq_f32(row(0, X, Y, Z), inv);
        const float32x4_t y = vmulq_f32(row(1, X, Y, Z), inv);
        float32x4_t u, v;
        distortQuad(c, x, y, &u, &v);
        const uint32x4_t front = vandq_u32(vcgtq_f32(z, zero), vdupq_n_u32(1));
        vst1q_u32(inFront + k, front);
        const uint32x4_t atZero = vceqq_f32(z, zero);
        if (vmaxvq_u32(atZero) == 0) {
            storePairs(xyCamera, dstStride, k, x, y);
            storePairs(xyDevice, dstStride, k, u, v);
            continue;
        }
        // Some point lies in the camera plane: it has no image point, and
        // its outputs stay as they were.
        float xs[4], ys[4], us[4], vs[4];
        uint32_t skip[4];
        vst1q_f32(xs, x);
        vst1q_f32(ys, y);
        vst1q_f32(us, u);
        vst1q_f32(vs, v);
        vst1q_u32(skip, atZero);
        for (uint32_t i = 0; i < 4; ++i) {
            if (skip[i]) continue;
            float* cp = pointAt(xyCamera, dstStride, k + i);
            float* dp = pointAt(xyDevice, dstStride, k + i);
            cp[0] = xs[i];
            cp[1] = ys[i];
            dp[0] = us[i];
            dp[1] = vs[i];
        }
    }
    // The remaining points as the C member takes them (its distortion
    // reaches this kind's member through the public entry).
    nrkGeomProjectPoint3xNf32C(pose, cameraCalibration, pointAt(xyz, srcStride, k), srcStride, xyzSize - k,
                               pointAt(xyCamera, dstStride, k), pointAt(xyDevice, dstStride, k), dstStride,
                               inFront + k);
}
