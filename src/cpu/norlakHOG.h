// Histograms of oriented gradients over a 16-bit strength plane and an
// orientation plane in whole degrees: the handle, the bin tables and the
// three extraction variants, written once here and run by the C and NEON
// modules with their own inner steps (cpu/norlakHOGC.cpp,
// tamsa/norlakHOGV.cpp).
//
// Regular HOG: cells of cellSize^2 pixels, c = blockSize / cellSize cells
// per block side, blocks every blockStep pixels, all in column-major order
// (blocks, then the cells of a block), binSize values per cell. Each pixel
// votes its strength into the two bins around its orientation (clamped at
// 179 degrees) with shares of 32. The slow path (blockStep not a multiple
// of cellSize) normalises float histograms per block; the fast path builds
// each cell's integer histogram once (>> 4) and scales it by a 16.16 factor
// from the block's energy.
//
// FHOG: bilinear votes into the four cells around each pixel over
// 2 * binSize contrast-sensitive bins, block normalisers from 2x2 cell
// energies, then per inner cell binSize sensitive, binSize insensitive...
// the 3 * binSize + 5 planes of (nCx - 2) x (nCy - 2) values, plane-major.
//
// Sound behaviour where the plain scheme was not:
// - a geometry without cells or blocks (cellSize, blockStep or binSize 0,
//   blockSize < cellSize, a plane smaller than a block) and a descriptor
//   longer than flen are refused with NORLAK_EBADPARAM (nothing written);
// - fast-path cell energies are 64-bit (a bin past 65535 overflowed its
//   32-bit square) and an empty block scales by 0 (not by 127 / sqrt(0));
// - FHOG keeps the full weight 256 of a pixel on a cell centre (8 bits made
//   it 0 for odd cell sizes), takes orientations modulo 360 and bins modulo
//   2 * binSize (350 degrees and more vote into bin 0), and pixels outside
//   the planes (the grid is rounded up) vote nothing.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::hog {

inline constexpr uint32_t kDegrees = 180;

struct Handle {
    int nrk_hog_initialized;
    uint32_t binSize_initialized;
    uint8_t index0[kDegrees], index1[kDegrees], weight0[kDegrees], weight1[kDegrees];
};

struct Tables {
    const uint8_t *index0, *index1, *weight0, *weight1;
};

// Bin tables of binSize bins into the handle (binSize 9: the fixed tables,
// whose shares are rounded to nearest rather than truncated).
NRK_INTERNAL_API Tables binTables(uint32_t binSize, Handle* handle);

// The same through table pointers (the fixed tables must not be written
// through them); returns 0.
NRK_INTERNAL_API int preComputeLUT(uint32_t binSize, uint8_t** index0_lut, uint8_t** index1_lut,
                                   uint8_t** weight0_lut, uint8_t** weight1_lut, void* handle);

// Whole geometry of a regular extraction.
struct Regular {
    const uint16_t* strength;
    size_t strengthStep; // elements
    const uint16_t* orientation;
    size_t orientationStep;
    uint32_t width, height, cellSize, blockSize, blockStep, binSize;
    nrkHOGNormMethod norm;
    uint16_t* out;
    uint32_t flen;
    uint32_t c, nBx, nBy;
    uint64_t length() const { return uint64_t{c} * c * binSize * nBx * nBy; }
    uint16_t orient(size_t x, size_t y) const
    {
        const uint16_t o = orientation[y * orientationStep + x];
        return o < kDegrees ? o : kDegrees - 1;
    }
    uint32_t strengthAt(size_t x, size_t y) const { return strength[y * strengthStep + x]; }
};

// The geometry of the variants' arguments (strides in bytes).
inline Regular regularOf(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                         const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize,
                         uint32_t blockSize, uint32_t blockStep, uint32_t binSize, nrkHOGNormMethod normMethod,
                         uint16_t* hogVector, uint32_t flen)
{
    return Regular{strength,  strengthStride / 2u, orientation, orientationStride / 2u, width, height, cellSize,
                   blockSize, blockStep,           binSize,     normMethod,            hogVector, flen, 0, 0, 0};
}

