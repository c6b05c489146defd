// NCC patch searches: the scan, scores and sub-pixel refinement shared by
// the C and NEON members. The members differ only in the kernels that give
// the integral tables, the patch sums and the rows of dot products, all of
// which are exact, so C and NEON results agree bit for bit.
//
// Positions are patch centres (window top-left at x - w/2, y - h/2). Window
// sums come from integral tables of the searched area (four look-ups), the
// dot products one search row at a time.
//
// Differences from the plain scheme, all on paths where it was unsound:
// - the best position is tracked with a flag: a best numerator of exactly
//   1 used to read as "nothing found";
// - scores are clamped to -128 .. 128 and the parabola is not asserted, so
//   no input can end the process;
// - the rectangle search compares the border signed (an area wider than the
//   image no longer wraps into a pass), clamps variances at 0 (a constant
//   patch wrapped past the variance filter), skips windows whose variance
//   is 0, and finds nothing for a constant patch; its means are integer
//   quotients as in the 8x8 searches (a float 1/area made numerators of 1
//   out of windows of no correlation);
// - a best at offset n - 1 is refined like its mirror at -(n - 1), both of
//   its neighbours being in the table (it was left at 0).
#pragma once

#include "common/norlakArith.h"
#include "common/norlakHelper.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace nrk::ncc {

// Largest integral side of the 8x8 searches: a half-extent of 5.
inline constexpr uint32_t kArea = (2 * 5 + 1) + 8;

enum Result : int32_t { kFound = 0, kTooLarge = 1, kOutside = 2, kNotFound = 3, kFlatPatch = 4, kFlatBest = 5 };

// Sums of the w x h window whose table origin is (x, y), table rows sumW apart.
struct WindowSums {
    uint32_t sum, sum2;
};
inline WindowSums windowSums(const uint32_t* sumT, const uint32_t* sqT, size_t sumW, size_t x, size_t y, size_t w,
                             size_t h)
{
    const size_t a = y * sumW + x, b = (y + h) * sumW + x;
    return {sumT[b + w] + sumT[a] - sumT[a + w] - sumT[b], sqT[b + w] + sqT[a] - sqT[a + w] - sqT[b]};
}

// Score of a position: 128 nom / sqrt(denomImage denomPatch), rounded half
// away from zero, -127 when the window's variance is at or below an active
// filter.
inline int32_t score(int32_t nom, uint32_t denomImage, uint32_t denomPatch, int32_t filter)
{
    if (filter != 0 && int64_t{denomImage} <= filter) return -127;
    const float ncc = (static_cast<float>(nom) * 128.0f) /
                      std::sqrt(static_cast<float>(denomImage) * static_cast<float>(denomPatch));
    const int32_t r = cvtF32ToS32(ncc >= 0.0f ? ncc + 0.5f : ncc - 0.5f);
    return r > 128 ? 128 : (r < -128 ? -128 : r);
}

// Offset of the parabola's extremum through three scores.
inline float parabolicExtremum(int16_t yL, int16_t yCtr, int16_t yR)
{
    const auto denom = static_cast<int16_t>(4 * yCtr - 2 * yR - 2 * yL);
    if (denom == 0) return 0.0f;
    return static_cast<float>(yR - yL) / static_cast<float>(denom);
}

// The best position so far: strictly better scores replace it, so the
// first of equal scores in scan order stays.
struct Best {
    bool found = false;
    float nomnom = 1.0f, denom = 1.0f;
    int32_t nom = 0, dx = 0, dy = 0;
    uint32_t sum = 0, sum2 = 0, denomImage = 0;

    bool consider(int32_t n, uint32_t denomImage_)
    {
        const float nn = static_cast<float>(n) * static_cast<float>(n);
        if (found && !(nn * denom > static_cast<float>(denomImage_) * nomnom)) return false;
        found = true;
        nomnom = nn;
        denom = static_cast<float>(denomImage_);
        nom = n;
        denomImage = denomImage_;
        return true;
    }
};

// Sub-pixel offsets: for each axis, when both neighbours of the best lie in
// the searched table (-n < d < n) and both cells hold a positive numerator,
// the parabola through the neighbours' scores (no variance filter).
template <class NeighbourScore>
inline void subPixel(const Best& b, int32_t nW, int32_t nH, const int32_t* noms, size_t nomStride, int32_t best,
                     float* subX, float* subY, NeighbourScore neighbourScore)
{
    *subX = 0.0f;
    *subY = 0.0f;
    const size_t col = static_cast<size_t>(nW + b.dx), row = static_cast<size_t>(nH + b.dy);
    const int16_t ctr = static_cast<int16_t>(best);
    if (-nW < b.dx && b.dx < nW) {
        const int32_t l = noms[row * nomStride + col - 1], r = noms[row * nomStride + col + 1];
        if (l > 0 && r > 0)
            *subX = parabolicExtremum(static_cast<int16_t>(neighbourScore(col - 1, row, l)), ctr,
                                      static_cast<int16_t>(neighbourScore(col + 1, row, r)));
    }
    if (-nH < b.dy && b.dy < nH) {
        const int32_t u = noms[(row - 1) * nomStride + col], d = noms[(row + 1) * nomStride + col];
        if (u > 0 && d > 0)
            *subY = parabolicExtremum(static_cast<int16_t>(neighbourScore(col, row - 1, u)), ctr,
                                      static_cast<int16_t>(neighbourScore(col, row + 1, d)));
    }
}

// ---- 8x8 searches on a circle or a square ----------------------------------

