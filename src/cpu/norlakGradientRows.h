// 3x3 gradient operators of an 8-bit image (central differences, Sobel,
// Scharr), the ways their results are stored, and the image walk shared by
// the portable and NEON members. A row kernel set (portable or NEON) only
// decides how a run of interior columns is computed; the NEON kernels
// finish each row with rowFrom below, so both give the same values.
//
// Indices: a, b, d are the source rows y-1, y, y+1 (column 0); x is the
// centre column, 1 <= x <= width-2. Row offsets are formed in size_t: a
// 32-bit product of a row index and a stride would wrap at 4 GiB.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakArith.h"
#include "cpu/norlakConvSep.h"

#include <cstddef>
#include <cstdint>

namespace nrk::gradient {

// ---- Operators: gx (right minus left) and gy (bottom minus top) ----------

struct Central {
    static void at(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t x, int32_t* gx, int32_t* gy)
    {
        *gx = b[x + 1] - b[x - 1];
        *gy = d[x] - a[x];
    }
};

// Gx = (TR - TL) + 2 (R - L) + (BR - BL), Gy = (BL - TL) + 2 (B - T) + (BR - TR):
// both in [-1020, 1020].
struct Sobel {
    static void at(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t x, int32_t* gx, int32_t* gy)
    {
        *gx = (a[x + 1] - a[x - 1]) + 2 * (b[x + 1] - b[x - 1]) + (d[x + 1] - d[x - 1]);
        *gy = (d[x - 1] - a[x - 1]) + 2 * (d[x] - a[x]) + (d[x + 1] - a[x + 1]);
    }
};

// Weights 3, 10, 3 across the derivative: both in [-4080, 4080].
struct Scharr {
    static void at(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t x, int32_t* gx, int32_t* gy)
    {
        *gx = 3 * (a[x + 1] - a[x - 1]) + 10 * (b[x + 1] - b[x - 1]) + 3 * (d[x + 1] - d[x - 1]);
        *gy = 3 * (d[x - 1] - a[x - 1]) + 10 * (d[x] - a[x]) + 3 * (d[x + 1] - a[x + 1]);
    }
};

// ---- Sinks: where and how a result is stored ------------------------------

// Planar integer planes (row pointers at column 0), the values shifted
// right arithmetically: Shift 3 is floor(g / 8), so -1020 gives -128. A null
// plane is not written (the Sobel u8s16 filters take one plane alone).
template <class T, int Shift>
struct Planar {
    T* dx;
    T* dy;
    void put(size_t x, int32_t gx, int32_t gy)
    {
        if (dx) dx[x] = static_cast<T>(sar32(gx, Shift));
        if (dy) dy[x] = static_cast<T>(sar32(gy, Shift));
    }
};

// Float planes; scale 1 or 0.125, both exact on these integers.
struct PlanarF32 {
    float* dx;
    float* dy;
    float scale;
    void put(size_t x, int32_t gx, int32_t gy)
    {
        dx[x] = static_cast<float>(gx) * scale;
        dy[x] = static_cast<float>(gy) * scale;
    }
};

// Interleaved (dx, dy) pairs packed from the first element of the output
// row: interior column x at element 2 (x - 1).
template <class T, int Shift>
struct Interleaved {
    T* g;
    void put(size_t x, int32_t gx, int32_t gy)
    {
        g[2 * (x - 1)] = static_cast<T>(sar32(gx, Shift));
        g[2 * (x - 1) + 1] = static_cast<T>(sar32(gy, Shift));
    }
};

struct InterleavedF32 {
    float* g;
    float scale;
    void put(size_t x, int32_t gx, int32_t gy)
    {
        g[2 * (x - 1)] = static_cast<float>(gx) * scale;
        g[2 * (x - 1) + 1] = static_cast<float>(gy) * scale;
    }
};

// Edge strength min(|Gx| + |Gy|, 255).
struct Strength {
    uint8_t* d;
    void put(size_t x, int32_t gx, int32_t gy)
    {
        const int32_t s = (gx < 0 ? -gx : gx) + (gy < 0 ? -gy : gy);
        d[x] = static_cast<uint8_t>(s > 255 ? 255 : s);
    }
};

// Centre columns x0 <= x < x1 of one row, one at a time.
template <class Op, class Sink>
inline void rowFrom(const uint8_t* a, const uint8_t* b, const uint8_t* d, Sink& sink, size_t x0, size_t x1)
{
    for (size_t x = x0; x < x1; ++x) {
        int32_t gx, gy;
        Op::at(a, b, d, x, &gx, &gy);
        sink.put(x, gx, gy);
    }
}

// ---- Float source Sobel ---------------------------------------------------
// Rows t, m, b (y-1, y, y+1). The interior of a row is floor((w-2)/4) groups
// of four columns from column 1, then the (w-2) mod 4 columns left, with two
// evaluation orders, single precision, no contraction. Both row kernel sets
// keep the split, so they agree bit for bit.

// Group order at one column: s_c = (B_c + T_c) + M_c * 2, d_c = B_c - T_c;
// dx = (s_{x+1} - s_{x-1}) * 0.125, dy = ((d_{x-1} + d_{x+1}) + d_x * 2) * 0.125.
inline void sobelF32GroupColumn(const float* t, const float* m, const float* b, float* dx, float* dy, size_t x)
{
    const float sl = (b[x - 1] + t[x - 1]) + m[x - 1] * 2.0f;
    const float sr = (b[x + 1] + t[x + 1]) + m[x + 1] * 2.0f;
    const float dl = b[x - 1] - t[x - 1], dc = b[x] - t[x], dr = b[x + 1] - t[x + 1];
    dx[x] = (sr - sl) * 0.125f;
    dy[x] = ((dl + dr) + dc * 2.0f) * 0.125f;
}

// Order of the columns after the last group: 2 v is v + v.
inline void sobelF32TailColumn(const float* t, const float* m, const float* b, float* dx, float* dy, size_t x)
{
    const float mm = m[x + 1] - m[x - 1];
    dx[x] = (((mm + mm) + (t[x + 1] - t[x - 1])) + (b[x + 1] - b[x - 1])) * 0.125f;
    const float bc = b[x] - t[x];
    dy[x] = (((bc + bc) + (b[x + 1] - t[x + 1])) + (b[x - 1] - t[x - 1])) * 0.125f;
}

// First column after the groups of a row of the given width (>= 3).
inline size_t sobelF32TailStart(size_t width) { return 1 + 4 * ((width - 2) / 4); }

inline void sobelF32TailFrom(const float* t, const float* m, const float* b, float* dx, float* dy, size_t width)
{
    for (size_t x = sobelF32TailStart(width); x + 1 < width; ++x) sobelF32TailColumn(t, m, b, dx, dy, x);
}

// ---- Walks ------------------------------------------------------------------

// fn(y, a, b, d) for the interior rows 1 .. h-2; nothing for images with
// fewer than three rows or columns.
template <class Fn>
inline void forInteriorRows(const uint8_t* src, uint32_t width, uint32_t height, uint32_t stride, Fn fn)
{
    if (width < 3 || height < 3) return;
    const size_t s = stride;
    for (size_t y = 1; y + 1 < height; ++y) fn(y, src + (y - 1) * s, src + y * s, src + (y + 1) * s);
}

// The members of the gradient family over one row kernel set Rows:
//   Rows::row<Op>(a, b, d, width, sink)   centre columns 1 .. width-2
//   Rows::sobelF32Row(t, m, b, width, dx, dy)
//   Rows::engine                          the separable convolution engine
// (cpu/norlakEdgeMembers.def lists the members and their calls).
template <class Rows>
struct Members {
    template <class Op, class T, int Shift>
    static void planar(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, T* dx, T* dy, uint32_t dxyStride)
    {
        const size_t e = dxyStride / sizeof(T);
        forInteriorRows(src, w, h, srcStride, [&](size_t y, const uint8_t* a, const uint8_t* b, const uint8_t* d) {
            Planar<T, Shift> sink{dx ? dx + y * e : nullptr, dy ? dy + y * e : nullptr};
            Rows::template row<Op>(a, b, d, w, sink);
        });
    }