// Checks the regular geometry; fills c, nBx, nBy.
inline bool regularGeometry(Regular& g)
{
    if (g.cellSize == 0 || g.blockStep == 0 || g.binSize == 0 || g.blockSize < g.cellSize || g.width < g.blockSize ||
        g.height < g.blockSize)
        return false;
    g.c = g.blockSize / g.cellSize;
    g.nBx = (g.width - g.blockSize) / g.blockStep + 1;
    g.nBy = (g.height - g.blockSize) / g.blockStep + 1;
    return g.length() <= g.flen;
}

// One cell's votes into hist (binSize entries), as Acc (float or uint32).
template <class Acc>
inline void voteCell(const Regular& g, const Tables& t, size_t x0, size_t y0, Acc* hist)
{
    for (size_t y = y0; y < y0 + g.cellSize; ++y)
        for (size_t x = x0; x < x0 + g.cellSize; ++x) {
            const uint16_t a = g.orient(x, y);
            const uint32_t s = g.strengthAt(x, y);
            hist[t.index0[a]] += static_cast<Acc>(t.weight0[a] * s);
            hist[t.index1[a]] += static_cast<Acc>(t.weight1[a] * s);
        }
}

// Slow path: per block, float histograms of its cells (column-major),
// the block norm, then scale(hist, n, norm, method, out) writes n values.
template <class Scale>
nrkStatus slowPath(Regular g, void* handle, Scale scale)
{
    if (!handle) return NORLAK_ENORES;
    if (!regularGeometry(g)) return NORLAK_EBADPARAM;
    const Tables t = binTables(g.binSize, static_cast<Handle*>(handle));
    const uint64_t n = uint64_t{g.c} * g.c * g.binSize;
    auto* hist = static_cast<float*>(obtainScratchAligned(scratchProduct(n, sizeof(float)), 16));
    if (!hist) return NORLAK_ENORES;
    std::fill(g.out, g.out + g.flen, uint16_t{0});
    uint16_t* out = g.out;
    for (uint32_t bx = 0; bx < g.nBx; ++bx)
        for (uint32_t by = 0; by < g.nBy; ++by, out += n) {
            std::fill(hist, hist + n, 0.0f);
            for (uint32_t cx = 0; cx < g.c; ++cx)
                for (uint32_t cy = 0; cy < g.c; ++cy)
                    voteCell(g, t, size_t{bx} * g.blockStep + size_t{cx} * g.cellSize,
                             size_t{by} * g.blockStep + size_t{cy} * g.cellSize,
                             hist + (size_t{cx} * g.c + cy) * g.binSize);
            float sq = 0.0f;
            for (uint64_t k = 0; k < n; ++k) sq = sq + hist[k] * hist[k];
            scale(hist, static_cast<size_t>(n), std::sqrt(sq + 1e-12f), g.norm, out);
        }
    loadRelaxed(nrkReleaseScratchBuffer_)(hist);
    return NORLAK_SUCCESS;
}

// The C scaling of the slow path from element `from` on.
inline void slowScaleC(const float* hist, size_t from, size_t n, float norm, nrkHOGNormMethod method, uint16_t* out)
{
    for (size_t k = from; k < n; ++k) {
        if (method == NORLAK_HOG_NORM_REGULAR) {
            out[k] = static_cast<uint16_t>(cvtF32ToS32((hist[k] * 127.0f) / norm));
        } else {
            const float v = std::min(hist[k] / norm, 0.2f);
            out[k] = static_cast<uint16_t>(cvtF32ToS32(v / 0.2f * 127.0f));
        }
    }
}

// Fast path: cell histograms (binSize uint32 after >> 4) and 64-bit cell
// energies for the whole grid, then per block the 16.16 factor and
// scale(hist, binSize, f, method, out) for each of its cells.
struct CellGrid {
    uint32_t nCx, nCy;
    uint32_t* hist;    // nCx * nCy * binSize
    uint64_t* energy;  // nCx * nCy
};

