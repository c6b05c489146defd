// Affine warps, patch extraction and the SE2 Jacobian: the code shared by
// the C and NEON members.
//
// Clipped affine warps carry positions in Q16 (1.0 = 0x10000): each matrix
// entry becomes trunc(a·65536) once (saturating, NaN to 0), rows start at
// (a2, a5) + y·(a1, a4) and a step to the right adds (a0, a3), exactly (64
// bits). A row is filled with the background first; its span, the columns
// that map inside, is solved per row from the exact positions, and only the
// span is sampled. Span positions are still clamped into the source before
// they are read (for a position inside, the clamp changes nothing).
//
// Neighbours of weight 0 are never read outside the image: a sample whose
// fraction is 0 in a direction takes its own column (row) for the neighbour
// in that direction, which every formula here multiplies by 0.
#pragma once

#include "common/norlakArith.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::affine {

inline int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t wrapMul(int32_t a, uint32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * b); }

inline int32_t q16(float a) { return cvtF32ToS32(a * 65536.0f); }

// ---- Clipped affine frame ----------------------------------------------------

// Q16 positions are exact in 64 bits: a row start A2 + y A1 stays within
// 2^63 for any y below 2^32, and the columns of a row that map inside are
// found by division (128-bit), so neither a wide destination nor a large
// entry wraps a position back into the source.
struct ClipFrame {
    int32_t a[6];          // Q16 matrix
    int64_t loX, hiX;      // inside: loX <= P <= hiX (an empty range for an empty source)
    int64_t loY, hiY;
    int64_t clampX, clampY; // (size - 1) << 16, at least 0
    uint32_t srcWidth, srcHeight;
    bool nearest;
    // Every inside position, and its rounding for nearest neighbour, fits
    // int32 (both source sides at most 32768): the 32-bit vector lanes are
    // then exact along a span.
    bool narrow;

    ClipFrame(const float* m, uint32_t sw, uint32_t sh, bool nn) : srcWidth(sw), srcHeight(sh), nearest(nn)
    {
        for (int i = 0; i < 6; ++i) a[i] = q16(m[i]);
        // Nearest neighbour: the position rounded half up, (P + 2^15) >> 16,
        // lies in the image; bilinear: 0 <= P <= (size - 1) << 16.
        loX = nn ? -0x8000 : 0;
        loY = loX;
        hiX = nn ? int64_t{sw} * 65536 - 0x8001 : (int64_t{sw} - 1) * 65536;
        hiY = nn ? int64_t{sh} * 65536 - 0x8001 : (int64_t{sh} - 1) * 65536;
        clampX = std::max<int64_t>((int64_t{sw} - 1) * 65536, 0);
        clampY = std::max<int64_t>((int64_t{sh} - 1) * 65536, 0);
        narrow = sw <= 32768 && sh <= 32768;
    }

    int64_t rowX(uint32_t y) const { return int64_t{a[2]} + int64_t{y} * a[1]; }
    int64_t rowY(uint32_t y) const { return int64_t{a[5]} + int64_t{y} * a[4]; }
};

// Floor and ceiling of n / d for d != 0.
inline __int128 floorDiv(__int128 n, __int128 d)
{
    const __int128 q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}
inline __int128 ceilDiv(__int128 n, __int128 d)
{
    const __int128 q = n / d;
    return (n % d != 0 && ((n < 0) == (d < 0))) ? q + 1 : q;
}

// Narrows [first, end) to the columns x with lo <= r + x·step <= hi.
inline void clipAxis(int64_t r, int32_t step, int64_t lo, int64_t hi, __int128& first, __int128& end)
{
    if (step == 0) {
        if (r < lo || r > hi) end = first;
        return;
    }
    const __int128 a = lo - __int128{r}, b = hi - __int128{r};
    const __int128 from = step > 0 ? ceilDiv(a, step) : ceilDiv(b, step);
    const __int128 to = (step > 0 ? floorDiv(b, step) : floorDiv(a, step)) + 1;
    first = std::max(first, from);
    end = std::min(end, to);
}

