// Transposes, flips and rotations: the pieces shared by the C and NEON
// implementations. Pixels are E consecutive bytes (E = 1, 2, 3 or 4) and are
// moved as bytes, so a 16-bit or float image may start at any address (the
// interleaved rotation hands byte buffers to the 16-bit flip) and a float's
// bit pattern (NaN payloads included) is moved unchanged. The drivers take
// the bytes between row starts (the pitch) from the members, which know
// whether a stride counts whole elements or bytes.
//
// The drivers here decide what goes where; the C and NEON modules supply the
// row and tile kernels. The scalar loops below are the C kernels and also
// the NEON kernels' remainders, so both give the same bytes by construction.
#pragma once

#include "common/norlakLog.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::layout {

// Bytes between row starts: 16-bit and float images apply the stride in
// whole elements (rounded down), 1- and 3-byte pixels the byte stride. The
// interleaved rotation's 2-byte pixels are 8-bit data: it uses its byte
// strides as they are, not this.
template <size_t E>
inline size_t pitch(uint32_t stride)
{
    if constexpr (E == 2 || E == 4)
        return stride / E * E;
    else
        return stride;
}

template <size_t E>
inline void movePixel(uint8_t* d, const uint8_t* s)
{
    std::memcpy(d, s, E);
}

// ---- Transposes and quarter turns -----------------------------------------

// Where source pixel (y, x) of a W x H image goes, as (row, column) of the
// W x H-pixel destination:
//   kTranspose  (x, y)
//   kRotate90   (x, H-1-y)    clockwise
//   kRotate270  (W-1-x, y)    counter-clockwise
enum class Turn { kTranspose, kRotate90, kRotate270 };

struct Image {
    const uint8_t* src;
    size_t srcPitch;
    uint8_t* dst;
    size_t dstPitch;
    uint32_t width, height;
};

template <size_t E, Turn T>
inline uint8_t* destinationOf(const Image& im, uint32_t y, uint32_t x)
{
    size_t row = x, col = y;
    if constexpr (T == Turn::kRotate90) col = im.height - 1 - y;
    if constexpr (T == Turn::kRotate270) row = im.width - 1 - x;
    return im.dst + row * im.dstPitch + col * E;
}

// Pixel by pixel over source rows [y0, y1) and columns [x0, x1). Along a
// source row the destination moves one row down (up for the 270 turn).
template <size_t E, Turn T>
inline void turnPixels(const Image& im, uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1)
{
    const ptrdiff_t step = T == Turn::kRotate270 ? -static_cast<ptrdiff_t>(im.dstPitch)
                                                 : static_cast<ptrdiff_t>(im.dstPitch);
    for (uint32_t y = y0; y < y1 && x0 < x1; ++y) {
        const uint8_t* s = im.src + y * im.srcPitch + size_t{x0} * E;
        uint8_t* d = destinationOf<E, T>(im, y, x0);
        for (uint32_t i = 0; i < x1 - x0; ++i) movePixel<E>(d + static_cast<ptrdiff_t>(i) * step, s + size_t{i} * E);
    }
}

// Covers source rows [y0, y1) x columns [x0, x1) with n x n tiles,
// tile(y, x) for each, then hands the strip right of the tiles and the strip
// below them to rest(y0, y1, x0, x1). Tiles run along source rows, so reads
// stay sequential.
template <class Tile, class Rest>
inline void coverWithTiles(uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1, uint32_t n, Tile tile, Rest rest)
{
    const uint32_t yEnd = y0 + (y1 - y0) / n * n, xEnd = x0 + (x1 - x0) / n * n;
    for (uint32_t y = y0; y < yEnd; y += n)
        for (uint32_t x = x0; x < xEnd; x += n) tile(y, x);
    if (xEnd < x1 && y0 < yEnd) rest(y0, yEnd, xEnd, x1);
    if (yEnd < y1) rest(yEnd, y1, x0, x1);
}

