// Harris corners: what the portable module (cpu/norlakHarrisC.cpp) and the
// NEON module (tamsa/norlakHarrisV.cpp) share. Each operation's walk is
// written once here over a kernel set K (the module's row kernels); the two
// modules differ only in their kernels and scratch layouts, and every
// kernel is exact (integer) or rounds each float step on its own, so C and
// NEON give the same corners and responses.
//
//  - Ring detectors (plain, masked, good features): gradient products of
//    five image rows in a ring, a 5x5 binomial blur, a response ring of five
//    rows and a strict 5x5 maximum, in one top-to-bottom pass.
//  - Adaptive detector: 5-tap derivatives, Q15 Gaussian windows (through the
//    public separable correlation), an energy-normalised response, a 5x5
//    maximum map and sub-pixel offsets, on planes with a 12-pixel frame.
//  - Response image: Sobel derivatives, box-filtered products, the float
//    Harris response, optional rescaling to 0..255 and the thresholds.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakArith.h"
#include "common/norlakLog.h"
#include "common/norlakScratch.h"
#include "cpu/norlakCorners.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The module functions below are visible outside the library (tests).

// The corner collection of the response image, shared by both modules
// (defined in cpu/norlakHarrisC.cpp). The local-maximum form works in
// scratch of 8 (srcWidth srcHeight + srcWidth) bytes, 4-byte aligned.
NRK_INTERNAL_API void threshCorners(uint32_t* xy, const float32_t* harrisResp, uint32_t respStride,
                                    uint32_t* nCorners, uint32_t nCornersMax, uint32_t srcWidth, uint32_t srcHeight,
                                    float32_t threshold);
NRK_INTERNAL_API void threshCornersWithNMS(uint32_t* xy, const float32_t* harrisResp, uint32_t respStride,
                                           uint32_t* nCorners, uint32_t nCornersMax, uint32_t srcWidth,
                                           uint32_t srcHeight, float32_t threshold, float32_t minDistance,
                                           void* scratch);

// Zeroes the frame of border elements around a roiWidth x roiHeight region
// of a (roiWidth + 2 border) x (roiHeight + 2 border) buffer of elementSize
// bytes per element; resetBorderV is the NEON module's.
NRK_INTERNAL_API void resetBorder(uint8_t* buf, int32_t roiWidth, int32_t roiHeight, int32_t border,
                                  int32_t elementSize);
NRK_INTERNAL_API void resetBorderV(uint8_t* buf, int32_t roiWidth, int32_t roiHeight, int32_t border,
                                   int32_t elementSize);

// Separable 5-tap filtering of a rowsx x colsx plane: rows with h1 into
// tmpBuf (columns 2 .. colsx-3), then columns with h2 into Lx (rows 2 ..
// rowsx-3, every column) as (sum + 4096) >> 13; convLV is the NEON form.
NRK_INTERNAL_API void convL(const int16_t* L, const int16_t h1[5], int32_t* tmpBuf, const int16_t h2[5],
                            int16_t* Lx, int32_t rowsx, int32_t colsx);
NRK_INTERNAL_API void convLV(const int16_t* L, const int16_t h1[5], int32_t* tmpBuf, const int16_t h2[5],
                             int16_t* Lx, int32_t rowsx, int32_t colsx);

