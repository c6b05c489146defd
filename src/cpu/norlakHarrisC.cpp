// Portable Harris corners: the ring detectors (plain, masked, good features
// to track), the local maximum, the adaptive detector and the response
// image, over the scalar kernels below; the walks are in cpu/norlakHarris.h.
// Also the response image's thresholds, which the NEON member shares.
//
// Choices beyond the letter of the design, each for a defect it would have:
//  - the corner limit is tested before a corner is written, so a limit of 0
//    writes nothing (appending first overran xy);
//  - the ring detectors read nothing when no pixel can be examined (the
//    masked entry admits 1x1 images);
//  - scratch sizes, the local maximum's edge test and the adaptive
//    detector's sub-pixel denominators are formed in 64 bits; its corner
//    count and positions are 32-bit (16 bits wrapped on large images);
//  - the response image's box means call the portable box filter directly
//    where its entry would refuse the image (4 pixels or fewer a side), so
//    that C and NEON filter the same images; a 1x1 window (which the box
//    entry refuses too) is left out, its mean being the element itself.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakHarris.h"

using namespace nrk::harris;
using nrk::corners::CornerList;
using nrk::corners::MaskMap;
using nrk::corners::ScratchBlock;

namespace {

// One blurred row of plane idx: ring row r of plane p at ring + (3 r + p) *
// width, the three blurred planes one after the other in dstImg.
void blurRow5x5(const int16_t* ring, int16_t* dstImg, uint32_t width, int32_t idx, int32_t flush)
{
    const int16_t* P[5];
    for (int32_t k = 0; k < 5; ++k) P[k] = ring + (size_t((flush + k) % 5) * 3 + size_t(idx)) * width;
    blurColumns(P, dstImg + size_t(idx) * width, 3, width - 3);
}

struct RingKernels {
    static void gradients(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint32_t width, int16_t* xx,
                          int16_t* yy, int16_t* xy)
    {
        gradientProducts(up, mid, down, 1, width - 1, xx, yy, xy);
    }
    static void blur(const PlaneRing& grads, int16_t* const blurred[3], uint32_t width, uint32_t flush)
    {
        for (int32_t idx = 0; idx < 3; ++idx)
            blurRow5x5(grads.plane[0], blurred[0], width, idx, static_cast<int32_t>(flush));
    }
    template <class T>
    static void response(int16_t* const G[3], T* out, uint32_t width)
    {
        responses(G, out, 3, width - 3);
    }
    template <class T, class Accept>
    static bool select(const T* const R[5], T threshold, uint32_t from, uint32_t to, uint32_t y, Accept& accept)
    {
        return selectColumns(R, threshold, from, to, y, accept);
    }
};

// Scratch: response ring 20 width bytes, gradient ring 30 width (ring row r
// holds Ixx, Iyy, Ixy one after the other), blurred row 6 width. False when
// a request failed.
template <class T, class Accept>
bool ringDetect(const uint8_t* src, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, T threshold,
                Accept&& accept)
{
    // Good features (float responses) take aligned blocks.
    const ScratchBlock::Alignment alignment =
        std::is_same_v<T, float> ? ScratchBlock::kAligned16 : ScratchBlock::kUnaligned;
    const uint64_t boundary = boundaryOf(border);
    if (!examinesAny(width, height, boundary)) return true;
    const size_t w = width;
    const ScratchBlock resp(uint64_t{w} * 20, alignment), grads(uint64_t{w} * 30, alignment),
        blur(uint64_t{w} * 6, alignment);
    if (!resp || !grads || !blur) return false;
    int16_t* g = grads.as<int16_t>();
    int16_t* b = blur.as<int16_t>();
    const PlaneRing ring{{g, g + w, g + 2 * w}, 3 * w};
    int16_t* const blurred[3] = {b, b + w, b + 2 * w};
    detectRows<RingKernels>(src, width, height, stride, boundary, threshold, ring, blurred, resp.as<T>(), accept);
    return true;
}

void patchScores(const uint8_t* src, uint32_t stride, uint32_t posX, uint32_t posY, int32_t score[25])
{
    localScores(src, stride, posX, posY, score);
}

void scratchFailed(int line)
{
    nrk::logFormat(nrk::kLogError, nrk::kTagLib, "%s@%d: %s Assertion failed\n", "src/cpu/norlakHarrisC", line,
                   "corner && grads && blurgrads");
}

struct AdaptiveKernels {
    static void widen(const uint8_t* src, int16_t* dst, uint32_t n)
    {
        for (uint32_t i = 0; i < n; ++i) dst[i] = src[i];
    }
    static void resetBorder(uint8_t* buf, int32_t w, int32_t h, int32_t border, int32_t element)
    {
        ::resetBorder(buf, w, h, border, element);
    }
    static void convL(const int16_t* L, const int16_t h1[5], int32_t* tmp, const int16_t h2[5], int16_t* out,
                      int32_t rows, int32_t cols)
    {
        ::convL(L, h1, tmp, h2, out, rows, cols);
    }
    // Lx and Ly become Lxx and Lyy in place; Lxy goes to xyOut.
    static void products(int16_t* lx, int16_t* ly, int16_t* xyOut, size_t n)
    {
        for (size_t i = 0; i < n; ++i) {
            const int16_t a = lx[i], b = ly[i];
            lx[i] = scalar::productQ14(a, a);
            ly[i] = scalar::productQ14(b, b);
            xyOut[i] = scalar::productQ14(a, b);
        }
    }
    static void response(const int16_t* a, const int16_t* b, const int16_t* c, int32_t* r, size_t n)
    {
        for (size_t i = 0; i < n; ++i) r[i] = scalar::adaptiveResponse(a[i], b[i], c[i]);
    }
    static void normalise(const int16_t* xx, const int16_t* yy, int32_t* r, size_t n)
    {
        for (size_t i = 0; i < n; ++i) r[i] = scalar::energyNormalised(r[i], xx[i], yy[i]);
    }
    static void max5Rows(const int32_t* first, size_t step, int32_t* out, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            out[i] = std::max({first[i], first[i + step], first[i + 2 * step], first[i + 3 * step],
                               first[i + 4 * step]});
    }
    static void mapRow(const int32_t* r, const int32_t* v, uint8_t* map, float limit, size_t wd)
    {
        scalar::mapColumns(r, v, map, limit, 2, wd - 2);
    }
};

// The portable response image reaches the filters through their entries.
struct ScoreKernels {
    static pfnnrkFilterSobel3x3u8s16 sobel(uint32_t kernelSize)
    {
        return sobelOfSize(kernelSize, nrkFilterSobel3x3u8s16, nrkFilterSobel5x5u8s16, nrkFilterSobel7x7u8s16);
    }
    static void products(const int16_t* dx, const int16_t* dy, float* ixx, float* iyy, float* ixy, size_t n, float m)
    {
        scoreProducts(dx, dy, ixx, iyy, ixy, 0, n, m);
    }
    static void sobel7Columns(const uint8_t* const r[7], int16_t* s, int16_t* d, size_t w)
    {
        nrk::harris::sobel7Columns(r, s, d, 0, w);
    }
    static void sobel7Products(const int16_t* s, const int16_t* d, float* ixx, float* iyy, float* ixy, size_t w,
                               float m)
    {
        nrk::harris::sobel7Products(s, d, ixx, iyy, ixy, 0, w, m);
    }
    static void box(float* plane, uint32_t w, uint32_t h, uint32_t n)
    {
        if (w > 4 && h > 4)
            nrkBoxFilterNxNf32(plane, w, h, 4 * w, n, plane, 4 * w);
        else
            nrkBoxFilterNxNf32C(plane, w, h, 4 * w, n, plane, 4 * w);
    }
    static void response(const float* a, const float* b, const float* c, float* out, uint32_t w, float sensitivity)
    {
        for (uint32_t x = 0; x < w; ++x) out[x] = scoreResponse(a[x], b[x], c[x], sensitivity);
    }
    static nrkStatus minMax(const float* src, uint32_t w, uint32_t h, uint32_t stride, float* mn, float* mx,
                            uint32_t* a, uint32_t* b, uint32_t* c, uint32_t* d)
    {
        return nrkMinMaxLocf32(src, w, h, stride, mn, mx, a, b, c, d);
    }
    static void rescale(float* v, uint32_t w, float scale, float offset)
    {
        for (uint32_t x = 0; x < w; ++x) v[x] = scale * v[x] + offset;
    }
};

} // namespace