// The inside columns [left, right) of a row and the position of the left one.
struct Span {
    uint32_t left, right;
    int64_t px, py;
};

// Every column of [left, right) maps inside and no other does; a row with
// none gives [dstWidth, dstWidth).
inline Span searchRow(const ClipFrame& f, uint32_t dstWidth, int64_t rowX, int64_t rowY)
{
    __int128 first = 0, end = dstWidth;
    clipAxis(rowX, f.a[0], f.loX, f.hiX, first, end);
    clipAxis(rowY, f.a[3], f.loY, f.hiY, first, end);
    if (first >= end) return {dstWidth, dstWidth, 0, 0};
    const uint32_t left = static_cast<uint32_t>(first);
    return {left, static_cast<uint32_t>(end), rowX + int64_t{left} * f.a[0], rowY + int64_t{left} * f.a[3]};
}

// The four taps and fractions of a bilinear span position (clamped first:
// for a position inside, the clamp changes nothing).
struct Taps {
    int32_t c00, c01, c10, c11;
    int32_t fx, fy;
};

inline size_t clippedOffset(const ClipFrame& f, size_t stride, int64_t& px, int64_t& py)
{
    px = std::clamp<int64_t>(px, 0, f.clampX);
    py = std::clamp<int64_t>(py, 0, f.clampY);
    return static_cast<size_t>(py >> 16) * stride + static_cast<size_t>(px >> 16);
}

inline Taps tapsAt(const uint8_t* src, size_t stride, const ClipFrame& f, int64_t px, int64_t py)
{
    const uint8_t* p = src + clippedOffset(f, stride, px, py);
    const int32_t fx = static_cast<int32_t>(px & 0xFFFF), fy = static_cast<int32_t>(py & 0xFFFF);
    const size_t right = fx ? 1 : 0, below = fy ? stride : 0;
    return {p[0], p[right], p[below], p[below + right], fx, fy};
}

// c00 + round(fx·(c01 - c00) / 65536), arithmetic shifts throughout.
inline int32_t blendHorizontal(int32_t c00, int32_t c01, int32_t fx)
{
    return c00 + sar32(fx * (c01 - c00) + 0x8000, 16);
}

// Seven fraction bits kept between the two passes.
inline int32_t blendSevenBit(int32_t c00, int32_t c01, int32_t c10, int32_t c11, int32_t fx, int32_t fy)
{
    const int32_t top = (c00 << 7) + sar32(fx * (c01 - c00) + 256, 9);
    const int32_t bottom = (c10 << 7) + sar32(fx * (c11 - c10) + 256, 9);
    return sar32(top + sar32((bottom - top) * fy + 0x8000, 16) + 64, 7);
}

// The first pixel of a span: exact along an axis it does not leave.
inline uint8_t firstOfSpan(const Taps& t)
{
    if (t.fx == 0 && t.fy == 0) return static_cast<uint8_t>(t.c00);
    if (t.fy == 0) return static_cast<uint8_t>(blendHorizontal(t.c00, t.c01, t.fx));
    if (t.fx == 0) return static_cast<uint8_t>(blendHorizontal(t.c00, t.c10, t.fy));
    return static_cast<uint8_t>(blendSevenBit(t.c00, t.c01, t.c10, t.c11, t.fx, t.fy));
}

// The later pixels of a span use one formula: horizontal when the row never
// leaves its source row (vertical step and the second pixel's vertical
// fraction without fraction bits), else the seven-bit one.
inline bool rowIsHorizontal(const ClipFrame& f, const Span& s)
{
    return (f.a[3] & 0xFFFF) == 0 && ((s.py + f.a[3]) & 0xFFFF) == 0;
}

inline uint8_t laterOfSpan(const Taps& t, bool horizontal)
{
    return static_cast<uint8_t>(horizontal ? blendHorizontal(t.c00, t.c01, t.fx)
                                           : blendSevenBit(t.c00, t.c01, t.c10, t.c11, t.fx, t.fy));
}

