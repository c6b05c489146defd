// Averages, intensity statistics, histograms, histogram equalisation and
// spatial histograms: the scalar kernels and the member frames shared by
// the C members (norlakStatsC.cpp) and the NEON members (norlakStatsV.cpp).
//
// Sums are exact integers (uint64 for 8-bit pixels and their squares,
// int64 for 32-bit ones); every float result is formed from them by the
// same few operations in both kinds, so C and NEON give the same bits:
//   average:  float(sum / count) in double; an empty image gives 0;
//   mean:     float(sum / n) in double;
//   variance: float((n sumSq - sum^2) / (n n)) (biased, as OpenCV's
//             meanStdDev) or / (n (n - 1)) (unbiased), the numerator exact
//             in 128 bits and the quotient in double. The first form of the
//             statistics is the biased estimator.
// A rectangle (xBegin, yBegin, recWidth, recHeight) lies in an image whose
// rows are srcWidth bytes apart; the members refuse one that starts left
// of or above the image or reaches past its right edge (the image height
// is not known here): the status forms return NORLAK_EBADPARAM, the others
// log and return; nothing is written either way. Spatial histograms refuse
// a grid without cells the same way.
//
// Equalisation is OpenCV's equalizeHist: the first occupied level i maps to
// 0 and every later level j to round-half-even(float(c(j)) x (255 /
// float(total - h(i)))), c(j) the count of levels i+1 .. j, saturated to
// 255; an image of one level keeps that level.
//
// Spatial histograms are the cell histograms of local-binary-pattern face
// features (OpenCV's LBPH): grid_x by grid_y cells of srcWidth / grid_x by
// srcHeight / grid_y pixels (the remainder columns and rows are not
// counted), cells in row-major order, numPatterns bins each, a value v
// counted in bin v when v < numPatterns. Bin = float(count) x
// float(normalize_factor / cellPixels), the quotient in double (factor 1
// for the first form); an empty cell's bins are 0. A grid without cells is
// refused. The intensity histogram of a rectangle replaces the caller's 256
// int32 counts.
//
// The scalar counting kernel spreads consecutive pixels over four tables
// (repeated values then do not wait on one another) and adds the tables at
// the end. The NEON members vectorise the sums and the level map of the
// equalisation (whose counting pass is the scalar kernel's); the NEON
// spatial histograms take sixteen values a load, fold the values past the
// last bin into one spare bin so that a cell clears and adds only the bins
// it keeps, and add the four tables and scale the bins in vector lanes.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakRemoteApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nrk::stats {

// Four tables of 256 counters; each kernel adds a row to them.
struct Counts {
    uint32_t t[4][256];
    Counts() { std::memset(t, 0, sizeof t); }
    void addTo(uint64_t out[256]) const
    {
        for (int v = 0; v < 256; ++v) out[v] += uint64_t{t[0][v]} + t[1][v] + t[2][v] + t[3][v];
    }
};

inline float averageOf(double sum, uint64_t count)
{
    return count ? static_cast<float>(sum / static_cast<double>(count)) : 0.0f;
}

struct ScalarKernels {
    static uint64_t sum(const uint8_t* p, uint32_t n)
    {
        uint64_t s = 0;
        for (uint32_t k = 0; k < n; ++k) s += p[k];
        return s;
    }
    static int64_t sum(const int32_t* p, uint32_t n)
    {
        int64_t s = 0;
        for (uint32_t k = 0; k < n; ++k) s += p[k];
        return s;
    }
    static void sumAndSquares(const uint8_t* p, uint32_t n, uint64_t& s, uint64_t& s2)
    {
        for (uint32_t k = 0; k < n; ++k) {
            s += p[k];
            s2 += uint32_t{p[k]} * p[k];
        }
    }
    // Eight pixels a word load, taken apart by shifts.
    static void count(const uint8_t* p, uint32_t n, Counts& c)
    {
        uint32_t* t0 = c.t[0];
        uint32_t* t1 = c.t[1];
        uint32_t* t2 = c.t[2];
        uint32_t* t3 = c.t[3];
        uint32_t k = 0;
        for (; k + 8 <= n; k += 8) {
            uint64_t w;
            std::memcpy(&w, p + k, 8);
            ++t0[w & 0xFF];
            ++t1[(w >> 8) & 0xFF];
            ++t2[(w >> 16) & 0xFF];
            ++t3[(w >> 24) & 0xFF];
            ++t0[(w >> 32) & 0xFF];
            ++t1[(w >> 40) & 0xFF];
            ++t2[(w >> 48) & 0xFF];
            ++t3[w >> 56];
        }
        for (; k < n; ++k) ++t0[p[k]];
    }
    static void cellHistogram(const uint8_t* src, uint32_t stride, uint32_t cw, uint32_t ch, uint32_t counted,
                              float scale, float* cell);
    // Eight pixels a word load and a word store.
    static void lookUp(const uint8_t* src, uint8_t* dst, uint32_t n, const uint8_t lut[256])
    {
        uint32_t k = 0;
        for (; k + 8 <= n; k += 8) {
            uint64_t w, r = 0;
            std::memcpy(&w, src + k, 8);
            for (int b = 0; b < 64; b += 8) r |= uint64_t{lut[(w >> b) & 0xFF]} << b;
            std::memcpy(dst + k, &r, 8);
        }
        for (; k < n; ++k) dst[k] = lut[src[k]];
    }
};