// The C form: blocks of 16 x 16 pixels keep both the rows read and the rows
// written in cache; inside a block, pixel by pixel.
template <size_t E, Turn T>
inline void turnImageC(const Image& im)
{
    coverWithTiles(
        0, im.height, 0, im.width, 16, [&](uint32_t y, uint32_t x) { turnPixels<E, T>(im, y, y + 16, x, x + 16); },
        [&](uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1) { turnPixels<E, T>(im, y0, y1, x0, x1); });
}

// ---- Flips -------------------------------------------------------------------

// Row kernels of the flips over W pixels; the NEON forms start with whole
// vectors and finish with these loops from pixel x0 on.
template <size_t E>
struct FlipRowsC {
    // d[x] = s[W-1-x] for x0 <= x < W (s and d distinct rows).
    static void reverse(const uint8_t* s, uint8_t* d, uint32_t w, uint32_t x0 = 0)
    {
        for (uint32_t x = x0; x < w; ++x) movePixel<E>(d + size_t{x} * E, s + size_t{w - 1 - x} * E);
    }
    // For x0 <= x < end: a[x] and b[W-1-x] trade places. With a and b two
    // rows and end = W the rows become each other's reverse; with a == b and
    // end = W/2 the row is reversed in place.
    static void exchange(uint8_t* a, uint8_t* b, uint32_t w, uint32_t end, uint32_t x0 = 0)
    {
        uint8_t t[E];
        for (uint32_t x = x0; x < end; ++x) {
            uint8_t* p = a + size_t{x} * E;
            uint8_t* q = b + size_t{w - 1 - x} * E;
            std::memcpy(t, p, E);
            std::memcpy(p, q, E);
            std::memcpy(q, t, E);
        }
    }
    static void swap(uint8_t* a, uint8_t* b, size_t bytes, size_t i0 = 0) { std::swap_ranges(a + i0, a + bytes, b + i0); }
    // Row y of src (rows sp bytes apart) to row h-1-y of dst (dp apart),
    // `bytes` a row.
    static void copyUpsideDown(const uint8_t* src, size_t sp, uint8_t* dst, size_t dp, size_t bytes, uint32_t h)
    {
        for (uint32_t y = 0; y < h; ++y) std::memcpy(dst + (h - 1 - y) * dp, src + y * sp, bytes);
    }
};

// The image flip over the row kernels R (FlipRowsC<E> or a NEON set with the
// same members). Not in place, source row y goes to destination row y or
// H-1-y, reversed or not; in place, rows and pixels trade places pairwise,
// the middle row of an odd height and the middle pixel of an odd width
// staying (but reversed for the combined flip). Unknown directions do
// nothing.
template <size_t E, class R>
inline void flipImage(const uint8_t* src, uint32_t w, uint32_t h, size_t sp, uint8_t* dst, size_t dp, int dir)
{
    if (dir < NORLAK_FLIP_HORIZ || dir > NORLAK_FLIP_BOTH) return;
    const size_t bytes = size_t{w} * E;
    const bool mirror = dir != NORLAK_FLIP_VERT, upsideDown = dir != NORLAK_FLIP_HORIZ;
    if (src != dst) {
        // The direction is settled here, once a call: the vertical flip is
        // a copy of rows in the row kernels' own loop.
        if (!mirror) return R::copyUpsideDown(src, sp, dst, dp, bytes, h);
        if (upsideDown) {
            for (uint32_t y = 0; y < h; ++y) R::reverse(src + y * sp, dst + (h - 1 - y) * dp, w);
        } else {
            for (uint32_t y = 0; y < h; ++y) R::reverse(src + y * sp, dst + y * dp, w);
        }
        return;
    }
    if (!upsideDown) {
        for (uint32_t y = 0; y < h; ++y) R::exchange(dst + y * dp, dst + y * dp, w, w / 2);
        return;
    }
    for (uint32_t y = 0; y < h / 2; ++y) {
        uint8_t* top = dst + y * dp;
        uint8_t* bottom = dst + (h - 1 - y) * dp;
        if (mirror)
            R::exchange(top, bottom, w, w);
        else
            R::swap(top, bottom, bytes);
    }
    if (mirror && h % 2) R::exchange(dst + (h / 2) * dp, dst + (h / 2) * dp, w, w / 2);
}