namespace nrk::harris {

// ===========================================================================
// Ring detectors
// ===========================================================================

// Gradient products of one row, columns from .. to-1: ix and iy are half
// differences shifted arithmetically (odd differences round toward minus
// infinity), so every product fits int16 (|ix|, |iy| <= 128).
inline void gradientProducts(const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint32_t from, uint32_t to,
                             int16_t* xx, int16_t* yy, int16_t* xy)
{
    for (uint32_t x = from; x < to; ++x) {
        const int ix = (mid[x + 1] - mid[x - 1]) >> 1, iy = (down[x] - up[x]) >> 1;
        xx[x] = static_cast<int16_t>(ix * ix);
        yy[x] = static_cast<int16_t>(iy * iy);
        xy[x] = static_cast<int16_t>(ix * iy);
    }
}

// The 5x5 binomial blur of one plane, columns from .. to-1 (from >= 3):
// vertical [1 4 6 4 1] sums of the five ring rows P, then the horizontal
// sum, shifted right by 8 (toward minus infinity). |sum| < 2^23, so int32.
inline int32_t vertical5(const int16_t* const P[5], uint32_t c)
{
    return P[0][c] + 4 * P[1][c] + 6 * P[2][c] + 4 * P[3][c] + P[4][c];
}

inline void blurColumns(const int16_t* const P[5], int16_t* dst, uint32_t from, uint32_t to)
{
    if (from >= to) return;
    int32_t v0 = vertical5(P, from - 2), v1 = vertical5(P, from - 1), v2 = vertical5(P, from),
            v3 = vertical5(P, from + 1);
    for (uint32_t c = from; c < to; ++c) {
        const int32_t v4 = vertical5(P, c + 2);
        dst[c] = static_cast<int16_t>((v0 + 4 * v1 + 6 * v2 + 4 * v3 + v4) >> 8);
        v0 = v1, v1 = v2, v2 = v3, v3 = v4;
    }
}

// Harris with sensitivity 1/16; |G| <= 16384, so every term fits int32.
inline int32_t harrisResponse(int32_t gxx, int32_t gyy, int32_t gxy)
{
    const int32_t t = gxx + gyy;
    return gxx * gyy - gxy * gxy - ((t * t) >> 4);
}

// Minimum eigenvalue, each float step rounded on its own.
inline float eigenResponse(int32_t gxx, int32_t gyy, int32_t gxy)
{
    const float a = static_cast<float>(gxx) * 0.5f, b = static_cast<float>(gyy) * 0.5f, c = static_cast<float>(gxy);
    const float d = a - b;
    return (a + b) - std::sqrt(d * d + c * c);
}

template <class T>
inline T responseOf(int32_t gxx, int32_t gyy, int32_t gxy)
{
    if constexpr (std::is_same_v<T, float>)
        return eigenResponse(gxx, gyy, gxy);
    else
        return harrisResponse(gxx, gyy, gxy);
}

template <class T>
inline void responses(int16_t* const G[3], T* out, uint32_t from, uint32_t to)
{
    for (uint32_t c = from; c < to; ++c) out[c] = responseOf<T>(G[0][c], G[1][c], G[2][c]);
}

// R[2][x] above the threshold and strictly above the 24 other responses of
// its 5x5 window (a plateau gives no corner).
template <class T>
inline bool isStrictMax(const T* const R[5], uint32_t x, T threshold)
{
    const T v = R[2][x];
    if (!(v > threshold)) return false;
    for (int r = 0; r < 5; ++r)
        for (uint32_t c = x - 2; c <= x + 2; ++c)
            if ((r != 2 || c != x) && !(v > R[r][c])) return false;
    return true;
}

template <class T, class Accept>
inline bool selectColumns(const T* const R[5], T threshold, uint32_t from, uint32_t to, uint32_t y, Accept& accept)
{
    for (uint32_t x = from; x < to; ++x)
        if (isStrictMax(R, x, threshold) && !accept(x, y)) return false;
    return true;
}

// Ring row r of plane p (Ixx, Iyy, Ixy) at plane[p] + r * rowStep.
struct PlaneRing {
    int16_t* plane[3];
    size_t rowStep;
    int16_t* row(int p, size_t r) const { return plane[p] + r * rowStep; }
};

inline uint64_t boundaryOf(uint32_t border) { return std::max<uint64_t>(border, 5); }

// True when a pixel can be examined at all; otherwise the detectors read
// nothing (the masked entry admits images down to 1x1).
inline bool examinesAny(uint32_t width, uint32_t height, uint64_t boundary)
{
    return width > 2 * boundary && height > 2 * boundary;
}

// The pipeline. Image row r lives in gradient ring row (r - 1) mod 5; the
// blur from ring position flush = (i - 1) mod 5 is image row i + 2, whose response
// goes to response ring row (i - 1) mod 5 (image row r in (r - 3) mod 5).
// From i = 5 on the response ring holds rows i - 2 .. i + 2 and centre row
// i is selected. accept(x, y) answers whether the search goes on.
// Needs width, height > 2 * boundary, boundary >= 5.
template <class K, class T, class Accept>
void detectRows(const uint8_t* src, uint32_t width, uint32_t height, uint32_t stride, uint64_t boundary, T threshold,
                const PlaneRing& grads, int16_t* const blurred[3], T* resp, Accept&& accept)
{
    auto gradientsOf = [&](uint32_t r) {
        const size_t k = (r - 1) % 5;
        const uint8_t* mid = src + size_t{r} * stride;
        K::gradients(mid - stride, mid, mid + stride, width, grads.row(0, k), grads.row(1, k), grads.row(2, k));
    };
    for (uint32_t r = 1; r <= 5; ++r) gradientsOf(r);
    const uint32_t from = static_cast<uint32_t>(boundary), to = static_cast<uint32_t>(width - boundary);
    for (uint32_t i = 1;; ++i) {
        K::blur(grads, blurred, width, (i - 1) % 5);
        K::response(blurred, resp + size_t{(i - 1) % 5} * width, width);
        if (i >= boundary && i < height - boundary) {
            const T* rows[5];
            for (uint32_t k = 0; k < 5; ++k) rows[k] = resp + size_t{(i + k) % 5} * width;
            if (!K::select(rows, threshold, from, to, i, accept)) return;
        }
        if (i == height - 6) return;
        gradientsOf(i + 5);
    }
}

// Good features: with distanceMin > 1 a corner must lie at least
// distanceMin from every corner already listed. Squared distances are
// compared in double with distanceMin^2, both exact below 2^53 (in float,
// corners 19999.9997 apart passed a limit of 20000; an int64 square
// wrapped past 2^31.5 pixels apart).
//
// The listed corners come row-major, (y, x) ascending, so the rows run back
// from the newest until one lies distanceMin or more above (no earlier row
// is nearer). Within a row the rounded square dx^2 + dy^2 grows with |dx|,
// so only the two corners on either side of x can be nearer than the limit:
// each row costs two searches over its own corners, not a scan of them all
// (a scan made the test quadratic in the corners of a row).
inline bool farFromListed(const uint32_t* xy, uint32_t n, uint32_t x, uint32_t y, double minSquared)
{
    const auto col = [xy](size_t k) { return xy[2 * k]; };
    const auto row = [xy](size_t k) { return xy[2 * k + 1]; };
    const auto near = [&](size_t k) {
        const double dx = double(x) - col(k), dy = double(y) - row(k);
        return !(dx * dx + dy * dy >= minSquared);
    };
    for (size_t end = n; end > 0;) {
        const uint32_t r = row(end - 1);
        const double dy = double(y) - r;
        if (!(dy * dy < minSquared)) return true;
        // The row's first corner: gallop back from its last, then halve.
        size_t lo = end - 1, step = 1;
        while (step <= lo && row(lo - step) == r) {
            lo -= step;
            step *= 2;
        }
        size_t first = step <= lo ? lo - step + 1 : 0;
        while (first < lo) {
            const size_t mid = first + (lo - first) / 2;
            if (row(mid) == r)
                lo = mid;
            else
                first = mid + 1;
        }
        // The first corner of the row at or right of x.
        size_t a = first, b = end;
        while (a < b) {
            const size_t mid = a + (b - a) / 2;
            if (col(mid) < x)
                a = mid + 1;
            else
                b = mid;
        }
        if ((a < end && near(a)) || (a > first && near(a - 1))) return false;
        end = first;
    }
    return true;
}

// What the three detectors do with a pixel that passed the selection.
struct PlainList {
    corners::CornerList list;
    bool operator()(uint32_t x, uint32_t y) { return list.add(x, y); }
};

// The mask is consulted only after the selection; suppression ignores it.
struct MaskedList {
    corners::CornerList list;
    corners::MaskMap mask;
    bool operator()(uint32_t x, uint32_t y) { return mask.excludes(x, y) || list.add(x, y); }
};

struct SpacedList {
    corners::CornerList list;
    bool spaced;
    double minSquared;
    SpacedList(corners::CornerList l, float distanceMin)
        : list(l), spaced(distanceMin > 1.0f), minSquared(double(distanceMin) * double(distanceMin))
    {
    }
    bool operator()(uint32_t x, uint32_t y)
    {
        return (spaced && !farFromListed(list.xy, *list.count, x, y, minSquared)) || list.add(x, y);
    }
};

// ---- Local maximum ----------------------------------------------------

// posX + 6 and posY + 6 are formed in 64 bits: near 2^32 they would wrap
// and pass.
inline bool localPatchFits(uint32_t width, uint32_t height, uint32_t posX, uint32_t posY)
{
    return posX > 4 && posY > 4 && uint64_t{posX} + 6 <= width && uint64_t{posY} + 6 <= height;
}

// The first strict maximum of the 25 scores, row-major, from a best of -1.
inline uint32_t pickLocalMax(const int32_t score[25], uint32_t posX, uint32_t posY, uint32_t* maxX, uint32_t* maxY,
                             int32_t* maxScore)
{
    int32_t best = -1;
    int idx = -1;
    for (int i = 0; i < 25; ++i)
        if (score[i] > best) best = score[i], idx = i;
    if (idx < 0) return 0;
    *maxScore = best;
    *maxX = posX - 2 + static_cast<uint32_t>(idx % 5);
    *maxY = posY - 2 + static_cast<uint32_t>(idx / 5);
    return 1;
}

// The portable local maximum: the 11x11 patch at (posX-5, posY-5), gradient
// products at its 9x9 inner positions with the opposite differences
// (left minus right, top minus bottom), [1 4 6 4 1] sums down to 5x5 and
// the Harris score of each position.
inline void localScores(const uint8_t* src, uint32_t stride, uint32_t posX, uint32_t posY, int32_t score[25])
{
    static constexpr int32_t w[5] = {1, 4, 6, 4, 1};
    const uint8_t* p = src + size_t{posY - 5} * stride + (posX - 5);
    int32_t d[3][9][9];
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            const uint8_t* q = p + size_t(r + 1) * stride + (c + 1);
            const int32_t dx = (q[-1] - q[1]) >> 1, dy = (q[-ptrdiff_t(stride)] - q[stride]) >> 1;
            d[0][r][c] = dx * dx, d[1][r][c] = dy * dy, d[2][r][c] = dx * dy;
        }
    int32_t g[3][25];
    for (int k = 0; k < 3; ++k) {
        int32_t v[5][9];
        for (int i = 0; i < 5; ++i)
            for (int c = 0; c < 9; ++c) {
                int32_t s = 0;
                for (int t = 0; t < 5; ++t) s += w[t] * d[k][i + t][c];
                v[i][c] = s;
            }
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                int32_t s = 0;
                for (int t = 0; t < 5; ++t) s += w[t] * v[i][j + t];
                g[k][i * 5 + j] = s >> 8;
            }
    }
    for (int i = 0; i < 25; ++i) score[i] = harrisResponse(g[0][i], g[1][i], g[2][i]);
}

