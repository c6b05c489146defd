// Pinhole camera with radial (k1, k2) and tangential (p1, p2) distortion:
// the scalar kernels the C and NEON members share. Calibration layout
// [fx, fy, cx, cy, k1, k2, p1, p2]; undistortion reads the first two as
// 1/fx and 1/fy. Every expression is written in the order its bits depend
// on (no contraction is allowed on any target), so that the NEON lanes,
// which evaluate the same products and sums lane by lane, agree bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nrk::camera {

constexpr int kUndistortSteps = 2;

// Normalised (x, y) to device (u, v).
inline void distort(const float* cal, float x, float y, float* u, float* v)
{
    const float fx = cal[0], fy = cal[1], cx = cal[2], cy = cal[3];
    const float k1 = cal[4], k2 = cal[5], p1 = cal[6], p2 = cal[7];
    const float x2 = x * x, y2 = y * y;
    const float r2 = x2 + y2;
    const float a1 = (x + x) * y;
    const float a2 = (x2 + x2) + r2;
    const float a3 = (y2 + y2) + r2;
    const float cdist = (r2 * k1 + 1.0f) + (r2 * r2) * k2;
    const float xd = (a2 * p2 + p1 * a1) + x * cdist;
    const float yd = (a3 * p1 + p2 * a1) + y * cdist;
    *u = xd * fx + cx;
    *v = yd * fy + cy;
}

// Device (u, v) to normalised (x, y): two fixed-point steps, each dividing
// by the radial factor of the previous estimate; no convergence test.
inline void undistort(const float* cal, float u, float v, float* x, float* y)
{
    const float ifx = cal[0], ify = cal[1], cx = cal[2], cy = cal[3];
    const float k1 = cal[4], k2 = cal[5], p1 = cal[6], p2 = cal[7];
    const float x0 = (u - cx) * ifx, y0 = (v - cy) * ify;
    float xs = x0, ys = y0;
    for (int step = 0; step < kUndistortSteps; ++step) {
        const float x2 = xs * xs, y2 = ys * ys, xy = ys * xs;
        const float r2 = x2 + y2;
        const float kRadial = (k1 * r2 + 1.0f) + (r2 * r2) * k2;
        const float dx = ((x2 + x2) + r2) * p2 + (p1 + p1) * xy;
        const float dy = ((y2 + y2) + r2) * p1 + (p2 + p2) * xy;
        xs = (x0 - dx) / kRadial;
        ys = (y0 - dy) / kRadial;
    }
    *x = xs;
    *y = ys;
}

// Pose row r applied to (X, Y, Z): ((X r0 + Y r1) + Z r2) + t.
inline float poseRow(const float* pose, int r, float X, float Y, float Z)
{
    const float* row = pose + 4 * r;
    return ((X * row[0] + Y * row[1]) + Z * row[2]) + row[3];
}

// Point k of a strided array: strides are bytes, stepped as whole floats,
// and the offset is formed in 64 bits.
inline const float* pointAt(const float* base, uint32_t strideBytes, uint32_t k)
{
    return base + static_cast<size_t>(k) * (strideBytes / 4);
}
inline float* pointAt(float* base, uint32_t strideBytes, uint32_t k)
{
    return base + static_cast<size_t>(k) * (strideBytes / 4);
}

// N strided points through a one-point kernel (distort or undistort).
template <class Kernel>
void mapPoints(const float* cal, const float* src, uint32_t srcStride, uint32_t count, float* dst, uint32_t dstStride,
               Kernel kernel)
{
    for (uint32_t k = 0; k < count; ++k) {
        const float* s = pointAt(src, srcStride, k);
        float* d = pointAt(dst, dstStride, k);
        kernel(cal, s[0], s[1], &d[0], &d[1]);
    }
}

} // namespace nrk::camera