// The level counts of h rows of w pixels (row(r) the first pixel of row r),
// exact at any size: a table's 32-bit counters take at most w pixels of a
// row, so the tables are added into out before 2^32 - 1 could be passed
// (one batch below 2^32 pixels).
template <class Row>
inline void countRows(uint32_t w, uint32_t h, Row row, uint64_t out[256])
{
    std::fill(out, out + 256, uint64_t{0});
    const uint32_t batch = w > 1 ? UINT32_MAX / w : UINT32_MAX;
    for (uint32_t r = 0; r < h;) {
        Counts counts;
        for (const uint32_t end = r + std::min(batch, h - r); r < end; ++r) ScalarKernels::count(row(r), w, counts);
        counts.addTo(out);
    }
}

// ---- Frames -------------------------------------------------------------------------

template <class K, class T>
inline void average(const T* src, uint32_t width, uint32_t height, uint32_t strideBytes, float* avg)
{
    // A row's sum fits 64 bits ((2^32 - 1) x 2^31 < 2^63); the rows' total
    // of a signed image does not from 2^32 pixels of -2^31 on, so it is kept
    // in 128 bits (a total that fits 64 bits converts to the same double).
    std::conditional_t<std::is_signed_v<T>, __int128, uint64_t> s = 0;
    // Rows of no pixels are not visited: a zero-width image may claim billions
    // of them at a stride that steps outside any address range.
    const uint32_t rows = width ? height : 0;
    for (uint32_t y = 0; y < rows; ++y) s += K::sum(src + size_t{y} * (strideBytes / sizeof(T)), width);
    *avg = averageOf(static_cast<double>(s), uint64_t{width} * height);
}

inline bool rectInside(uint32_t srcWidth, int64_t x, int64_t y, uint32_t w)
{
    return x >= 0 && y >= 0 && uint64_t(x) + w <= srcWidth;
}

// Status forms report by their result alone (logged false); the others
// log, naming the caller's call.
inline void rectRefused(bool logged, int64_t x, int64_t y, uint32_t w, uint32_t h, uint32_t srcWidth)
{
    if (logged)
        logFormat(kLogError, kTagLib, "%s: the %ux%u rectangle at (%lld, %lld) does not lie inside rows of %u pixels\n",
              callerEntry(), w, h, static_cast<long long>(x), static_cast<long long>(y), srcWidth);
}

// The rectangle's first pixel and its row step.
inline const uint8_t* rectRow(const uint8_t* src, uint32_t srcWidth, int64_t x, int64_t y, uint32_t r)
{
    return src + (static_cast<size_t>(y) + r) * srcWidth + static_cast<size_t>(x);
}

template <class K>
inline nrkStatus intensityStats(bool logged, const uint8_t* src, uint32_t srcWidth, int64_t x, int64_t y,
                                uint32_t w, uint32_t h, float* mean, float* variance, bool unbiased)
{
    const uint64_t n = uint64_t{w} * h;
    if (!rectInside(srcWidth, x, y, w) || n < 2) {
        rectRefused(logged, x, y, w, h, srcWidth);
        return NORLAK_EBADPARAM;
    }
    uint64_t s = 0, s2 = 0;
    for (uint32_t r = 0; r < h; ++r) K::sumAndSquares(rectRow(src, srcWidth, x, y, r), w, s, s2);
    const unsigned __int128 num = static_cast<unsigned __int128>(n) * s2 - static_cast<unsigned __int128>(s) * s;
    const double dn = static_cast<double>(n);
    *mean = static_cast<float>(static_cast<double>(s) / dn);
    *variance = static_cast<float>(static_cast<double>(num) / (dn * (unbiased ? dn - 1.0 : dn)));
    return NORLAK_SUCCESS;
}

// Level map of OpenCV's equalizeHist from the level counts.
inline void equalizationMap(const uint64_t hist[256], uint64_t total, uint8_t lut[256])
{
    int i = 0;
    while (hist[i] == 0) ++i;
    if (hist[i] == total) {
        std::memset(lut, i, 256);
        return;
    }
    std::memset(lut, 0, 256);
    const float scale = 255.0f / static_cast<float>(total - hist[i]);
    uint64_t sum = 0;
    for (++i; i < 256; ++i) {
        sum += hist[i];
        const float v = std::nearbyint(static_cast<float>(sum) * scale);
        lut[i] = static_cast<uint8_t>(std::min(v, 255.0f));
    }
}