// ===========================================================================
// Adaptive detector
// ===========================================================================

inline constexpr int32_t kFrame = 12;
inline constexpr int16_t kSmoothP[5] = {39, 255, 437, 255, 39};
inline constexpr int16_t kDeriveD[5] = {112, 283, 0, -283, -112};

// Q15 Gaussian taps: weights expf(-(j - half)^2 * rate) for j >= 1, the
// first weight fixed, summed in index order in float, scaled to 32768 and
// rounded through double. The float weights live in a 100-byte scratch
// block for the time it takes; false when it cannot be had.
inline bool gaussianTaps(int16_t* g1, int16_t* g2)
{
    const corners::ScratchBlock weights(100, corners::ScratchBlock::kAligned16);
    if (!weights) return false;
    float* g = weights.as<float>();
    auto make = [g](int16_t* taps, int n, int half, float rate) {
        g[0] = 0.011108996f;
        for (int j = 1; j < n; ++j) g[j] = std::exp(static_cast<float>(-(j - half) * (j - half)) * rate);
        float sum = 0.0f;
        for (int j = 0; j < n; ++j) sum += g[j];
        const float scale = 32768.0f / sum;
        for (int j = 0; j < n; ++j) taps[j] = static_cast<int16_t>(static_cast<int>(double(scale * g[j]) + 0.5));
    };
    make(g1, 13, 6, 0.125f);
    make(g2, 25, 12, 0.03125f);
    return true;
}

