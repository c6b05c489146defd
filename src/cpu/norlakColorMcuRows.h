// Decoded JPEG minimum coded units (MCUs) of YCbCr to packed RGB888: the
// pixel rule, the scalar MCU body and the image walk, shared by the C
// members (norlakColorC) and the NEON members (norlakColorV), which differ
// only in how they convert one MCU.
//
// An MCU of H x V chroma sampling (H, V = 1 or 2) covers 8H x 8V pixels and
// holds H*V luma blocks of 8x8 bytes (left to right, then top to bottom),
// then the Cb block and the Cr block. Luma pixel (x, y) of the MCU is byte
// (y mod 8) * 8 + x mod 8 of block (y / 8) * H + x / 8; its chroma sample is
// byte (y / V) * 8 + x / H of each chroma block. The MCUs of a band (one MCU
// row of the image) follow each other, then the next band.
//
// Colour (Q15, chroma doubled about the 255 midpoint, so that no byte is
// exactly neutral): dR = 2 Cr - 255, dB = 2 Cb - 255;
//   R = Y + ((22970 dR + 16384) >> 15)
//   G = Y + ((-11700 dR - 5638 dB + 16384) >> 15)
//   B = Y + ((29032 dB + 16384) >> 15)
// with arithmetic shifts, each limited to 0 .. 255. The G terms are summed
// before the one rounding shift.
#pragma once

#include "common/norlakArith.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nrk::color::mcu {

inline uint8_t clamp255(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

struct Terms {
    int32_t r, g, b;
};

inline Terms terms(int32_t cb, int32_t cr)
{
    const int32_t dr = 2 * cr - 255, db = 2 * cb - 255;
    return {sar32(22970 * dr + 16384, 15), sar32(-11700 * dr - 5638 * db + 16384, 15), sar32(29032 * db + 16384, 15)};
}

// Geometry of the MCUs of H x V sampling.
template <unsigned H, unsigned V>
struct Shape {
    static constexpr size_t kWidth = 8 * H, kHeight = 8 * V;
    static constexpr size_t kLumaBytes = 64 * H * V;
    static constexpr size_t kBytes = kLumaBytes + 128;
    static constexpr size_t kCb = kLumaBytes, kCr = kLumaBytes + 64;

    // First luma byte of MCU row r (its left block; the right one is 64
    // bytes on).
    static size_t lumaRow(size_t r) { return (r / 8) * 64 * H + (r % 8) * 8; }
    static size_t chromaRow(size_t r) { return (r / V) * 8; }
    // Luma byte of pixel k of the row that starts at lumaRow(r).
    static size_t lumaAt(size_t k) { return (k / 8) * 64 + k % 8; }
};

// Pixels 0 .. cols-1 of MCU row r into out (3 bytes a pixel), the chroma
// terms once per sample.
template <unsigned H, unsigned V>
inline void mcuRow(const uint8_t* mcu, size_t r, uint8_t* out, size_t cols)
{
    using S = Shape<H, V>;
    const uint8_t* y = mcu + S::lumaRow(r);
    const uint8_t* cb = mcu + S::kCb + S::chromaRow(r);
    const uint8_t* cr = mcu + S::kCr + S::chromaRow(r);
    for (size_t i = 0; i * H < cols; ++i) {
        const Terms t = terms(cb[i], cr[i]);
        for (size_t k = i * H; k < std::min(cols, (i + 1) * H); ++k) {
            const int32_t l = y[S::lumaAt(k)];
            out[3 * k] = clamp255(l + t.r);
            out[3 * k + 1] = clamp255(l + t.g);
            out[3 * k + 2] = clamp255(l + t.b);
        }
    }
}

// Rows 0 .. rows-1 and columns 0 .. cols-1 of one MCU into out, rows
// stride bytes apart.
template <unsigned H, unsigned V>
inline void mcuFrom(const uint8_t* mcu, uint8_t* out, size_t stride, size_t rows, size_t cols)
{
    for (size_t r = 0; r < rows; ++r) mcuRow<H, V>(mcu, r, out + r * stride, cols);
}

// The image of width x height pixels (rows 3 * width bytes apart, no
// stride argument) from its bands of MCUs. Sizes of 0 or above 2^31 - 1
// convert nothing. Each MCU goes to convert(mcu, out, stride, rows, cols)
// with the rows and columns of it that lie inside the image: all of them
// but in the last band and the last MCU of each band.
template <unsigned H, unsigned V, class Convert>
inline void mcuImage(const uint8_t* src, uint32_t width, uint32_t height, uint8_t* dst, Convert convert)
{
    using S = Shape<H, V>;
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return;
    const size_t w = width, h = height;
    const size_t perBand = (w + S::kWidth - 1) / S::kWidth;
    const size_t stride = 3 * w;
    for (size_t y0 = 0; y0 < h; y0 += S::kHeight) {
        const size_t rows = std::min(S::kHeight, h - y0);
        for (size_t m = 0; m < perBand; ++m) {
            const size_t x0 = m * S::kWidth;
            convert(src + m * S::kBytes, dst + y0 * stride + 3 * x0, stride, rows, std::min(S::kWidth, w - x0));
        }
        src += perBand * S::kBytes;
    }
}

} // namespace nrk::color::mcu

// The four conversions, X(name, H, V): members nrkColor<name>toRGB888u8C
// and ...V, each the walk over its own MCU conversion.
#define NRK_MCU_CONVERSIONS(X) \
    X(YCrCbH1V1, 1, 1) \
    X(YCrCbH2V1, 2, 1) \
    X(YCrCbH1V2, 1, 2) \
    X(YCrCbH2V2, 2, 2)