    template <class Op>
    static void planarF32(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, float* dx, float* dy,
                          uint32_t dxyStride, float scale)
    {
        const size_t e = dxyStride / sizeof(float);
        forInteriorRows(src, w, h, srcStride, [&](size_t y, const uint8_t* a, const uint8_t* b, const uint8_t* d) {
            PlanarF32 sink{dx + y * e, dy + y * e, scale};
            Rows::template row<Op>(a, b, d, w, sink);
        });
    }

    template <class Op, class T, int Shift>
    static void interleaved(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, T* g, uint32_t gradStride)
    {
        const size_t e = gradStride / sizeof(T);
        forInteriorRows(src, w, h, srcStride, [&](size_t y, const uint8_t* a, const uint8_t* b, const uint8_t* d) {
            Interleaved<T, Shift> sink{g + (y - 1) * e};
            Rows::template row<Op>(a, b, d, w, sink);
        });
    }

    template <class Op>
    static void interleavedF32(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, float* g,
                               uint32_t gradStride, float scale)
    {
        const size_t e = gradStride / sizeof(float);
        forInteriorRows(src, w, h, srcStride, [&](size_t y, const uint8_t* a, const uint8_t* b, const uint8_t* d) {
            InterleavedF32 sink{g + (y - 1) * e, scale};
            Rows::template row<Op>(a, b, d, w, sink);
        });
    }