// Sub-pixel offset along one axis in 1/128 pixel, from the responses before
// (a) and after (b) the maximum c. Formed in 64 bits: den = 2 (s - c)
// leaves int32 for responses of opposite sign near its range.
inline int64_t subPixelOffset(int64_t a, int64_t b, int64_t c)
{
    const int64_t s = (b + a) >> 1;
    const int64_t dv = std::clamp<int64_t>((b - a) >> 1, -4194304, 4194304);
    const int64_t den = s == c ? 2 : 2 * (s - c);
    return -(dv * 128) / den;
}

// The element-wise steps. Kernel sets provide the same operations on runs.
namespace scalar {

inline int16_t sat16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Q14 product, rounded half up (the shift floors).
inline int16_t productQ14(int16_t a, int16_t b) { return sat16((int32_t{a} * b + 8192) >> 14); }

// a*b - c*c - 4 (a+b)^2 / 100: the last term is (a+b)^2 / 25 exactly (both
// truncate a non-negative value), and (a+b)^2 < 2^32 is a uint32 square.
inline int32_t adaptiveResponse(int16_t a, int16_t b, int16_t c)
{
    const uint32_t s = static_cast<uint32_t>(int32_t{a} + b);
    return (int32_t{a} * b - int32_t{c} * c) - static_cast<int32_t>((s * s) / 25);
}

// R / max(1, (uint32)(xx + yy)^2 / 40000), truncating toward zero.
inline int32_t energyNormalised(int32_t r, int16_t xx, int16_t yy)
{
    const uint32_t s = static_cast<uint32_t>(int32_t{xx} + yy);
    const uint32_t e = std::max<uint32_t>(1, (s * s) / 40000);
    return static_cast<int32_t>(int64_t{r} / int64_t{e});
}

// Row pass of convL at columns from .. to-1: sum of h1[k] * in[x - 2 + k].
inline void convRowRun(const int16_t* in, const int16_t h1[5], int32_t* out, size_t from, size_t to)
{
    for (size_t x = from; x < to; ++x) {
        int32_t s = 0;
        for (int k = 0; k < 5; ++k) s += h1[k] * in[x - 2 + k];
        out[x] = s;
    }
}

// Column pass of convL at columns from .. to-1 of the row whose five source
// rows are t[0..4]: (sum + 4096) >> 13; |sum| < 2^28, so neither the sum
// nor the rounding term leaves int32 and the result fits int16.
inline void convColumnRun(const int32_t* const t[5], const int16_t h2[5], int16_t* out, size_t from, size_t to)
{
    for (size_t x = from; x < to; ++x) {
        int32_t s = 0;
        for (int k = 0; k < 5; ++k) s += h2[k] * t[k][x];
        out[x] = static_cast<int16_t>((s + 4096) >> 13);
    }
}

// Map bytes at columns from .. to-1 (from >= 2, to <= wd - 2) of one row:
// M = the maximum of the 5-row maxima v over 5 columns.
inline void mapColumns(const int32_t* r, const int32_t* v, uint8_t* map, float limit, size_t from, size_t to)
{
    for (size_t x = from; x < to; ++x) {
        const int32_t m = std::max({v[x - 2], v[x - 1], v[x], v[x + 1], v[x + 2]});
        map[x] = r[x] == m && limit < static_cast<float>(m);
    }
}

} // namespace scalar