template <class K>
inline void equalize(const uint8_t* src, uint32_t width, uint32_t height, uint32_t srcStride, uint8_t* dst,
                     uint32_t dstStride)
{
    uint64_t hist[256];
    countRows(width, height, [&](uint32_t y) { return src + size_t{y} * srcStride; }, hist);
    uint8_t lut[256];
    equalizationMap(hist, uint64_t{width} * height, lut);
    for (uint32_t y = 0; y < height; ++y) K::lookUp(src + size_t{y} * srcStride, dst + size_t{y} * dstStride, width, lut);
}

template <class K>
inline nrkStatus spatialHistogram(bool logged, const uint8_t* src, uint32_t width, uint32_t height,
                                  uint32_t stride, uint32_t numPatterns, uint32_t gridX, uint32_t gridY, float* out,
                                  float factor)
{
    if (gridX == 0 || gridY == 0) {
        if (logged) logFormat(kLogError, kTagLib, "%s: a grid of %ux%u cells has no cell\n", callerEntry(), gridX, gridY);
        return NORLAK_EBADPARAM;
    }
    // No bin per cell: nothing to write, and a grid of billions of cells
    // must not be walked for it.
    if (numPatterns == 0) return NORLAK_SUCCESS;
    const uint32_t cw = width / gridX, ch = height / gridY;
    const uint64_t cellPixels = uint64_t{cw} * ch;
    const float scale = cellPixels ? static_cast<float>(double{factor} / static_cast<double>(cellPixels)) : 0.0f;
    const uint32_t counted = std::min(numPatterns, 256u);
    for (uint32_t i = 0; i < gridY; ++i)
        for (uint32_t j = 0; j < gridX; ++j) {
            float* cell = out + (size_t{i} * gridX + j) * numPatterns;
            K::cellHistogram(src + size_t{i} * ch * stride + size_t{j} * cw, stride, cw, ch, counted, scale, cell);
            std::fill(cell + counted, cell + numPatterns, 0.0f);
        }
    return NORLAK_SUCCESS;
}

// Bins 0 .. counted-1 of one cell: float(count) x scale.
inline void ScalarKernels::cellHistogram(const uint8_t* src, uint32_t stride, uint32_t cw, uint32_t ch,
                                         uint32_t counted, float scale, float* cell)
{
    uint64_t hist[256];
    countRows(cw, ch, [&](uint32_t r) { return src + size_t{r} * stride; }, hist);
    for (uint32_t k = 0; k < counted; ++k) cell[k] = static_cast<float>(hist[k]) * scale;
}

} // namespace nrk::stats

// Defines the members of suffix S over the kernels K.
#define NRK_STATS_MEMBERS(S, K) \
    void nrkAverageu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t s, float32_t* avg) \
    { \
        nrk::stats::average<K>(src, w, h, s, avg); \
    } \
    void nrkAverages32##S(const int32_t* src, uint32_t w, uint32_t h, uint32_t s, float32_t* avg) \
    { \
        nrk::stats::average<K>(src, w, h, s, avg); \
    } \
    void nrkImageIntensityStats##S(const uint8_t* src, uint32_t srcWidth, int32_t x, int32_t y, uint32_t w, \
                                   uint32_t h, float32_t* mean, float32_t* variance) \
    { \
        nrk::stats::intensityStats<K>(true, src, srcWidth, x, y, w, h, mean, variance, false); \
    } \
    nrkStatus nrkImageIntensityStats_v2##S(const uint8_t* src, unsigned int srcWidth, int x, int y, uint32_t w, \
                                           uint32_t h, float32_t* mean, float32_t* variance, \
                                           nrkVarianceEstimator estimator) \
    { \
        return nrk::stats::intensityStats<K>(false, src, srcWidth, x, y, w, h, mean, \
                                             variance, estimator == NORLAK_UNBIASED_VARIANCE_ESTIMATOR); \
    } \
    void nrkImageHistogramEqualizeu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t s, uint8_t* dst, \
                                        uint32_t d) \
    { \
        nrk::stats::equalize<K>(src, w, h, s, dst, d); \
    } \
    void nrkImageSpatialHistogramu8##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t s, uint32_t numPatterns, \
                                       uint32_t gx, uint32_t gy, float32_t* hist) \
    { \
        nrk::stats::spatialHistogram<K>(true, src, w, h, s, numPatterns, gx, gy, hist, 1.0f); \
    } \
    nrkStatus nrkImageSpatialHistogramu8_v2##S(const uint8_t* src, uint32_t w, uint32_t h, uint32_t s, \
                                               uint32_t numPatterns, uint32_t gx, uint32_t gy, float32_t* hist, \
                                               float32_t factor) \
    { \
        return nrk::stats::spatialHistogram<K>(false, src, w, h, s, numPatterns, gx, gy, hist, factor); \
    }