// Nearest neighbour of a span position (rounded half up, clamped).
inline int32_t lastIndex(uint32_t size) { return static_cast<int32_t>(std::min<uint32_t>(size - 1, INT32_MAX)); }

inline uint8_t nearestAt(const uint8_t* src, size_t stride, const ClipFrame& f, int64_t px, int64_t py)
{
    const int64_t ix = std::clamp<int64_t>(sar64(px + 0x8000, 16), 0, int64_t{f.srcWidth} - 1);
    const int64_t iy = std::clamp<int64_t>(sar64(py + 0x8000, 16), 0, int64_t{f.srcHeight} - 1);
    return src[static_cast<size_t>(iy) * stride + static_cast<size_t>(ix)];
}

// Pixels [from, right) of a span starting at the span's left position.
inline void spanTailC(const uint8_t* src, size_t stride, const ClipFrame& f, const Span& s, uint32_t from,
                      uint8_t* out, bool horizontal)
{
    int64_t px = s.px + int64_t{from - s.left} * f.a[0], py = s.py + int64_t{from - s.left} * f.a[3];
    for (uint32_t x = from; x < s.right; ++x) {
        out[x] = f.nearest ? nearestAt(src, stride, f, px, py)
                           : laterOfSpan(tapsAt(src, stride, f, px, py), horizontal);
        px += f.a[0];
        py += f.a[3];
    }
}

// The first two versions of one kind (suffix S): bilinear, then an
// undefined border, handed to the third.
#define NRK_CLIPPED_AFFINE_EARLIER_MEMBERS(S) \
    nrkStatus nrkTransformAffineClippedu8_v2##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                                uint32_t srcStride, const float32_t* affineMatrix, uint8_t* dst, \
                                                uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, \
                                                uint32_t* dstBorder, nrkInterpolationType interpolation) \
    { \
        return nrkTransformAffineClippedu8_v3##S(src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, \
                                                 dstHeight, dstStride, dstBorder, interpolation, \
                                                 NORLAK_BORDER_UNDEFINED, 0); \
    } \
    void nrkTransformAffineClippedu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                        const float32_t* affineMatrix, uint8_t* dst, uint32_t dstWidth, \
                                        uint32_t dstHeight, uint32_t dstStride, uint32_t* dstBorder) \
    { \
        nrkTransformAffineClippedu8_v2##S(src, srcWidth, srcHeight, srcStride, affineMatrix, dst, dstWidth, dstHeight, \
                                          dstStride, dstBorder, NORLAK_INTERPOLATION_TYPE_BILINEAR); \
    } \
    static_assert(true)

// ---- 8x8 patch -------------------------------------------------------------------

// Patch pixel (u, v) samples (x, y) + (u - 4)·(a, c) + (v - 4)·(b, d), Q16.
// The corners must lie in [0, (size - 1) << 16], tested in 64 bits.
inline bool patch8x8Inside(uint32_t w, uint32_t h, const int32_t* pos, const int32_t* m)
{
    const int64_t maxX = (int64_t{w} - 1) * 65536, maxY = (int64_t{h} - 1) * 65536;
    for (int v : {-4, 3})
        for (int u : {-4, 3}) {
            const int64_t X = int64_t{pos[0]} + int64_t{u} * m[0] + int64_t{v} * m[1];
            const int64_t Y = int64_t{pos[1]} + int64_t{u} * m[2] + int64_t{v} * m[3];
            if (X < 0 || X > maxX || Y < 0 || Y > maxY) return false;
        }
    return true;
}