// The adaptive pipeline over kernel set K. Planes are wd x ht with the image
// at (12, 12): im0 .. im5 (int16), tmpBuf and hs (int32), each a scratch
// block of its own, so the largest request is one int32 plane and the image
// may be as wide as it may be tall. The corner positions are kept as linear
// indices in tmpBuf (they fit: a plane the service can give has fewer than
// 2^30 elements), so no count or coordinate is narrowed to 16 bits.
template <class K>
void adaptive(const uint8_t* src, uint32_t imgWd, uint32_t imgHt, uint32_t stride, float* xy, uint32_t maxCorners,
              uint32_t* numCorners, int32_t threshold)
{
    *numCorners = 0;
    // A plane past 4 GiB is a request the service refuses (and records).
    // The int32 planes, the largest, are asked for first: once one is
    // refused nothing else is held or asked for.
    const uint64_t wd64 = uint64_t{imgWd} + 2 * kFrame, ht64 = uint64_t{imgHt} + 2 * kFrame;
    const uint64_t elements = scratchProduct(wd64, ht64);
    ScratchBlock blocks[8];
    for (int k = 0; k < 8; ++k)
        if (!blocks[k].obtainAligned(scratchProduct(elements, k < 2 ? 4 : 2), 16)) return;
    const size_t wd = wd64, ht = ht64, size = wd * ht;
    int32_t* tmp = blocks[0].as<int32_t>();
    int32_t* hs = blocks[1].as<int32_t>();
    int16_t* im[6];
    for (int k = 0; k < 6; ++k) im[k] = blocks[2 + k].as<int16_t>();
    int16_t g1[13], g2[25];
    if (!gaussianTaps(g1, g2)) return;

    const int32_t cols = static_cast<int32_t>(wd), rows = static_cast<int32_t>(ht);
    auto frame = [&](void* plane, int32_t border, int32_t element) {
        K::resetBorder(static_cast<uint8_t*>(plane), cols - 2 * border, rows - 2 * border, border, element);
    };
    for (uint32_t y = 0; y < imgHt; ++y)
        K::widen(src + size_t{y} * stride, im[0] + (y + kFrame) * wd + kFrame, imgWd);
    frame(im[0], kFrame, 2), frame(im[1], kFrame, 2), frame(im[2], kFrame, 2), frame(tmp, kFrame, 4);

    K::convL(im[0], kDeriveD, tmp, kSmoothP, im[1], rows, cols);
    K::convL(im[0], kSmoothP, tmp, kDeriveD, im[2], rows, cols);
    K::products(im[1], im[2], im[0], size);

    // The window sums go through the public separable correlation.
    auto smooth = [&](const int16_t* taps, int32_t n, const int16_t* in, int16_t* out) {
        nrkFilterCorrSepNxNs16(taps, n, in, static_cast<uint32_t>(wd), static_cast<uint32_t>(ht),
                               static_cast<uint32_t>(2 * wd), reinterpret_cast<int16_t*>(tmp), out,
                               static_cast<uint32_t>(2 * wd));
    };
    smooth(g1, 13, im[0], im[5]);
    smooth(g1, 13, im[1], im[3]);
    smooth(g1, 13, im[2], im[4]);
    const size_t first = kFrame * wd, count = size_t{imgHt} * wd;
    K::response(im[3] + first, im[4] + first, im[5] + first, hs + first, count);
    smooth(g2, 25, im[1], im[3]);
    smooth(g2, 25, im[2], im[4]);
    K::normalise(im[3] + first, im[4] + first, hs + first, count);
    frame(hs, kFrame, 4);

    // Maximum map: 5-row maxima into tmpBuf, then the 5-column maximum M;
    // marked where R = M and (float)threshold < (float)M.
    uint8_t* map = reinterpret_cast<uint8_t*>(im[0]);
    for (size_t y = 2; y + 2 < ht; ++y) K::max5Rows(hs + (y - 2) * wd, wd, tmp + y * wd, wd);
    const float limit = static_cast<float>(threshold);
    for (size_t y = 2; y + 2 < ht; ++y) K::mapRow(hs + y * wd, tmp + y * wd, map + y * wd, limit, wd);
    frame(map, kFrame + 2, 1);

    // Column by column, as the positions come out.
    uint32_t n = 0;
    uint32_t* idx = reinterpret_cast<uint32_t*>(tmp);
    for (size_t x = kFrame; x < size_t{imgWd} + kFrame && n < maxCorners; ++x)
        for (size_t y = kFrame; y < size_t{imgHt} + kFrame && n < maxCorners; ++y)
            if (map[y * wd + x]) idx[n++] = static_cast<uint32_t>(x + wd * y);

    // Marked elements lie 14 or more from the plane edge, so their four
    // neighbours are inside hs; the clamp only keeps that evident.
    auto at = [&](int64_t i) { return int64_t{hs[std::clamp<int64_t>(i, 1, int64_t(size) - 1)]}; };
    for (uint32_t k = 0; k < n; ++k) {
        const int64_t i = idx[k], x = i % int64_t(wd), y = i / int64_t(wd), c = hs[i];
        const int64_t offY = subPixelOffset(at(i - int64_t(wd)), at(i + int64_t(wd)), c);
        const int64_t offX = subPixelOffset(at(i - 1), at(i + 1), c);
        xy[2 * size_t{k}] = static_cast<float>(offX + x * 128) * (1.0f / 128) - 12;
        xy[2 * size_t{k} + 1] = static_cast<float>(offY + y * 128) * (1.0f / 128) - 12;
    }
    *numCorners = n;
}