// The 16.16 factor of a block of energy sum: 0 for an empty block.
inline int32_t blockFactor(uint64_t sum, nrkHOGNormMethod method)
{
    if (sum == 0) return 0;
    const float top = method == NORLAK_HOG_NORM_REGULAR ? 127.0f : 635.0f;
    return cvtF32ToS32(top / std::sqrt(static_cast<float>(sum)) * 65536.0f);
}

// The C scaling of one cell from bin `from` on.
inline void fastScaleC(const uint32_t* hist, uint32_t from, uint32_t n, int32_t f, nrkHOGNormMethod method,
                       uint16_t* out)
{
    for (uint32_t b = from; b < n; ++b) {
        const uint32_t v = (static_cast<uint32_t>(f) * hist[b]) >> 16;
        out[b] = static_cast<uint16_t>(method == NORLAK_HOG_NORM_REGULAR ? v : std::min(v, 127u));
    }
}

// The C energy of one cell's shifted bins from `from` on (plus e0).
inline uint64_t cellEnergyC(uint32_t* hist, uint32_t from, uint32_t n, uint64_t e0)
{
    uint64_t e = e0;
    for (uint32_t b = from; b < n; ++b) {
        hist[b] >>= 4;
        e += uint64_t{hist[b]} * hist[b];
    }
    return e;
}

// The portable cell votes of the fast path: Vote(g, t) once per call, then
// vote(x0, y0, hist) per cell.
struct CellVotes {
    const Regular& g;
    Tables t;
    CellVotes(const Regular& geometry, const Tables& tables) : g(geometry), t(tables) {}
    void operator()(size_t x0, size_t y0, uint32_t* hist) const { voteCell(g, t, x0, y0, hist); }
};

template <class Vote = CellVotes, class Energy, class Scale>
nrkStatus fastPath(Regular g, void* handle, Energy energy, Scale scale)
{
    if (!handle) return NORLAK_ENORES;
    if (!regularGeometry(g)) return NORLAK_EBADPARAM;
    const Tables t = binTables(g.binSize, static_cast<Handle*>(handle));
    std::fill(g.out, g.out + g.flen, uint16_t{0});
    const uint32_t nCx = g.width / g.cellSize, nCy = g.height / g.cellSize;
    const uint64_t cells = uint64_t{nCx} * nCy;
    const uint64_t bytes = cells * (uint64_t{g.binSize} * sizeof(uint32_t) + sizeof(uint64_t));
    auto* block = static_cast<uint64_t*>(obtainScratchAligned(bytes, 16));
    if (!block) return NORLAK_ENORES;
    uint64_t* cellEnergy = block;
    auto* hist = reinterpret_cast<uint32_t*>(block + cells);
    std::fill(hist, hist + cells * g.binSize, 0u);
    const Vote vote(g, t);
    for (uint32_t cy = 0; cy < nCy; ++cy)
        for (uint32_t cx = 0; cx < nCx; ++cx) {
            uint32_t* h = hist + (size_t{cy} * nCx + cx) * g.binSize;
            vote(size_t{cx} * g.cellSize, size_t{cy} * g.cellSize, h);
            cellEnergy[size_t{cy} * nCx + cx] = energy(h, g.binSize);
        }
    const uint32_t step = g.blockStep / g.cellSize;
    uint16_t* out = g.out;
    for (uint32_t bx = 0; bx < g.nBx; ++bx)
        for (uint32_t by = 0; by < g.nBy; ++by) {
            const size_t x0 = size_t{bx} * step, y0 = size_t{by} * step;
            uint64_t sum = 0;
            for (uint32_t cx = 0; cx < g.c; ++cx)
                for (uint32_t cy = 0; cy < g.c; ++cy) sum += cellEnergy[(y0 + cy) * nCx + x0 + cx];
            const int32_t f = blockFactor(sum, g.norm);
            for (uint32_t cx = 0; cx < g.c; ++cx)
                for (uint32_t cy = 0; cy < g.c; ++cy, out += g.binSize)
                    scale(hist + ((y0 + cy) * nCx + x0 + cx) * g.binSize, g.binSize, f, g.norm, out);
        }
    loadRelaxed(nrkReleaseScratchBuffer_)(block);
    return NORLAK_SUCCESS;
}