NRK_HARRIS_MEMBERS(C)

// ---- Adaptive detector ------------------------------------------------------

void resetBorder(uint8_t* buf, int32_t roiWidth, int32_t roiHeight, int32_t border, int32_t elementSize)
{
    const size_t e = size_t(elementSize), side = size_t(border) * e;
    const size_t rowBytes = (size_t(roiWidth) + 2 * size_t(border)) * e;
    std::memset(buf, 0, rowBytes * size_t(border));
    for (size_t y = size_t(border); y < size_t(border) + size_t(roiHeight); ++y) {
        std::memset(buf + y * rowBytes, 0, side);
        std::memset(buf + y * rowBytes + rowBytes - side, 0, side);
    }
    std::memset(buf + (size_t(border) + size_t(roiHeight)) * rowBytes, 0, rowBytes * size_t(border));
}

void convL(const int16_t* L, const int16_t h1[5], int32_t* tmpBuf, const int16_t h2[5], int16_t* Lx, int32_t rowsx,
           int32_t colsx)
{
    const size_t rows = size_t(rowsx), cols = size_t(colsx);
    for (size_t y = 0; y < rows; ++y) scalar::convRowRun(L + y * cols, h1, tmpBuf + y * cols, 2, cols - 2);
    for (size_t y = 2; y + 2 < rows; ++y) {
        const int32_t* t[5];
        for (size_t k = 0; k < 5; ++k) t[k] = tmpBuf + (y - 2 + k) * cols;
        scalar::convColumnRun(t, h2, Lx + y * cols, 0, cols);
    }
}

