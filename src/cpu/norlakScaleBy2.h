// Gaussian scaling by two: the 5x5 and 3x3 down-scalers of 8-bit images,
// the float 5x5 down-scalers and the 5x5 up-scaler. The walks over
// destination rows, the border rules and the scalar pixel bodies live here
// once; the portable members (cpu/norlakScaleBy2C.cpp) run the scalar row
// bodies whole, the NEON members (tamsa/norlakScaleBy2V.cpp) run vector row
// kernels over the columns whose window lies in the row and these bodies on
// the rest, so both give the same results.
//
// Down-scaling. Destination pixel (x, y) is centred on source pixel
// (2x, 2y); its window is the separable binomial kernel (1,4,6,4,1) or
// (1,2,1). For each destination row the walk gathers the source rows of the
// window (RowSet): rows inside the image, and rows outside as the border
// rule says (dropped, a constant, or a mapped row inside). Columns are
// handled the same way per pixel. Every window that keeps all its taps is
// (S + half) >> shift; a renormalised window (taps outside dropped) of
// total weight W is S / W rounded half up: 5x5 through the multiplier
// table of double constants, which gives exact values where the table is
// silent (W = 100 of a 2x2 source), 3x3 in integers, (2S + W) / (2W), so
// an exact half (S = 6 over W = 12) rounds up as well. Since
// only in-image taps are ever read, no size reads or writes outside the
// images: width 2, widths 3 and 4, odd widths of a two-row source and
// single rows or columns all take the same rule.
//
// Exactness. Integer sums are exact in any order. The float members sum in
// one fixed order (rows top to bottom per column, then columns left to
// right, each tap multiplied by its weight, weight 1 included), the same in
// the vector lanes, so their results agree to the bit.
//
// Up-scaling: source row i gives destination rows 2i (rows i-1, i, i+1,
// weights 1, 6, 1) and 2i+1 (rows i, i+1, weights 4, 4), columns alike;
// (sum + 32) >> 6. Index -1 is taken as 1 and index n as n-1 (both then
// clamped into the image, so one row or column is simply repeated).
#pragma once

#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace nrk::by2 {

// ---- Kernels -------------------------------------------------------------------

struct Gauss5 {
    static constexpr int R = 2;
    static constexpr uint32_t k[5] = {1, 4, 6, 4, 1};
    static constexpr uint32_t part = 16; // weight of one direction
    static constexpr int shift = 8;      // log2(part * part)
};
struct Gauss3 {
    static constexpr int R = 1;
    static constexpr uint32_t k[3] = {1, 2, 1};
    static constexpr uint32_t part = 4;
    static constexpr int shift = 4;
};

// What a tap outside the image becomes. Drop: left out, the window
// renormalised; Skip: the pixel is not computed; Constant: the border value;
// the others: a pixel inside, as the border types map it.
enum class Outside : uint8_t { Drop, Skip, Constant, Replicate, Reflect, Reflect101 };

inline Outside outsideOf(nrkBorderType type)
{
    switch (type) {
    case NORLAK_BORDER_CONSTANT:
        return Outside::Constant;
    case NORLAK_BORDER_REPLICATE:
        return Outside::Replicate;
    case NORLAK_BORDER_REFLECT:
        return Outside::Reflect;
    case NORLAK_BORDER_REFLECT_V2:
        return Outside::Reflect101;
    default:
        return Outside::Skip;
    }
}

// Index inside [0, n) for an index i outside it (at most 2 beyond an edge;
// the clamp keeps images narrower than the reach inside as well).
inline ptrdiff_t mappedIndex(ptrdiff_t i, ptrdiff_t n, Outside o)
{
    if (o == Outside::Replicate)
        i = i < 0 ? 0 : n - 1;
    else if (o == Outside::Reflect)
        i = i < 0 ? -i - 1 : 2 * n - 1 - i;
    else
        i = i < 0 ? -i : 2 * n - 2 - i;
    return std::clamp<ptrdiff_t>(i, 0, n - 1);
}

// ---- Renormalisation -------------------------------------------------------------

// Multipliers of the renormalised 5x5 windows by total in-image weight W:
// the doubles nearest to these decimals (not to 1/W: W = 110 rounds an
// exact half down, the others up), and the double nearest to 1/W for a
// weight the table does not hold.
inline double ratio5(uint32_t w)
{
    switch (w) {
    case 110: return 0.0090909088;
    case 160: return 0.0062500001;
    case 150: return 0.0066666668;
    case 121: return 0.0082644625;
    case 176: return 0.0056818184;
    case 165: return 0.0060606059;
    case 240: return 0.0041666669;
    case 225: return 0.0044444446;
    default: return 1.0 / static_cast<double>(w);
    }
}