// ===========================================================================
// Response image
// ===========================================================================

// m = 1 / ((2^(K-1) * blockSize) * 255), each step in float.
inline float productScale(uint32_t kernelSize, uint32_t blockSize)
{
    return 1.0f / ((static_cast<float>(1u << (kernelSize - 1)) * static_cast<float>(blockSize)) * 255.0f);
}

// The Sobel member of a kernel size, null for a size other than 3, 5, 7.
inline pfnnrkFilterSobel3x3u8s16 sobelOfSize(uint32_t kernelSize, pfnnrkFilterSobel3x3u8s16 s3,
                                             pfnnrkFilterSobel3x3u8s16 s5, pfnnrkFilterSobel3x3u8s16 s7)
{
    return kernelSize == 3 ? s3 : kernelSize == 5 ? s5 : kernelSize == 7 ? s7 : nullptr;
}

// Integer products, then one float multiply, elements from .. to-1.
inline void scoreProducts(const int16_t* dx, const int16_t* dy, float* ixx, float* iyy, float* ixy, size_t from,
                          size_t to, float m)
{
    for (size_t i = from; i < to; ++i) {
        const int32_t a = dx[i], b = dy[i];
        ixx[i] = static_cast<float>(a * a) * m;
        iyy[i] = static_cast<float>(b * b) * m;
        ixy[i] = static_cast<float>(a * b) * m;
    }
}

// The 7x7 derivatives reach 10 x 64 x 255 = 163200 in magnitude, past
// int16, so the response takes them from these rows instead of the int16
// Sobel member: the column sums fit int16 (smoothing to 64 x 255, the
// derivative to 10 x 255), the row pass is formed in 32 bits, and every
// derivative is exact in float (below 2^24). A float product of exact
// operands rounds once, as the int16 path's float(a b) does, so a response
// whose derivatives fit int16 keeps its bits.
inline constexpr size_t kSobel7Pad = 3;

// Column sums of source rows r[0..6] (row y - 3 .. y + 3, replicated):
// s the smoothing, d below minus above, elements from .. to-1.
inline void sobel7Columns(const uint8_t* const r[7], int16_t* s, int16_t* d, size_t from, size_t to)
{
    for (size_t x = from; x < to; ++x) {
        const int32_t v0 = r[0][x], v1 = r[1][x], v2 = r[2][x], v3 = r[3][x], v4 = r[4][x], v5 = r[5][x],
                      v6 = r[6][x];
        s[x] = static_cast<int16_t>((v0 + v6) + 6 * (v1 + v5) + 15 * (v2 + v4) + 20 * v3);
        d[x] = static_cast<int16_t>((v6 - v0) + 4 * (v5 - v1) + 5 * (v4 - v2));
    }
}

// Row pass over the column sums (kSobel7Pad replicated elements before
// element 0 and after the last) and the scaled products, elements from ..
// to-1.
inline void sobel7Products(const int16_t* s, const int16_t* d, float* ixx, float* iyy, float* ixy, size_t from,
                           size_t to, float m)
{
    for (size_t x = from; x < to; ++x) {
        const int16_t* p = s + x;
        const int16_t* q = d + x;
        const int32_t gx = (p[6] - p[0]) + 4 * (p[5] - p[1]) + 5 * (p[4] - p[2]);
        const int32_t gy = (q[0] + q[6]) + 6 * (q[1] + q[5]) + 15 * (q[2] + q[4]) + 20 * q[3];
        const float a = static_cast<float>(gx), b = static_cast<float>(gy);
        ixx[x] = (a * a) * m;
        iyy[x] = (b * b) * m;
        ixy[x] = (a * b) * m;
    }
}