// ---- Response image ---------------------------------------------------------

void threshCorners(uint32_t* xy, const float32_t* harrisResp, uint32_t respStride, uint32_t* nCorners,
                   uint32_t nCornersMax, uint32_t srcWidth, uint32_t srcHeight, float32_t threshold)
{
    *nCorners = 0;
    CornerList list{xy, nullptr, nCornersMax, nCorners};
    const size_t step = respStride / sizeof(float);
    for (uint32_t y = 0; y < srcHeight; ++y) {
        const float* row = harrisResp + y * step;
        for (uint32_t x = 0; x < srcWidth; ++x)
            if (row[x] > threshold && !list.add(x, y)) return;
    }
}

// The window maximum starts from 0, so a negative response is never a
// corner and equal values in a window are all corners; NaN responses are
// passed over. The window half size comes from minDistance truncated (NaN
// and negatives to 0).
//
// A direct scan of each candidate's window costs its area, so a window as
// large as the image made the call quadratic in the pixels. The window
// maxima come instead from running maxima along the rows, then down the
// columns (van Herk / Gil-Werman), at a fixed cost a pixel whatever the
// window; the direct scan stays where the candidates are so few that their
// windows cost less. Both give the maximum as the scan forms it: the
// largest of 0 and the responses above 0.

namespace {

// A response as the window maximum sees it: NaN and everything up to 0 as
// +0, the rest as its bits, which order as unsigned integers.
inline uint32_t levelOf(float u) { return u > 0.0f ? static_cast<uint32_t>(nrk::bitsOf(u)) : 0u; }

enum class Span { Both, Prefix, Suffix };

// Maxima of the windows [i - r, i + r] (clipped) of a line of n, r < n: in
// blocks of k = 2r + 1 elements from 0, ops keep the suffix maxima S(i)
// (from i to its block's end) and the running prefix maximum P (from its
// block's start to u, the last position of the current window). A window
// spans at most two blocks; its maximum is max(S(l), P) across two, P when
// it starts a block, else S(l) (it then ends the line). emit returns false
// to stop.
template <class Ops>
void windowMaxima(size_t n, size_t r, Ops& ops)
{
    const size_t k = 2 * r + 1;
    for (size_t i = n; i-- > 0;) {
        if (i + 1 == n || (i + 1) % k == 0)
            ops.suffixStart(i);
        else
            ops.suffixStep(i);
    }
    size_t u = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t l = i > r ? i - r : 0, end = std::min(n - 1, i + r);
        for (; u <= end; ++u) {
            if (u % k == 0)
                ops.prefixStart(u);
            else
                ops.prefixStep(u);
        }
        const Span span = l / k != end / k ? Span::Both : l % k == 0 ? Span::Prefix : Span::Suffix;
        if (!ops.emit(i, l, span)) return;
    }
}

// Along one row of responses into the row maxima hmax; s is a row of w.
struct RowMaxima {
    const float* resp;
    uint32_t* s;
    uint32_t* hmax;
    uint32_t p = 0;
    void suffixStart(size_t i) { s[i] = levelOf(resp[i]); }
    void suffixStep(size_t i) { s[i] = std::max(levelOf(resp[i]), s[i + 1]); }
    void prefixStart(size_t u) { p = levelOf(resp[u]); }
    void prefixStep(size_t u) { p = std::max(p, levelOf(resp[u])); }
    bool emit(size_t i, size_t l, Span span)
    {
        hmax[i] = span == Span::Both ? std::max(s[l], p) : span == Span::Prefix ? p : s[l];
        return true;
    }
};