// top = p00 + ((fx·(p01 - p00)) >> 8) and so on, 8-bit fractions.
inline uint8_t patch8x8Pixel(const uint8_t* src, size_t stride, int64_t X, int64_t Y)
{
    const int32_t fx = static_cast<int32_t>((X >> 8) & 0xFF), fy = static_cast<int32_t>((Y >> 8) & 0xFF);
    const uint8_t* p = src + static_cast<size_t>(Y >> 16) * stride + static_cast<size_t>(X >> 16);
    const size_t right = fx ? 1 : 0, below = fy ? stride : 0;
    const int32_t top = p[0] + sar32(fx * (p[right] - p[0]), 8);
    const int32_t bottom = p[below] + sar32(fx * (p[below + right] - p[below]), 8);
    return static_cast<uint8_t>(top + sar32(fy * (bottom - top), 8));
}

// ---- Any-size patch ----------------------------------------------------------------

// The corner test and the patch's first position. Per coordinate, with r and
// t the components of the x and y directions (a0, a2) and (a1, a3):
// P00 = pos - (r·ex + t·ey), PR = (r·(ex - 1) - t·ey) + pos,
// PT = (t·(ey - 1) - r·ex) + pos, PRT = (r·(ex - 1) + t·(ey - 1)) + pos, each
// in [0, size] (a NaN fails).
inline bool patchCorners(uint32_t w, uint32_t h, const float* pos, const float* a, uint32_t pw, uint32_t ph,
                         float* start)
{
    const float ex = static_cast<float>(pw) * 0.5f, ey = static_cast<float>(ph) * 0.5f;
    const float size[2] = {static_cast<float>(w), static_cast<float>(h)};
    for (int k = 0; k < 2; ++k) {
        const float r = a[2 * k], t = a[2 * k + 1], p = pos[k];
        const float corners[4] = {p - (r * ex + t * ey), (r * (ex - 1.0f) - t * ey) + p, (t * (ey - 1.0f) - r * ex) + p,
                                  (r * (ex - 1.0f) + t * (ey - 1.0f)) + p};
        for (float c : corners)
            if (!(c >= 0.0f && c <= size[k])) return false;
        start[k] = corners[0];
    }
    return true;
}

// Truncated position, the last column (row) supplying the neighbour the
// image lacks; the blend is truncated and saturated to 0..255.
inline uint8_t patchPixel(const uint8_t* src, size_t stride, int32_t lastX, int32_t lastY, float x, float y)
{
    const int32_t i = cvtF32ToS32(x), j = cvtF32ToS32(y);
    const float fx = x - static_cast<float>(i), fy = y - static_cast<float>(j);
    const int32_t i0 = std::clamp(i, 0, lastX), j0 = std::clamp(j, 0, lastY);
    const int32_t i1 = std::min(i0 + 1, lastX), j1 = std::min(j0 + 1, lastY);
    const uint8_t* r0 = src + static_cast<size_t>(j0) * stride;
    const uint8_t* r1 = src + static_cast<size_t>(j1) * stride;
    const float p00 = r0[i0], p01 = r0[i1], p10 = r1[i0], p11 = r1[i1];
    const float top = (p01 - p00) * fx + p00;
    const float bottom = (p11 - p10) * fx + p10;
    return static_cast<uint8_t>(std::min<uint32_t>(cvtF32ToU32((bottom - top) * fy + top), 255));
}

// ---- SE2 Jacobian ------------------------------------------------------------------

// The ten sums of the normal equations, in 64 bits wrapping (the row sums of
// gθ² alone pass 2^31 on VGA images).
struct Se2Sums {
    uint64_t xx, xy, xt, yy, yt, tt, xe, ye, te, absE;
};

// Columns of row y: from max(L-, L+, L + 1) to min(R-, R+, R - 1), kept in
// 1 .. width - 2 so that every neighbour lies in the image.
inline void se2Columns(const uint16_t* border, uint32_t y, uint32_t width, uint32_t& from, uint32_t& to)
{
    const uint32_t l = std::max<uint32_t>({border[2 * (y - 1)], border[2 * (y + 1)], uint32_t{border[2 * y]} + 1, 1u});
    const uint32_t r = std::min<uint32_t>({border[2 * (y - 1) + 1], border[2 * (y + 1) + 1],
                                           border[2 * y + 1] ? uint32_t{border[2 * y + 1]} - 1 : 0u,
                                           width >= 2 ? width - 1 : 0u});
    from = l;
    to = r > l ? r : l;
}

