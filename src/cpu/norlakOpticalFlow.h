// Optical flow: the derivative kernel the Lucas-Kanade tracker reaches
// through its helper pointer, written once for the portable kernel and the
// NEON kernel's tail.
//
// calcIxIy_32f(src, ix, iy, ixiy, width, height): src is a packed
// (width+2) x (height+2) float patch; for every interior pixel the 3x3 Sobel
// derivatives scaled by 1/8 (so that they are intensity steps per pixel),
//   ix = (((r0[x+1] - r0[x-1]) + 2*(r1[x+1] - r1[x-1])) + (r2[x+1] - r2[x-1])) * 0.125
// and iy likewise down the columns, are written to the packed planes ix and
// iy (width x height) and interleaved (ix, iy) to ixiy (2 x width x height).
// Both kernels evaluate exactly this expression, so their results agree bit
// for bit.
//
// lkMismatch(iw, jw, ixiy, n, b): the two mismatch sums of a step
// (mismatchRange below); the NEON kernel keeps the pair in one two-lane
// register, adding pixel by pixel in the same order.
//
// lkGradientMatrix(ixiy, n, g): g = (sum ix*ix, sum ix*iy, sum iy*iy) over
// n pixels from 0, each sum added in window order (gradientRange below).
#pragma once

#include <cstddef>
#include <cstdint>

namespace nrk::flow {

inline void ixIyRange(const float* src, float* ix, float* iy, float* ixiy, uint32_t width, uint32_t row,
                      uint32_t from, uint32_t to)
{
    const size_t ps = size_t{width} + 2;
    // Row pointers at patch column 0: output column x reads columns x .. x+2.
    const float* r0 = src + size_t{row} * ps;
    const float* r1 = r0 + ps;
    const float* r2 = r1 + ps;
    const size_t o = size_t{row} * width;
    for (uint32_t x = from; x < to; ++x) {
        const float gx = (((r0[x + 2] - r0[x]) + 2.0f * (r1[x + 2] - r1[x])) + (r2[x + 2] - r2[x])) * 0.125f;
        const float gy = (((r2[x] - r0[x]) + 2.0f * (r2[x + 1] - r0[x + 1])) + (r2[x + 2] - r0[x + 2])) * 0.125f;
        ix[o + x] = gx;
        iy[o + x] = gy;
        ixiy[2 * (o + x)] = gx;
        ixiy[2 * (o + x) + 1] = gy;
    }
}

// The mismatch sums of one Gauss-Newton step over n window pixels, in
// window order: b[0] = sum((iw - jw) * ix), b[1] = sum((iw - jw) * iy), the
// derivatives interleaved in ixiy. From pixel `from` on, added to b.
inline void mismatchRange(const float* iw, const float* jw, const float* ixiy, uint32_t from, uint32_t n, float* b)
{
    float b1 = b[0], b2 = b[1];
    for (uint32_t k = from; k < n; ++k) {
        const float e = iw[k] - jw[k];
        b1 += e * ixiy[2 * size_t{k}];
        b2 += e * ixiy[2 * size_t{k} + 1];
    }
    b[0] = b1;
    b[1] = b2;
}

// The gradient matrix sums from pixel `from` on, added to g.
inline void gradientRange(const float* ixiy, uint32_t from, uint32_t n, float* g)
{
    float gxx = g[0], gxy = g[1], gyy = g[2];
    for (uint32_t k = from; k < n; ++k) {
        const float gx = ixiy[2 * size_t{k}], gy = ixiy[2 * size_t{k} + 1];
        gxx += gx * gx;
        gxy += gx * gy;
        gyy += gy * gy;
    }
    g[0] = gxx;
    g[1] = gxy;
    g[2] = gyy;
}

} // namespace nrk::flow