// ---- FHOG ----------------------------------------------------------------------

struct Fhog {
    const uint16_t* strength;
    size_t strengthStep;
    const uint16_t* orientation;
    size_t orientationStep;
    uint32_t width, height, cellSize, binSize;
    uint16_t* out;
    uint32_t flen;
    uint32_t nCx, nCy;
};

inline Fhog fhogOf(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                   const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize, uint32_t binSize,
                   uint16_t* hogVector)
{
    return Fhog{strength, strengthStride / 2u, orientation, orientationStride / 2u, width, height, cellSize,
                binSize,  hogVector,          UINT32_MAX,  0,                      0};
}

// Grid size: width / cellSize rounded half away from zero.
inline uint32_t roundedCells(uint32_t size, uint32_t cellSize)
{
    return static_cast<uint32_t>(cvtF32ToU32(static_cast<float>(size) / static_cast<float>(cellSize) + 0.5f));
}

// Cell pair and weights (of 256) of one pixel coordinate.
struct Split {
    int32_t first;
    int32_t w0, w1;
};
inline Split splitOf(uint32_t coord, uint32_t cellSize)
{
    const float t = (static_cast<float>(coord) + 0.5f) / static_cast<float>(cellSize);
    const float c = std::floor(t - 0.5f);
    return {cvtFloorF32ToS32(t - 0.5f), cvtF32ToS32((c + 1.5f - t) * 256.0f), cvtF32ToS32((t - 0.5f - c) * 256.0f)};
}

inline float clip(float v) { return std::min(v, 0.2f); }

// 1 / sqrt of the 2x2 energy sums plus eps, rows and columns of n elements.
inline void blockNormsRowC(const float* e0, const float* e1, float* n, uint32_t from, uint32_t count, float eps)
{
    for (uint32_t x = from; x < count; ++x) n[x] = 1.0f / std::sqrt(e0[x] + e0[x + 1] + e1[x] + e1[x + 1] + eps);
}

// Feature values of inner cell i from the histogram h, normalisers N1..N4;
// plane values written at out[p * T + i]; insensitive(b) chooses the sum
// order of plane 2 * binSize + b (the NEON module differs there).
inline uint16_t featureValue(float v) { return static_cast<uint16_t>(cvtF32ToU32(v * 0.5f * 1024.0f + 0.5f)); }

struct Norms {
    float n1, n2, n3, n4;
};

inline void cellFeaturesC(const uint32_t* h, uint32_t binSize, const Norms& n, uint16_t* out, size_t T, bool neonSum)
{
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    for (uint32_t b = 0; b < binSize; ++b) {
        const float m = static_cast<float>(h[b]) * (1.0f / 65536.0f);
        const float l = static_cast<float>(h[b + binSize]) * (1.0f / 65536.0f);
        out[b * T] = featureValue(clip(n.n1 * m) + ((clip(n.n4 * m) + clip(n.n3 * m)) + clip(n.n2 * m)));
        out[(binSize + b) * T] = featureValue(clip(n.n1 * l) + ((clip(n.n4 * l) + clip(n.n3 * l)) + clip(n.n2 * l)));
        const float t1 = clip(n.n1 * m + n.n1 * l), t2 = clip(n.n2 * m + n.n2 * l), t3 = clip(n.n3 * m + n.n3 * l),
                    t4 = clip(n.n4 * m + n.n4 * l);
        out[(2 * binSize + b) * T] = featureValue(neonSum ? (t2 + t4) + (t1 + t3) : t1 + (t2 + (t3 + t4)));
        s4 = s4 + (clip(n.n4 * l) + clip(n.n4 * m));
        s3 = s3 + (clip(n.n3 * m) + clip(n.n3 * l));
        s2 = s2 + (clip(n.n2 * l) + clip(n.n2 * m));
        s1 = s1 + (clip(n.n1 * m) + clip(n.n1 * l));
    }
    auto texture = [](float s) { return static_cast<uint16_t>(cvtF32ToU32(s * 0.2357f * 1024.0f + 0.5f)); };
    out[(3 * binSize + 0) * T] = texture(s4);
    out[(3 * binSize + 1) * T] = texture(s3);
    out[(3 * binSize + 2) * T] = texture(s2);
    out[(3 * binSize + 3) * T] = texture(s1);
    out[(3 * binSize + 4) * T] = 0;
}