    static void strength(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                         uint32_t dstStride)
    {
        forInteriorRows(src, w, h, srcStride, [&](size_t y, const uint8_t* a, const uint8_t* b, const uint8_t* d) {
            Strength sink{dst + y * size_t{dstStride}};
            Rows::template row<Sobel>(a, b, d, w, sink);
        });
    }

    static void sobelF32FromF32(const float* src, uint32_t w, uint32_t h, uint32_t srcStride, float* dx, float* dy,
                                uint32_t dxyStride)
    {
        if (w < 3 || h < 3) return;
        const size_t s = srcStride / sizeof(float), e = dxyStride / sizeof(float);
        for (size_t y = 1; y + 1 < h; ++y)
            Rows::sobelF32Row(src + (y - 1) * s, src + y * s, src + (y + 1) * s, w, dx + y * e, dy + y * e);
    }

    template <class Op>
    static nrkStatus planarF32Status(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, float* dx,
                                     float* dy, uint32_t dxyStride, float scale)
    {
        planarF32<Op>(src, w, h, srcStride, dx, dy, dxyStride, scale);
        return NORLAK_SUCCESS;
    }

    // The 5x5 and 7x7 Sobel u8s16 filters: the engine of the same kind
    // over the whole image.
    static nrkStatus sobelByEngine(uint32_t size, const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride,
                                   int16_t* dx, int16_t* dy, uint32_t dxyStride, nrkBorderType borderType,
                                   uint8_t borderValue)
    {
        return convsep::sobelByEngine(Rows::engine, size, src, w, h, srcStride, dx, dy, dxyStride, borderType,
                                      borderValue, NORLAK_FILTER_ALL);
    }

    // The 3x3 Sobel u8s16 filter: the border through the engine (region
    // BORDER, nothing for the undefined border type), the interior here,
    // where both planes share one pass over the source.
    static nrkStatus sobel3x3(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* dx, int16_t* dy,
                              uint32_t dxyStride, nrkBorderType borderType, uint8_t borderValue)
    {
        if (!src || (!dx && !dy)) return NORLAK_EBADPARAM;
        const nrkStatus border = convsep::sobelByEngine(Rows::engine, 3, src, w, h, srcStride, dx, dy, dxyStride,
                                                        borderType, borderValue, NORLAK_FILTER_BORDER);
        if (border != NORLAK_SUCCESS) return border;
        planar<Sobel, int16_t, 0>(src, w, h, srcStride, dx, dy, dxyStride);
        return NORLAK_SUCCESS;
    }
};

// The portable row kernels.
struct ScalarRows {
    static constexpr convsep::EngineFn engine = nrkFilterConvSepMxNs16C;

    template <class Op, class Sink>
    static void row(const uint8_t* a, const uint8_t* b, const uint8_t* d, size_t width, Sink& sink)
    {
        rowFrom<Op>(a, b, d, sink, 1, width - 1);
    }

    static void sobelF32Row(const float* t, const float* m, const float* b, size_t width, float* dx, float* dy)
    {
        for (size_t x = 1; x < sobelF32TailStart(width); ++x) sobelF32GroupColumn(t, m, b, dx, dy, x);
        sobelF32TailFrom(t, m, b, dx, dy, width);
    }
};

} // namespace nrk::gradient