// In place needs one stride: otherwise the function's message is logged and
// nothing is written (the caller reports it). Returns whether to go on.
inline bool inPlaceStridesAgree(const void* src, const void* dst, uint32_t srcStride, uint32_t dstStride,
                                const char* message)
{
    if (src != dst || srcStride == dstStride) return true;
    logFormat(kLogError, kTagLib, "%s\n", message);
    return false;
}

// The rotation frame shared by the C and NEON members of both rotations:
// quarter(clockwise) turns by 90 or 270 degrees, half() turns by 180. A
// quarter turn cannot be done in place (the destination rows are source
// columns) and an in-place half turn needs one stride; both are refused
// before anything is written.
template <class Quarter, class Half>
inline nrkStatus rotateImage(const void* src, const void* dst, uint32_t srcStride, uint32_t dstStride, int degree,
                             Quarter quarter, Half half)
{
    switch (degree) {
    case NORLAK_ROTATE_90:
    case NORLAK_ROTATE_270:
        if (src == dst) return NORLAK_EBADPARAM;
        quarter(degree == NORLAK_ROTATE_90);
        return NORLAK_SUCCESS;
    case NORLAK_ROTATE_180:
        if (src == dst && srcStride != dstStride) return NORLAK_EBADPARAM;
        half();
        return NORLAK_SUCCESS;
    default:
        return NORLAK_EBADPARAM;
    }
}

// ---- The members ---------------------------------------------------------------

// A kernel set K supplies K::turn<E, T>(Image) and the flip row kernels
// K::Rows<E>; the twelve members of one kind are the same frames over it.
template <size_t E, class K, Turn T = Turn::kTranspose>
inline void turnImage(const void* src, uint32_t w, uint32_t h, size_t srcPitch, void* dst, size_t dstPitch)
{
    K::template turn<E, T>(
        Image{static_cast<const uint8_t*>(src), srcPitch, static_cast<uint8_t*>(dst), dstPitch, w, h});
}

// The public transposes: strides in whole elements for 16-bit and float.
template <size_t E, class K>
inline void transposeMember(const void* src, uint32_t w, uint32_t h, uint32_t srcStride, void* dst,
                            uint32_t dstStride)
{
    turnImage<E, K>(src, w, h, pitch<E>(srcStride), dst, pitch<E>(dstStride));
}

template <size_t E, class K>
inline bool flipMember(const void* src, uint32_t w, uint32_t h, uint32_t srcStride, void* dst, uint32_t dstStride,
                       int dir, const char* message)
{
    if (!inPlaceStridesAgree(src, dst, srcStride, dstStride, message)) return false;
    flipImage<E, typename K::template Rows<E>>(static_cast<const uint8_t*>(src), w, h, pitch<E>(srcStride),
                                               static_cast<uint8_t*>(dst), pitch<E>(dstStride), dir);
    return true;
}

// Both rotations are of 8-bit images: pixel (x, y) starts y * stride +
// x * E bytes in, whatever the stride (an odd one with 2-byte pixels too).
template <size_t E, class K>
inline nrkStatus rotateMember(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                              uint32_t dstStride, int degree)
{
    return rotateImage(
        src, dst, srcStride, dstStride, degree,
        [&](bool clockwise) {
            if (clockwise)
                turnImage<E, K, Turn::kRotate90>(src, w, h, srcStride, dst, dstStride);
            else
                turnImage<E, K, Turn::kRotate270>(src, w, h, srcStride, dst, dstStride);
        },
        [&] {
            // Through the public entry, as a caller would flip. The 16-bit
            // flip steps whole elements, so a 2-byte-pixel image with an odd
            // stride is flipped here, on its byte strides.
            if constexpr (E == 1)
                nrkFlipu8(src, w, h, srcStride, dst, dstStride, NORLAK_FLIP_BOTH);
            else if (srcStride % 2 == 0 && dstStride % 2 == 0)
                nrkFlipu16(reinterpret_cast<const uint16_t*>(src), w, h, srcStride, reinterpret_cast<uint16_t*>(dst),
                           dstStride, NORLAK_FLIP_BOTH);
            else
                flipImage<E, typename K::template Rows<E>>(src, w, h, srcStride, dst, dstStride, NORLAK_FLIP_BOTH);
        });
}

} // namespace nrk::layout