struct Search8x8 {
    bool circle;
    const uint8_t* patch;
    const uint8_t* img;
    uint16_t imgW, imgH, srchX, srchY, size;
    int32_t filter;
    uint16_t *bestX, *bestY;
    uint32_t* bestNCC;
    int32_t doSubPixel;
    float *subX, *subY;
};

// Outputs cleared, then the size and the integral window checked: kFound
// with the half-extent n, or the result code. Nothing is taken before.
// A half-extent above 5 (radius 6 or more, side 12 or more) has no room in
// the 19x19 tables: it is too large, not a search that found nothing.
inline int32_t start(const Search8x8& s, int32_t& n)
{
    *s.bestX = 0;
    *s.bestY = 0;
    *s.bestNCC = 0;
    n = s.circle ? s.size : s.size / 2;
    const int32_t e = n + 4;
    if (2 * e + 1 > static_cast<int32_t>(kArea)) return kTooLarge;
    if (s.srchX < e || s.srchX >= s.imgW - e || s.srchY < e || s.srchY >= s.imgH - e) return kOutside;
    return kFound;
}

// First dx of the chord of row dy: the smallest t in [-n, 0] with
// t^2 + dy^2 <= n^2.
inline int32_t chordStart(int32_t n, int32_t dy)
{
    int32_t t = -n;
    while (t * t + dy * dy > n * n) ++t;
    return t;
}

// The scan and the result, given the integral tables of the (2n+8)^2 window
// at (srchX - n - 4, srchY - n - 4) (rows 2n+9 apart) and the patch sums.
// dots(nX, nY, count, out) fills count products along row nY from nX on;
// evenCount asks for an even count (one unused position more to the right,
// which the window check keeps inside the image).
template <class Dots>
int32_t scan(const Search8x8& s, int32_t n, const uint32_t* sumT, const uint32_t* sqT, int32_t (*noms)[kArea],
             uint16_t patchSum, uint32_t patchSum2, bool evenCount, Dots dots)
{
    const uint32_t denomPatch = patchSum2 - ((uint32_t{patchSum} * patchSum) >> 6);
    if (s.filter != 0 && int64_t{denomPatch} < s.filter) {
        *s.bestNCC = static_cast<uint32_t>(-127);
        return kFlatPatch;
    }
    const size_t sumW = 2 * static_cast<size_t>(n) + 9;
    Best b;
    int32_t prod[kArea + 1];
    for (int32_t dy = -n; dy <= n; ++dy) {
        int32_t* cells = noms[dy + n];
        const int32_t t = s.circle ? chordStart(n, dy) : -n;
        for (int32_t dx = -n; dx < t; ++dx) cells[dx + n] = cells[-dx + n] = -128;
        const uint32_t count = static_cast<uint32_t>(1 - 2 * t);
        dots(int32_t{s.srchX} + t, int32_t{s.srchY} + dy, evenCount ? (count + 1) & ~1u : count, prod);
        for (int32_t dx = t; dx <= -t; ++dx) {
            const WindowSums w = windowSums(sumT, sqT, sumW, static_cast<size_t>(n + dx), static_cast<size_t>(n + dy),
                                            8, 8);
            const int32_t nom = prod[dx - t] - static_cast<int32_t>((w.sum * patchSum) / 64);
            if (nom <= 0) {
                cells[dx + n] = 0;
                continue;
            }
            cells[dx + n] = nom;
            if (b.consider(nom, w.sum2 - (w.sum * w.sum) / 64)) {
                b.dx = dx;
                b.dy = dy;
                b.sum = w.sum;
                b.sum2 = w.sum2;
                *s.bestX = static_cast<uint16_t>(s.srchX + dx);
                *s.bestY = static_cast<uint16_t>(s.srchY + dy);
            }
        }
    }
    if (!b.found) return kNotFound;
    const int32_t best = score(b.nom, b.denomImage, denomPatch, s.filter);
    *s.bestNCC = static_cast<uint32_t>(best);
    if (s.filter != 0 && best == -127) return kFlatBest;
    if (s.doSubPixel)
        subPixel(b, n, n, &noms[0][0], kArea, best, s.subX, s.subY, [&](size_t col, size_t row, int32_t nom) {
            const WindowSums w = windowSums(sumT, sqT, sumW, col, row, 8, 8);
            return score(nom, w.sum2 - (w.sum * w.sum) / 64, denomPatch, 0);
        });
    return kFound;
}

// ---- Rectangle search ------------------------------------------------------

struct RectSearch {
    const uint8_t* patches;
    uint32_t pw, ph;
    const uint8_t* src;
    uint32_t srcWidth, srcHeight, srcStride;
    const uint32_t *cx, *cy;
    uint32_t searchWidth, searchHeight;
    int32_t filter;
    uint32_t *bestX, *bestY, *bestNCC;
    int32_t findSubPixel;
    float *subX, *subY;
    uint32_t numSearches;
};

nrkStatus searchRect(const RectSearch& r);

} // namespace nrk::ncc

namespace nrk::ncc {

// Products k = from .. nNum-1 of the w x h patch against the window whose
// top-left pixel is first + k (rows imgS apart), exact in 32 bits.
inline void dotRowsC(const uint8_t* ptch, uint32_t w, uint32_t h, const uint8_t* first, size_t imgS, uint32_t from,
                     uint32_t nNum, uint32_t* out)
{
    for (uint32_t k = from; k < nNum; ++k) {
        uint32_t d = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) d += uint32_t{ptch[y * w + x]} * first[y * imgS + k + x];
        out[k] = d;
    }
}

} // namespace nrk::ncc