// The byte of a window sum S: (S + half) >> shift for a full window, else
// S / W rounded half up: 5x5 through the multiplier of W (S times it plus
// one half, truncated), 3x3 exactly in integers (S <= 16 * 255).
template <class T>
struct Finish {
    bool round;
    double m;
    uint32_t weight;

    // A full window's byte (S <= 256 * 255 needs no clamp).
    static uint8_t rounded(uint32_t s) { return static_cast<uint8_t>((s + (1u << (T::shift - 1))) >> T::shift); }

    uint8_t operator()(uint32_t s) const
    {
        uint32_t v;
        if (round)
            v = rounded(s);
        else if constexpr (T::R == 2)
            v = static_cast<uint32_t>(static_cast<double>(s) * m + 0.5);
        else
            v = (2 * s + weight) / (2 * weight);
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    }
};

template <class T>
inline Finish<T> finishFor(uint32_t weight, bool renormalise)
{
    if (!renormalise || weight == T::part * T::part) return {true, 0.0, 0};
    if constexpr (T::R == 2)
        return {false, ratio5(weight), 0};
    else
        return {false, 0.0, weight};
}

// Float windows: a full one is scaled by 2^-8 in single precision; a
// renormalised one is multiplied in double and rounded back to single.
inline float finishFloat(float sum, uint32_t weight)
{
    if (weight == 256) return sum * 0.00390625f;
    return static_cast<float>(static_cast<double>(sum) * ratio5(weight));
}

// ---- Rows of a window -------------------------------------------------------------

// The source rows of one destination row: pointers and weights of the rows
// read (in-image and mapped rows, top to bottom), the constant that rows of
// the border value add to every column sum, and the vertical weight.
template <class E>
struct RowSet {
    const E* row[5];
    uint32_t weight[5];
    int n = 0;
    uint32_t bias = 0;
    uint32_t part = 0;
};

// Gathers the rows of destination row y; false when the rule skips it.
// step: the source stride in elements.
template <class T, class E>
inline bool rowsOf(const E* src, size_t step, uint32_t h, size_t y, Outside o, uint8_t value, RowSet<E>& r)
{
    for (int j = 0; j <= 2 * T::R; ++j) {
        const ptrdiff_t i = 2 * static_cast<ptrdiff_t>(y) - T::R + j;
        const uint32_t k = T::k[j];
        const E* row = nullptr;
        if (i >= 0 && i < static_cast<ptrdiff_t>(h))
            row = src + static_cast<size_t>(i) * step;
        else if (o == Outside::Skip)
            return false;
        else if (o == Outside::Constant)
            r.bias += k * value;
        else if (o != Outside::Drop)
            row = src + static_cast<size_t>(mappedIndex(i, h, o)) * step;
        if (row) {
            r.row[r.n] = row;
            r.weight[r.n++] = k;
        }
        if (row || o == Outside::Constant) r.part += k;
    }
    return true;
}

// Weighted sum of column c over the rows, top to bottom (the centre row is
// always among them, so there is at least one).
template <class A, class E>
inline A columnSum(const RowSet<E>& r, size_t c)
{
    A s = static_cast<A>(r.weight[0]) * static_cast<A>(r.row[0][c]);
    for (int i = 1; i < r.n; ++i) s = s + static_cast<A>(r.weight[i]) * static_cast<A>(r.row[i][c]);
    return s;
}

inline uint32_t column8(const RowSet<uint8_t>& r, size_t c) { return r.bias + columnSum<uint32_t>(r, c); }

// ---- 8-bit down-scaling: scalar bodies ---------------------------------------------

// Destination pixels from .. to-1 of a row whose windows lie inside the row
// horizontally (1 <= x and 2x + R <= width - 1).
template <class T>
inline void spanFrom(const RowSet<uint8_t>& r, size_t from, size_t to, const Finish<T>& f, uint8_t* out)
{
    // The rule is chosen once a span: the rows that keep every tap round
    // by the shift alone.
    const auto run = [&](auto finish) {
        for (size_t x = from; x < to; ++x) {
            uint32_t s = 0;
            for (int j = 0; j <= 2 * T::R; ++j) s += T::k[j] * column8(r, 2 * x - T::R + j);
            out[x] = finish(s);
        }
    };
    if (f.round)
        run([](uint32_t s) { return Finish<T>::rounded(s); });
    else
        run(f);
}