// Defines the twelve table members of suffix S (C or V) over the kernel set K.
// The RGB888 flip refuses an unknown direction: it would otherwise report
// success having written nothing.
#define NRK_LAYOUT_MEMBERS(S, K) \
    void nrkTransposeu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, uint32_t ds) \
    { \
        nrk::layout::transposeMember<1, K>(src, w, h, ss, dst, ds); \
    } \
    void nrkTransposeu16##S(const uint16_t* src, uint32_t w, uint32_t h, uint32_t ss, uint16_t* dst, uint32_t ds) \
    { \
        nrk::layout::transposeMember<2, K>(src, w, h, ss, dst, ds); \
    } \
    void nrkTransposef32##S(const float32_t* src, uint32_t w, uint32_t h, uint32_t ss, float32_t* dst, uint32_t ds) \
    { \
        nrk::layout::transposeMember<4, K>(src, w, h, ss, dst, ds); \
    } \
    nrkStatus nrkTransposeu8_v2##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, uint32_t ds) \
    { \
        nrkTransposeu8##S(src, w, h, ss, dst, ds); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkTransposeu16_v2##S(const uint16_t* src, uint32_t w, uint32_t h, uint32_t ss, uint16_t* dst, \
                                    uint32_t ds) \
    { \
        nrkTransposeu16##S(src, w, h, ss, dst, ds); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkTransposef32_v2##S(const float32_t* src, uint32_t w, uint32_t h, uint32_t ss, float32_t* dst, \
                                    uint32_t ds) \
    { \
        nrkTransposef32##S(src, w, h, ss, dst, ds); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkTransposeRGB888u8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, \
                                      uint32_t ds) \
    { \
        nrk::layout::transposeMember<3, K>(src, w, h, ss, dst, ds); \
        return NORLAK_SUCCESS; \
    } \
    void nrkFlipu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, uint32_t ds, \
                      nrkFlipDir dir) \
    { \
        nrk::layout::flipMember<1, K>(src, w, h, ss, dst, ds, dir, \
                                      "Error: nrkFlipu8 - Try to do in place but srcStride != dstStride"); \
    } \
    void nrkFlipu16##S(const uint16_t* src, uint32_t w, uint32_t h, uint32_t ss, uint16_t* dst, uint32_t ds, \
                       nrkFlipDir dir) \
    { \
        nrk::layout::flipMember<2, K>(src, w, h, ss, dst, ds, dir, \
                                      "Error: nrkFlipu16 - Try to do in place but srcStride != dstStride"); \
    } \
    nrkStatus nrkFlipRGB888u8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, uint32_t ds, \
                                 nrkFlipDir dir) \
    { \
        if (!nrk::layout::flipMember<3, K>(src, w, h, ss, dst, ds, dir, \
                                           "Error: nrkFlipRGB888u8 - Try to do in place but srcStride != dstStride")) \
            return NORLAK_EBADPARAM; \
        return dir >= NORLAK_FLIP_HORIZ && dir <= NORLAK_FLIP_BOTH ? NORLAK_SUCCESS : NORLAK_EBADPARAM; \
    } \
    nrkStatus nrkRotateImageu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, uint32_t ds, \
                                  nrkRotateDegree degree) \
    { \
        return nrk::layout::rotateMember<1, K>(src, w, h, ss, dst, ds, degree); \
    } \
    nrkStatus nrkRotateImageInterleavedu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t ss, uint8_t* dst, \
                                             uint32_t ds, nrkRotateDegree degree) \
    { \
        return nrk::layout::rotateMember<2, K>(src, w, h, ss, dst, ds, degree); \
    }
