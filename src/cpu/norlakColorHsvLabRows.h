// RGB888 to HSV888 and RGBA8888 to LAB: the tables, the scalar pixel rules
// (written once, used by the C kernels and by the NEON kernels for what is
// left after their last whole vector) and the fixed-point constants that
// both forms share. All arithmetic is integer with every rounding spelled
// out, so C and NEON give the same bytes.
//
// HSV888: V = max(R, G, B); S = chroma relative to V on 0 .. 255; H = hue on
// 0 .. 255 for the full circle (red 0, green 85, blue 170), through the
// rounded reciprocals of OneByxLUT.
//
// LAB: OpenCV's 8-bit encoding of CIE L*a*b* (D65 white, sRGB input): bytes
// L* x 255/100, a* + 128, b* + 128, then the source alpha. Per pixel:
//   1. linear light of each channel, Q14: POW2DOT4TABLE2 (the sRGB decoding
//      power curve) for c > 10, and the curve's linear segment
//      (c x 5092 + 512) >> 10 (= c / 255 / 12.92 in Q14) for c <= 10, which
//      the table leaves out;
//   2. X/Xn, Y, Z/Zn in Q14: the sRGB-to-XYZ matrix divided by the white
//      point, in Q15 with each row summing to exactly 32768 (white gives
//      16384), (sum + 16384) >> 15;
//   3. f(t) in Q14: above 145 (t > 0.008856) the cube root, read from
//      POW1O3TABLE at t >> 6 and interpolated linearly over the low 6 bits
//      (rounded half up); at or below it the linear part
//      (7974 t + 2314099 + 512) >> 10 (= 7.787 t + 4/29);
//   4. L = (18931 fy - 42781901 + 2^19) >> 20 (= (116 fy - 16) x 2.55, in
//      0 .. 255 for every fy the steps above give), a = ((fx - fy) x 125 +
//      2048) >> 12 (= 500 (fx - fy)) + 128, b = ((fy - fz) x 25 + 1024) >> 11
//      (= 200 (fy - fz)) + 128, a and b limited to 0 .. 255; shifts
//      arithmetic.
#pragma once

#include "common/norlakArith.h"

#include <cstddef>
#include <cstdint>

// Rounded reciprocals: element 0 is 0, element i is floor(65536 / i + 0.5).
extern const int32_t OneByxLUT[256];
// floor(16384 ((i / 255 + 0.055) / 1.055)^2.4), the sRGB decoding power
// curve without its linear segment, Q14.
extern const uint16_t POW2DOT4TABLE2[256];
// 16384 (i / 256)^(1/3) rounded, i = 0 .. 256, and 16384 again at 257 for
// the interpolation at i = 256.
extern const int16_t POW1O3TABLE[258];

namespace nrk::color::hsv {

inline uint8_t maxOf(uint8_t a, uint8_t b, uint8_t c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
inline uint8_t minOf(uint8_t a, uint8_t b, uint8_t c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

// Pixels k0 .. n-1 of an RGB888 row to HSV888. The sector is chosen by
// testing R first, then G, so R wins a tie with G.
inline void hsvFrom(const uint8_t* rgb, uint8_t* hsv, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        const uint8_t r = rgb[3 * k], g = rgb[3 * k + 1], b = rgb[3 * k + 2];
        const uint8_t max = maxOf(r, g, b);
        const int32_t delta = max - minOf(r, g, b);
        const int32_t s = (OneByxLUT[max] * delta * 255 + 0x8000) >> 16;
        int32_t t;
        if (r == max)
            t = (g - b) * OneByxLUT[delta] + (g < b ? 6 << 16 : 0);
        else if (g == max)
            t = (b - r) * OneByxLUT[delta] + (2 << 16);
        else
            t = (r - g) * OneByxLUT[delta] + (4 << 16);
        hsv[3 * k] = static_cast<uint8_t>(sar32(sar32(t * 85, 1) + 0x8000, 16));
        hsv[3 * k + 1] = static_cast<uint8_t>(s);
        hsv[3 * k + 2] = max;
    }
}

} // namespace nrk::color::hsv

namespace nrk::color::lab {

inline constexpr int32_t kSegmentLast = 10;         // last byte on the linear segment
inline constexpr int32_t kSegmentSlope = 5092;      // Q10 slope of that segment, in Q14 units
inline constexpr int32_t kCubeFirst = 146;          // first Q14 value on the cube root
inline constexpr int32_t kLinearSlope = 7974;       // 7.787, Q10
inline constexpr int32_t kLinearOffset = 2314099;   // 4/29 in Q14, Q10
inline constexpr int32_t kLightSlope = 18931;       // 116 x 2.55 / 16384, Q20
inline constexpr int32_t kLightOffset = 42781901;   // 16 x 2.55, Q20

// Rows of the Q15 matrix from linear R, G, B to X/Xn, Y, Z/Zn.
inline constexpr int32_t kMatrix[3][3] = {{14220, 12328, 6220}, {6969, 23434, 2365}, {582, 3587, 28599}};

inline int32_t linear(uint8_t c, const uint16_t* t24)
{
    return c <= kSegmentLast ? (c * kSegmentSlope + 512) >> 10 : t24[c];
}

inline int32_t f(int32_t t, const int16_t* t13)
{
    if (t < kCubeFirst) return (t * kLinearSlope + kLinearOffset + 512) >> 10;
    const int32_t i = t >> 6, lo = t13[i];
    return lo + sar32((t13[i + 1] - lo) * (t & 63) + 32, 6);
}

inline uint8_t limit(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Pixels k0 .. n-1 of an RGBA8888 row to L, a, b, alpha.
inline void labFrom(const uint8_t* rgba, uint8_t* out, size_t k0, size_t n, const uint16_t* t24, const int16_t* t13)
{
    for (size_t k = k0; k < n; ++k) {
        const uint8_t* p = rgba + 4 * k;
        const int32_t lin[3] = {linear(p[0], t24), linear(p[1], t24), linear(p[2], t24)};
        int32_t fxyz[3];
        for (int c = 0; c < 3; ++c)
            fxyz[c] = f((kMatrix[c][0] * lin[0] + kMatrix[c][1] * lin[1] + kMatrix[c][2] * lin[2] + 16384) >> 15, t13);
        out[4 * k] = limit(sar32(kLightSlope * fxyz[1] - kLightOffset + (1 << 19), 20));
        out[4 * k + 1] = limit(sar32((fxyz[0] - fxyz[1]) * 125 + 2048, 12) + 128);
        out[4 * k + 2] = limit(sar32((fxyz[1] - fxyz[2]) * 25 + 1024, 11) + 128);
        out[4 * k + 3] = p[3];
    }
}

} // namespace nrk::color::lab

// Row kernel of the HSV conversion (C; the NEON twin is rgb8882hsvV).
void rgb8882hsv(const uint8_t* p_rgb888, uint8_t* p_hsv888, uint32_t length);
void rgb8882hsvV(const uint8_t* p_rgb888, uint8_t* p_hsv888, uint32_t length);