struct Se2Row {
    const uint8_t* up; // warped rows y - 1, y, y + 1
    const uint8_t* w;
    const uint8_t* down;
    const uint8_t* t; // target row y
    const int16_t* dx;
    const int16_t* dy;
    int32_t dyc; // y - cy
    int32_t cx;
};

inline void se2Column(const Se2Row& r, uint32_t x, Se2Sums& s)
{
    const int32_t gx = (r.w[x + 1] - r.w[x - 1]) + r.dx[x];
    const int32_t gy = (r.down[x] - r.up[x]) + r.dy[x];
    const int32_t e = r.w[x] - r.t[x];
    const int32_t gt = wrapSub(wrapMul(gy, static_cast<uint32_t>(wrapSub(static_cast<int32_t>(x), r.cx))),
                               wrapMul(gx, static_cast<uint32_t>(r.dyc)));
    auto mul = [](int32_t a, int32_t b) { return static_cast<uint64_t>(int64_t{a} * int64_t{b}); };
    s.xx += mul(gx, gx);
    s.xy += mul(gx, gy);
    s.xt += mul(gx, gt);
    s.yy += mul(gy, gy);
    s.yt += mul(gy, gt);
    s.tt += mul(gt, gt);
    s.xe += mul(gx, e);
    s.ye += mul(gy, e);
    s.te += mul(gt, e);
    s.absE += static_cast<uint64_t>(e < 0 ? -e : e);
}

// Each total as a float times 1/65025 (|e| times 1/255); the lower triangle
// of the symmetric matrix is 0.
inline void se2Write(const Se2Sums& s, uint32_t count, float* jtj, float* jte, float* error, uint32_t* numPixels)
{
    constexpr float kScale = 1.0f / 65025.0f, kScaleError = 1.0f / 255.0f;
    auto f = [](uint64_t v) { return static_cast<float>(static_cast<int64_t>(v)); };
    jtj[0] = f(s.xx) * kScale;
    jtj[1] = f(s.xy) * kScale;
    jtj[2] = f(s.xt) * kScale;
    jtj[3] = 0.0f;
    jtj[4] = f(s.yy) * kScale;
    jtj[5] = f(s.yt) * kScale;
    jtj[6] = 0.0f;
    jtj[7] = 0.0f;
    jtj[8] = f(s.tt) * kScale;
    jte[0] = f(s.xe) * kScale;
    jte[1] = f(s.ye) * kScale;
    jte[2] = f(s.te) * kScale;
    *error = f(s.absE) * kScaleError;
    *numPixels = count;
}

// The image walk; Row(rowView, from, to, sums) adds the columns of one row.
template <class RowSums>
void jacobianSE2(const uint8_t* warped, const uint16_t* border, const uint8_t* target, const int16_t* dx,
                 const int16_t* dy, uint32_t width, uint32_t height, uint32_t stride, float* jtj, float* jte,
                 float* error, uint32_t* numPixels, RowSums rowSums)
{
    if ((width & 1) || (height & 1)) return;
    Se2Sums sums{};
    uint32_t count = 0;
    const int32_t cx = static_cast<int32_t>(width / 2), cy = static_cast<int32_t>(height / 2);
    for (uint32_t y = 1; y + 1 < height; ++y) {
        uint32_t from, to;
        se2Columns(border, y, width, from, to);
        if (from >= to) continue;
        const size_t at = size_t{y} * stride;
        const Se2Row row{warped + at - stride, warped + at, warped + at + stride, target + at, dx + at, dy + at,
                         wrapSub(static_cast<int32_t>(y), cy), cx};
        rowSums(row, from, to, sums);
        count += to - from;
    }
    se2Write(sums, count, jtj, jte, error, numPixels);
}

} // namespace nrk::affine