// A pixel whose window reaches past the left or right edge. A column
// outside under a constant border is the value in every row.
template <class T>
inline uint8_t borderPixel(const RowSet<uint8_t>& r, size_t x, uint32_t w, Outside o, uint8_t value, bool renormalise)
{
    uint32_t s = 0, part = 0;
    for (int j = 0; j <= 2 * T::R; ++j) {
        const ptrdiff_t c = 2 * static_cast<ptrdiff_t>(x) - T::R + j;
        const uint32_t k = T::k[j];
        if (c >= 0 && c < static_cast<ptrdiff_t>(w))
            s += k * column8(r, static_cast<size_t>(c));
        else if (o == Outside::Drop)
            continue;
        else if (o == Outside::Constant)
            s += k * T::part * value;
        else
            s += k * column8(r, static_cast<size_t>(mappedIndex(c, w, o)));
        part += k;
    }
    return finishFor<T>(part * r.part, renormalise)(s);
}

// End of the destination columns whose window lies inside a row of width w
// (they start at 1); at most dw, at least 1.
template <class T>
inline size_t fullColumnsEnd(uint32_t w, uint32_t dw)
{
    if (w < static_cast<uint32_t>(T::R) + 1) return 1;
    return std::max<size_t>(1, std::min<size_t>(dw, (w - 1 - T::R) / 2 + 1));
}

// The walk over dw x dh destination pixels; K::span<T> computes the
// columns whose window lies inside the row.
template <class T, class K>
void downscale(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, uint32_t dstStride,
               uint32_t dw, uint32_t dh, Outside o, uint8_t value, bool renormalise)
{
    const size_t end = fullColumnsEnd<T>(w, dw);
    for (size_t y = 0; y < dh; ++y) {
        RowSet<uint8_t> r;
        if (!rowsOf<T>(src, srcStride, h, y, o, value, r)) continue;
        uint8_t* out = dst + y * dstStride;
        K::template span<T>(r, 1, end, finishFor<T>(T::part * r.part, renormalise), out);
        if (o == Outside::Skip) continue;
        if (dw > 0) out[0] = borderPixel<T>(r, 0, w, o, value, renormalise);
        for (size_t x = end; x < dw; ++x) out[x] = borderPixel<T>(r, x, w, o, value, renormalise);
    }
}

// (size + 1) / 2 without wrapping at 2^32 - 1.
inline uint32_t halfUp(uint32_t size) { return (size >> 1) + (size & 1); }

// The strided 5x5 operation has no window for widths below 3 or a single
// row (or no row); it then writes nothing.
inline bool stridedWrites(uint32_t w, uint32_t h) { return w >= 3 && (h >= 3 || h == 2); }

// ---- Float down-scaling ------------------------------------------------------------

// One pixel over the in-image taps, left to right, renormalised by its weight.
inline float floatPixel(const RowSet<float>& r, size_t x, uint32_t w)
{
    float sum = 0.0f;
    uint32_t part = 0;
    for (int j = 0; j < 5; ++j) {
        const ptrdiff_t c = 2 * static_cast<ptrdiff_t>(x) - 2 + j;
        if (c < 0 || c >= static_cast<ptrdiff_t>(w)) continue;
        const float t = static_cast<float>(Gauss5::k[j]) * columnSum<float>(r, static_cast<size_t>(c));
        sum = part == 0 ? t : sum + t;
        part += Gauss5::k[j];
    }
    return finishFloat(sum, part * r.part);
}

inline void floatSpanFrom(const RowSet<float>& r, size_t from, size_t to, uint32_t w, float* out)
{
    for (size_t x = from; x < to; ++x) out[x] = floatPixel(r, x, w);
}

// width/2 x height/2 pixels; steps in elements.
template <class K>
void downscaleFloat(const float* src, uint32_t w, uint32_t h, size_t srcStep, float* dst, size_t dstStep)
{
    const uint32_t dw = w / 2, dh = h / 2;
    const size_t end = fullColumnsEnd<Gauss5>(w, dw);
    for (size_t y = 0; y < dh; ++y) {
        RowSet<float> r;
        rowsOf<Gauss5>(src, srcStep, h, y, Outside::Drop, 0, r);
        float* out = dst + y * dstStep;
        K::floatSpan(r, 1, end, w, out);
        if (dw > 0) out[0] = floatPixel(r, 0, w);
        for (size_t x = end; x < dw; ++x) out[x] = floatPixel(r, x, w);
    }
}

// ---- Up-scaling ----------------------------------------------------------------------

inline size_t upIndex(ptrdiff_t i, size_t n)
{
    if (i < 0) i = 1;
    return std::min(static_cast<size_t>(i), n - 1);
}