// The scaled 7x7 products of every row, through K's sobel7Columns and
// sobel7Products; s and d hold w + 2 kSobel7Pad elements each.
template <class K>
void sobel7Planes(const uint8_t* src, uint32_t w, uint32_t h, size_t stride, int16_t* s, int16_t* d, float* ixx,
                  float* iyy, float* ixy, float m)
{
    const size_t pad = kSobel7Pad;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* r[7];
        for (size_t i = 0; i < 7; ++i)
            r[i] = src + std::clamp<int64_t>(int64_t(y + i) - int64_t(pad), 0, int64_t{h} - 1) * stride;
        K::sobel7Columns(r, s + pad, d + pad, w);
        for (size_t k = 0; k < pad; ++k) {
            s[k] = s[pad], d[k] = d[pad];
            s[pad + w + k] = s[pad + w - 1], d[pad + w + k] = d[pad + w - 1];
        }
        K::sobel7Products(s, d, ixx + y * w, iyy + y * w, ixy + y * w, w, m);
    }
}

inline float scoreResponse(float a, float b, float c, float sensitivity)
{
    return (a * b - c * c) - ((a + b) * (a + b)) * sensitivity;
}

// The response walk over kernel set K: dx, dy (int16) and the three float
// product planes in one aligned block of 16 bytes a pixel.
template <class K>
nrkStatus scoreImage(const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, float* resp, uint32_t respStride,
                     uint32_t* xy, uint32_t nCornersMax, uint32_t* nCorners, float threshold, float sensitivity,
                     uint32_t kernelSize, uint32_t blockSize, uint32_t nmsEnabled, float minDistance,
                     uint32_t normalizeResponse)
{
    *nCorners = 0;
    const size_t n = size_t{w} * h;
    // Kernel 7 adds its two rows of column sums after the planes.
    const uint64_t rows = kernelSize == 7 ? 4 * (uint64_t{w} + 2 * kSobel7Pad) : 0;
    const corners::ScratchBlock block(uint64_t{n} * 16 + rows, corners::ScratchBlock::kAligned16);
    if (!block) return NORLAK_ENORES;
    int16_t* dx = block.as<int16_t>();
    int16_t* dy = dx + n;
    float* ixx = reinterpret_cast<float*>(dy + n);
    float* iyy = ixx + n;
    float* ixy = iyy + n;
    const auto sobel = K::sobel(kernelSize);
    if (!sobel) return NORLAK_EBADPARAM;
    const float m = productScale(kernelSize, blockSize);
    if (kernelSize == 7) {
        int16_t* s = reinterpret_cast<int16_t*>(ixy + n);
        sobel7Planes<K>(src, w, h, srcStride ? srcStride : w, s, s + w + 2 * kSobel7Pad, ixx, iyy, ixy, m);
    } else {
        const nrkStatus status = sobel(src, w, h, srcStride, dx, dy, 2 * w, NORLAK_BORDER_REPLICATE, 0);
        if (status != NORLAK_SUCCESS) return status;
        K::products(dx, dy, ixx, iyy, ixy, n, m);
    }
    // The mean over a 1x1 window is the element itself. The box filter
    // returns nothing: a refusal it met ends the call as one of its own.
    if (blockSize > 1)
        for (float* plane : {ixx, iyy, ixy}) {
            const RefusalWatch box;
            K::box(plane, w, h, blockSize);
            if (box.refused()) return NORLAK_ENORES;
        }
    const size_t step = respStride / sizeof(float);
    for (size_t y = 0; y < h; ++y)
        K::response(ixx + y * w, iyy + y * w, ixy + y * w, resp + y * step, w, sensitivity);
    if (normalizeResponse) {
        float mn = 0.0f, mx = 0.0f;
        uint32_t loc[4];
        const nrkStatus found = K::minMax(resp, w, h, respStride, &mn, &mx, &loc[0], &loc[1], &loc[2], &loc[3]);
        if (found != NORLAK_SUCCESS) return found;
        const float range = mx - mn;
        const float scale = range > 0x1p-52f ? (1.0f / range) * 255.0f : 0.0f;
        const float offset = -(mn * scale);
        for (size_t y = 0; y < h; ++y) K::rescale(resp + y * step, w, scale, offset);
    }
    // The block's planes are spent; its 16 bytes a pixel hold the
    // suppression's 8 (w h + w).
    if (nmsEnabled)
        threshCornersWithNMS(xy, resp, respStride, nCorners, nCornersMax, w, h, threshold, minDistance,
                             block.as<uint8_t>());
    else
        threshCorners(xy, resp, respStride, nCorners, nCornersMax, w, h, threshold);
    return NORLAK_SUCCESS;
}

} // namespace nrk::harris

