// Minimum and maximum location: the scalar scan that is the portable member
// of every element type and the strip function of the NEON members, and the
// merge of a NEON vector region with its strip.
//
// Locations are the first occurrence in row-major order: a later element
// replaces an extreme only when it is strictly smaller (larger). NaN elements
// of the float form never become an extreme (every comparison with NaN is
// false); the scan starts at the first element that is not NaN, so NaNs
// before it cannot hide it. An image that is all NaN reports its first
// element at (0, 0) as both extremes.
#pragma once

#include <norlak/norlak.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace nrk::minmax {

template <class T>
struct Extremes {
    T minVal, maxVal;
    uint32_t minX, minY, maxX, maxY;
};

template <class T>
inline bool isNaN(T v)
{
    if constexpr (std::is_floating_point_v<T>)
        return v != v;
    else
        return false;
}

// Strides are bytes; rows advance by whole elements (the byte stride
// rounded down to a multiple of the element size).
template <class T>
inline size_t rowStep(uint32_t strideBytes)
{
    return strideBytes / sizeof(T);
}

// First non-NaN element in row-major order from (x, y) on; false when none.
template <class T>
inline bool seekValue(const T* src, uint32_t width, uint32_t height, size_t step, uint32_t& x, uint32_t& y)
{
    for (; y < height; ++y, x = 0)
        for (const T* row = src + y * step; x < width; ++x)
            if (!isNaN(row[x])) return true;
    return false;
}

template <class T>
inline Extremes<T> scanFirstOccurrence(const T* src, uint32_t width, uint32_t height, size_t step)
{
    Extremes<T> e{src[0], src[0], 0, 0, 0, 0};
    uint32_t x = 0, y = 0;
    if (!seekValue(src, width, height, step, x, y)) return e;
    const T first = src[y * step + x];
    e = {first, first, x, y, x, y};
    for (; y < height; ++y, x = 0) {
        const T* row = src + y * step;
        for (; x < width; ++x) {
            const T v = row[x];
            if (v < e.minVal) {
                e.minVal = v;
                e.minX = x;
                e.minY = y;
            } else if (v > e.maxVal) {
                e.maxVal = v;
                e.maxX = x;
                e.maxY = y;
            }
        }
    }
    return e;
}

template <class T>
inline void store(const Extremes<T>& e, T* minVal, T* maxVal, uint32_t* minLocX, uint32_t* minLocY, uint32_t* maxLocX,
                  uint32_t* maxLocY)
{
    *minVal = e.minVal;
    *maxVal = e.maxVal;
    *minLocX = e.minX;
    *minLocY = e.minY;
    *maxLocX = e.maxX;
    *maxLocY = e.maxY;
}

// Merges the strip (columns a and on, scanned by strip(&min, &max, &minX,
// &minY, &maxX, &maxY) with locations relative to column a) into the result
// e of the vector region. hasValue is false when the vector region holds no
// comparable element (a = 0, or all NaN); e then holds the image's first
// element at (0, 0) and the strip's result replaces it unless the strip is
// all NaN as well.
//
// A strictly better strip value replaces, and so does an equal one in an
// earlier row (within a row the region's columns come first): the result is
// the first occurrence in row-major order, as the portable scan reports it.
//
// The strip's outputs start as the vector region's own extremes, so a strip
// that leaves an output unwritten cannot inject a value; a strip that fails
// is not merged at all and its status is returned.
template <class T, class Strip>
inline nrkStatus mergeStrip(Extremes<T>& e, bool hasValue, uint32_t a, Strip&& strip)
{
    Extremes<T> s = e;
    const nrkStatus status = strip(&s.minVal, &s.maxVal, &s.minX, &s.minY, &s.maxX, &s.maxY);
    if (status != NORLAK_SUCCESS) return status;
    if (!hasValue) {
        if (!isNaN(s.minVal)) e = {s.minVal, s.maxVal, a + s.minX, s.minY, a + s.maxX, s.maxY};
        return NORLAK_SUCCESS;
    }
    if (s.minVal < e.minVal || (s.minVal == e.minVal && s.minY < e.minY)) {
        e.minVal = s.minVal;
        e.minX = a + s.minX;
        e.minY = s.minY;
    }
    if (s.maxVal > e.maxVal || (s.maxVal == e.maxVal && s.maxY < e.maxY)) {
        e.maxVal = s.maxVal;
        e.maxX = a + s.maxX;
        e.maxY = s.maxY;
    }
    return NORLAK_SUCCESS;
}

} // namespace nrk::minmax

// The six element types (name suffix, element type), the member parameter
// list of one type and the arguments that pass it on.
#define NRK_MINMAX_TYPES(M) \
    M(u8, uint8_t) M(u16, uint16_t) M(s16, int16_t) M(u32, uint32_t) M(s32, int32_t) M(f32, float32_t)
#define NRK_MINMAX_PARAMS(T) \
    const T *src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, T *minVal, T *maxVal, \
        uint32_t *minLocX, uint32_t *minLocY, uint32_t *maxLocX, uint32_t *maxLocY
#define NRK_MINMAX_ARGS src, srcWidth, srcHeight, srcStride, minVal, maxVal, minLocX, minLocY, maxLocX, maxLocY