// The FHOG driver: norms(E, N, nCx, nCy) fills the normalisers,
// features(h, N rows, ...) the planes of one row of inner cells.
template <class NormRows, class FeatureRow>
nrkStatus fhog(Fhog g, NormRows normRows, FeatureRow featureRow)
{
    if (g.cellSize == 0 || g.binSize == 0) return NORLAK_EBADPARAM;
    g.nCx = roundedCells(g.width, g.cellSize);
    g.nCy = roundedCells(g.height, g.cellSize);
    const uint64_t innerX = g.nCx > 2 ? g.nCx - 2 : 0, innerY = g.nCy > 2 ? g.nCy - 2 : 0;
    const uint64_t T = innerX * innerY;
    if ((3 * uint64_t{g.binSize} + 5) * T > g.flen) return NORLAK_EBADPARAM;
    const uint64_t cells = uint64_t{g.nCx} * g.nCy, bins = 2 * uint64_t{g.binSize};
    const uint64_t bytes = cells * (bins * sizeof(uint32_t) + 2 * sizeof(float)) +
                           (uint64_t{g.width} + g.height) * sizeof(Split);
    auto* block = static_cast<uint8_t*>(obtainScratchAligned(bytes, 16));
    if (!block) return NORLAK_ENORES;
    std::memset(block, 0, static_cast<size_t>(bytes));
    auto* hist = reinterpret_cast<uint32_t*>(block);
    auto* energy = reinterpret_cast<float*>(hist + cells * bins);
    float* norms = energy + cells;
    auto* splitX = reinterpret_cast<Split*>(norms + cells);
    Split* splitY = splitX + g.width;
    // Pixels 1 .. cellSize * n - 2 of the grid, within the planes.
    const uint64_t lastX = std::min<uint64_t>(uint64_t{g.cellSize} * g.nCx, uint64_t{g.width} + 1),
                   lastY = std::min<uint64_t>(uint64_t{g.cellSize} * g.nCy, uint64_t{g.height} + 1);
    for (uint32_t x = 1; x + 1 < lastX; ++x) splitX[x] = splitOf(x, g.cellSize);
    for (uint32_t y = 1; y + 1 < lastY; ++y) splitY[y] = splitOf(y, g.cellSize);
    for (uint32_t y = 1; y + 1 < lastY; ++y) {
        const Split sy = splitY[y];
        for (uint32_t x = 1; x + 1 < lastX; ++x) {
            const Split sx = splitX[x];
            const uint32_t s = g.strength[y * g.strengthStep + x];
            const uint32_t o = g.orientation[y * g.orientationStep + x] % 360u;
            const uint32_t bin =
                cvtF32ToU32(static_cast<float>(o) * static_cast<float>(g.binSize) / 180.0f + 0.5f) % bins;
            const int32_t cys[2] = {sy.first, sy.first + 1}, wys[2] = {sy.w0, sy.w1};
            const int32_t cxs[2] = {sx.first, sx.first + 1}, wxs[2] = {sx.w0, sx.w1};
            for (int j = 0; j < 2; ++j) {
                if (cys[j] < 0 || cys[j] >= static_cast<int32_t>(g.nCy)) continue;
                for (int i = 0; i < 2; ++i) {
                    if (cxs[i] < 0 || cxs[i] >= static_cast<int32_t>(g.nCx)) continue;
                    const uint32_t vote = (s * static_cast<uint32_t>(wxs[i] * wys[j])) >> 7;
                    hist[(size_t(cys[j]) * g.nCx + size_t(cxs[i])) * bins + bin] += vote;
                }
            }
        }
    }
    for (uint64_t c = 0; c < cells; ++c) {
        const uint32_t* h = hist + c * bins;
        float e = 0.0f;
        for (uint32_t b = 0; b < g.binSize; ++b) {
            const uint32_t t = h[b] + h[b + g.binSize];
            e = e + static_cast<float>(static_cast<double>(uint64_t{t} * t) * (1.0 / 4294967296.0));
        }
        energy[c] = e;
    }
    if (T) {
        normRows(energy, g.nCx, g.nCy, norms, 1e-4f);
        for (uint32_t y = 1; y + 1 < g.nCy; ++y)
            featureRow(hist + (size_t{y} * g.nCx + 1) * bins, g.binSize, norms + size_t{y - 1} * g.nCx,
                       norms + size_t{y} * g.nCx, static_cast<uint32_t>(innerX),
                       g.out + size_t{y - 1} * innerX, static_cast<size_t>(T));
    }
    loadRelaxed(nrkReleaseScratchBuffer_)(block);
    return NORLAK_SUCCESS;
}