// The members of a module with suffix S, over the module's own pieces:
// ringDetect<T>(src, width, height, stride, border, threshold, accept)
// (false when its scratch failed), scratchFailed(line), patchScores(src,
// stride, posX, posY, score[25]) and the kernel sets AdaptiveKernels and
// ScoreKernels.
#define NRK_HARRIS_MEMBERS(S)                                                                                     \
    void nrkCornerHarrisu8##S(const uint8_t* src, uint32_t width, uint32_t height, uint32_t stride, uint32_t border, \
                              uint32_t* xy, uint32_t maxnumcorners, uint32_t* numcorners, int32_t threshold)       \
    {                                                                                                             \
        *numcorners = 0;                                                                                          \
        if (!ringDetect(src, width, height, stride, border, threshold,                                            \
                        nrk::harris::PlainList{{xy, nullptr, maxnumcorners, numcorners}}))                        \
            scratchFailed(193);                                                                                   \
    }                                                                                                             \
    void nrkCornerHarrisInMasku8##S(const uint8_t* srcImg, uint32_t width, uint32_t height, uint32_t stride,       \
                                    uint32_t border, uint32_t* xy, uint32_t maxnumcorners, uint32_t* numcorners,   \
                                    int32_t threshold, const uint8_t* bitMask, int32_t maskWidth,                  \
                                    int32_t maskHeight)                                                            \
    {                                                                                                             \
        *numcorners = 0;                                                                                          \
        nrk::corners::MaskMap mask;                                                                               \
        if (!nrk::corners::maskMapFor(width, height, maskWidth, maskHeight, false, bitMask, mask)) {              \
            nrk::corners::logMaskOffLadder(maskWidth, maskHeight, width, height);                                 \
            return;                                                                                               \
        }                                                                                                         \
        if (!ringDetect(srcImg, width, height, stride, border, threshold,                                         \
                        nrk::harris::MaskedList{{xy, nullptr, maxnumcorners, numcorners}, mask}))                 \
            scratchFailed(1173);                                                                                  \
    }                                                                                                             \
    nrkStatus nrkGoodFeatureToTracku8##S(const uint8_t* srcImg, uint32_t width, uint32_t height,                   \
                                         uint32_t srcStride, float32_t distanceMin, uint32_t border,               \
                                         float32_t barrier, uint32_t* xy, uint32_t maxnumcorners,                  \
                                         uint32_t* numcorners)                                                     \
    {                                                                                                             \
        *numcorners = 0;                                                                                          \
        return ringDetect(srcImg, width, height, srcStride, border, barrier,                                      \
                          nrk::harris::SpacedList({xy, nullptr, maxnumcorners, numcorners}, distanceMin))         \
                   ? NORLAK_SUCCESS                                                                               \
                   : NORLAK_ENORES;                                                                               \
    }                                                                                                             \
    uint32_t nrkLocalHarrisMaxu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, \
                                    uint32_t posX, uint32_t posY, uint32_t* maxX, uint32_t* maxY,                  \
                                    int32_t* maxScore)                                                             \
    {                                                                                                             \
        if (!nrk::harris::localPatchFits(srcWidth, srcHeight, posX, posY)) return 0;                              \
        int32_t score[25];                                                                                        \
        patchScores(src, srcStride, posX, posY, score);                                                           \
        return nrk::harris::pickLocalMax(score, posX, posY, maxX, maxY, maxScore);                                \
    }                                                                                                             \
    void nrkCornerHarrisAdaptiveu8##S(const uint8_t* src, uint32_t imgWd, uint32_t imgHt, uint32_t stride,        \
                                      uint32_t, float32_t* xy, uint32_t maxnumcorners, uint32_t* numcorners,       \
                                      int32_t threshold)                                                           \
    {                                                                                                             \
        nrk::harris::adaptive<AdaptiveKernels>(src, imgWd, imgHt, stride, xy, maxnumcorners, numcorners,          \
                                               threshold);                                                        \
    }                                                                                                             \
    nrkStatus nrkCornerHarrisScoreu8##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,                 \
                                        uint32_t srcStride, float32_t* harrisResp, uint32_t respStride,            \
                                        uint32_t* xy, uint32_t nCornersMax, uint32_t* nCorners,                    \
                                        float32_t threshold, float32_t sensitivity, uint32_t kernelSize,           \
                                        uint32_t blockSize, uint32_t nmsEnabled, float32_t minDistance,            \
                                        uint32_t normalizeResponse)                                                \
    {                                                                                                             \
        return nrk::harris::scoreImage<ScoreKernels>(src, srcWidth, srcHeight, srcStride, harrisResp, respStride,  \
                                                     xy, nCornersMax, nCorners, threshold, sensitivity,            \
                                                     kernelSize, blockSize, nmsEnabled, minDistance,               \
                                                     normalizeResponse);                                           \
    }