// Source columns from .. to-1 of the row trio (above, centre, below) into
// the even and odd destination rows.
inline void upFrom(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, size_t n, uint8_t* even, uint8_t* odd,
                   size_t from, size_t to)
{
    const auto ve = [&](size_t c) { return r0[c] + 6u * r1[c] + r2[c]; };
    const auto vo = [&](size_t c) { return 4u * (r1[c] + r2[c]); };
    for (size_t j = from; j < to; ++j) {
        const size_t a = upIndex(static_cast<ptrdiff_t>(j) - 1, n), c = upIndex(static_cast<ptrdiff_t>(j) + 1, n);
        even[2 * j] = static_cast<uint8_t>((ve(a) + 6u * ve(j) + ve(c) + 32u) >> 6);
        even[2 * j + 1] = static_cast<uint8_t>((4u * (ve(j) + ve(c)) + 32u) >> 6);
        odd[2 * j] = static_cast<uint8_t>((vo(a) + 6u * vo(j) + vo(c) + 32u) >> 6);
        odd[2 * j + 1] = static_cast<uint8_t>((4u * (vo(j) + vo(c)) + 32u) >> 6);
    }
}

template <class K>
void upscale(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, uint32_t dstStride)
{
    if (w == 0 || h == 0) return;
    const auto row = [&](size_t i) { return src + i * srcStride; };
    for (size_t i = 0; i < h; ++i) {
        const ptrdiff_t ii = static_cast<ptrdiff_t>(i);
        K::upRow(row(upIndex(ii - 1, h)), row(i), row(upIndex(ii + 1, h)), w, dst + 2 * i * dstStride,
                 dst + (2 * i + 1) * dstStride);
    }
}

} // namespace nrk::by2

// The seven members of one kind over its lanes K (the names differ between
// the kinds; the strided 5x5 body is the kind's inline helper).
#define NRK_SCALE_BY2_MEMBERS(K, even, helper, strided, bordered, f32, f32Strided, g3x3, up) \
    void even(const uint8_t* srcImg, uint32_t width, uint32_t height, uint8_t* dstImg) \
    { \
        nrk::by2::downscale<nrk::by2::Gauss5, K>(srcImg, width, height, width, dstImg, width / 2, width / 2, \
                                                 height / 2, nrk::by2::Outside::Drop, 0, true); \
    } \
    static inline void helper(const uint8_t* srcImg, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                              uint8_t* dstImg, uint32_t dstStride) \
    { \
        if (!nrk::by2::stridedWrites(srcWidth, srcHeight)) return; \
        nrk::by2::downscale<nrk::by2::Gauss5, K>(srcImg, srcWidth, srcHeight, srcStride, dstImg, dstStride, \
                                                 nrk::by2::halfUp(srcWidth), nrk::by2::halfUp(srcHeight), \
                                                 nrk::by2::Outside::Drop, 0, true); \
    } \
    void strided(const uint8_t* srcImg, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dstImg, \
                 uint32_t dstStride) \
    { \
        helper(srcImg, srcWidth, srcHeight, srcStride, dstImg, dstStride); \
    } \
    nrkStatus bordered(const uint8_t* src, unsigned int srcWidth, unsigned int srcHeight, unsigned int srcStride, \
                       uint8_t* dst, unsigned int dstStride, nrkBorderType borderType, uint8_t borderValue) \
    { \
        if (srcWidth < 5 || srcHeight < 5 || static_cast<uint32_t>(borderType) > NORLAK_BORDER_REFLECT_V2) \
            return NORLAK_EBADPARAM; \
        nrk::by2::downscale<nrk::by2::Gauss5, K>(src, srcWidth, srcHeight, srcStride, dst, dstStride, \
                                                 nrk::by2::halfUp(srcWidth), nrk::by2::halfUp(srcHeight), \
                                                 nrk::by2::outsideOf(borderType), borderValue, false); \
        return NORLAK_SUCCESS; \
    } \
    void f32(const float* srcImg, uint32_t width, uint32_t height, float* dstImg) \
    { \
        nrk::by2::downscaleFloat<K>(srcImg, width, height, width, dstImg, width / 2); \
    } \
    void f32Strided(const float* srcImg, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float* dstImg, \
                    uint32_t dstStride) \
    { \
        nrk::by2::downscaleFloat<K>(srcImg, srcWidth, srcHeight, srcStride / 4, dstImg, dstStride / 4); \
    } \
    nrkStatus g3x3(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst, \
                   uint32_t dstStride) \
    { \
        nrk::by2::downscale<nrk::by2::Gauss3, K>(src, srcWidth, srcHeight, srcStride, dst, dstStride, \
                                                 nrk::by2::halfUp(srcWidth), nrk::by2::halfUp(srcHeight), \
                                                 nrk::by2::Outside::Drop, 0, true); \
        return NORLAK_SUCCESS; \
    } \
    void up(const uint8_t* srcImg, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dstImg, \
            uint32_t dstStride) \
    { \
        nrk::by2::upscale<K>(srcImg, srcWidth, srcHeight, srcStride, dstImg, dstStride); \
    }