// ---- Dispatch --------------------------------------------------------------------

// nrkHOGInit's descriptor length; 0 when the geometry has none.
uint32_t descriptorLength(uint32_t width, uint32_t height, uint32_t cellSize, uint32_t blockSize, uint32_t blockStep,
                          uint32_t binSize, nrkHOGNormMethod method);

} // namespace nrk::hog

// Block normalisers of an energy grid (strides in elements): for x < w - 1,
// y < h - 1, norm[y][x] = 1 / sqrt(E[y][x] + E[y][x+1] + E[y+1][x] +
// E[y+1][x+1] + eps).
NRK_INTERNAL_API void HogFeature32dimCalculateNormf32(float32_t* blockNorm, uint32_t srcWidth, uint32_t srcHeight,
                                                      uint32_t srcStride, float32_t* norm, uint32_t dstStride,
                                                      float32_t eps);
NRK_INTERNAL_API void HogFeature32dimCalculateNormf32V(float32_t* blockNorm, uint32_t srcWidth, uint32_t srcHeight,
                                                       uint32_t srcStride, float32_t* norm, uint32_t dstStride,
                                                       float32_t eps);

namespace nrk::hog {

// The dispatcher's checks and planes: null planes or output, strides that
// are odd or shorter than a row, and unknown methods are refused.
template <class Slow, class Fast, class FhogFn>
nrkStatus extract(const uint16_t* strength, uint32_t width, uint32_t height, uint32_t strengthStride,
                  const uint16_t* orientation, uint32_t orientationStride, uint32_t cellSize, uint32_t blockSize,
                  uint32_t blockStep, uint32_t binSize, nrkHOGNormMethod normMethod, uint16_t* hogVector,
                  uint32_t flen, void* handle, Slow slow, Fast fast, FhogFn fhogFn)
{
    if (static_cast<uint32_t>(normMethod) > NORLAK_HOG_NORM_FHOG) return NORLAK_EBADPARAM;
    if (!strength || !orientation || !hogVector || width == 0 || height == 0 || (strengthStride & 1) ||
        (orientationStride & 1) || strengthStride / 2 < width || orientationStride / 2 < width)
        return NORLAK_EBADPARAM;
    if (normMethod == NORLAK_HOG_NORM_FHOG) {
        if (cellSize == 0 || binSize == 0) return NORLAK_EBADPARAM;
        const uint64_t nx = roundedCells(width, cellSize), ny = roundedCells(height, cellSize);
        const uint64_t inner = (nx > 2 ? nx - 2 : 0) * (ny > 2 ? ny - 2 : 0);
        if ((3 * uint64_t{binSize} + 5) * inner > flen) return NORLAK_EBADPARAM;
        return fhogFn(strength, width, height, strengthStride, orientation, orientationStride, cellSize, binSize,
                      hogVector, cellSize == 4);
    }
    const bool multiple = cellSize != 0 ? blockStep % cellSize == 0 : blockStep == 0;
    return (multiple ? fast : slow)(strength, width, height, strengthStride, orientation, orientationStride, cellSize,
                                    blockSize, blockStep, binSize, normMethod, hogVector, flen, handle);
}

} // namespace nrk::hog