// Down the columns of the row maxima (rows of w in hmax), whole rows at a
// time; each window maximum row goes to e and its corners to the list.
struct ColumnMaxima {
    const uint32_t* hmax;
    uint32_t* s; // w x h
    uint32_t* p; // one row
    uint32_t* e; // one row
    size_t w;
    const float* resp;
    size_t step;
    float threshold;
    CornerList& list;
    const uint32_t* rowOf(const uint32_t* plane, size_t y) const { return plane + y * w; }
    void suffixStart(size_t i) { std::copy_n(rowOf(hmax, i), w, s + i * w); }
    void suffixStep(size_t i)
    {
        const uint32_t *a = rowOf(hmax, i), *b = rowOf(s, i + 1);
        uint32_t* out = s + i * w;
        for (size_t x = 0; x < w; ++x) out[x] = std::max(a[x], b[x]);
    }
    void prefixStart(size_t u) { std::copy_n(rowOf(hmax, u), w, p); }
    void prefixStep(size_t u)
    {
        const uint32_t* a = rowOf(hmax, u);
        for (size_t x = 0; x < w; ++x) p[x] = std::max(p[x], a[x]);
    }
    bool emit(size_t y, size_t l, Span span)
    {
        const uint32_t* sl = rowOf(s, l);
        const uint32_t* m = span == Span::Prefix ? p : sl;
        if (span == Span::Both) {
            for (size_t x = 0; x < w; ++x) e[x] = std::max(sl[x], p[x]);
            m = e;
        }
        const float* row = resp + y * step;
        for (size_t x = 0; x < w; ++x) {
            const float v = row[x];
            if (v > threshold && v == nrk::floatOfBits(m[x]) &&
                !list.add(static_cast<uint32_t>(x), static_cast<uint32_t>(y)))
                return false;
        }
        return true;
    }
};

} // namespace

void threshCornersWithNMS(uint32_t* xy, const float32_t* harrisResp, uint32_t respStride, uint32_t* nCorners,
                          uint32_t nCornersMax, uint32_t srcWidth, uint32_t srcHeight, float32_t threshold,
                          float32_t minDistance, void* scratch)
{
    *nCorners = 0;
    CornerList list{xy, nullptr, nCornersMax, nCorners};
    const size_t step = respStride / sizeof(float), w = srcWidth, h = srcHeight;
    const uint64_t half = std::max<uint32_t>(1, nrk::cvtF32ToU32(minDistance)) >> 1;
    uint64_t candidates = 0;
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) candidates += harrisResp[y * step + x] > threshold;
    const double area = static_cast<double>(std::min<uint64_t>(2 * half + 1, w)) *
                        static_cast<double>(std::min<uint64_t>(2 * half + 1, h));
    if (static_cast<double>(candidates) * area > 8.0 * static_cast<double>(w) * static_cast<double>(h)) {
        uint32_t* hmax = static_cast<uint32_t*>(scratch);
        uint32_t* s = hmax + w * h;
        uint32_t* rowA = s + w * h;
        uint32_t* rowB = rowA + w;
        for (size_t y = 0; y < h; ++y) {
            RowMaxima ops{harrisResp + y * step, rowA, hmax + y * w};
            windowMaxima(w, std::min<uint64_t>(half, w - 1), ops);
        }
        ColumnMaxima ops{hmax, s, rowA, rowB, w, harrisResp, step, threshold, list};
        windowMaxima(h, std::min<uint64_t>(half, h - 1), ops);
        return;
    }
    for (uint32_t y = 0; y < srcHeight; ++y) {
        const float* row = harrisResp + y * step;
        const uint64_t y0 = y > half ? y - half : 0, y1 = std::min<uint64_t>(srcHeight - 1, y + half);
        for (uint32_t x = 0; x < srcWidth; ++x) {
            const float v = row[x];
            if (!(v > threshold)) continue;
            const uint64_t x0 = x > half ? x - half : 0, x1 = std::min<uint64_t>(srcWidth - 1, x + half);
            float e = 0.0f;
            for (uint64_t r = y0; r <= y1; ++r)
                for (uint64_t c = x0; c <= x1; ++c) {
                    const float u = harrisResp[r * step + c];
                    if (u > e) e = u;
                }
            if (v == e && !list.add(x, y)) return;
        }
    }
}
