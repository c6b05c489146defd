// Portable smoothing: the Gaussian, box and 3x3 median filters over the
// scalar row kernels (members and bodies are listed once for both kinds, see
// cpu/norlakSmoothMembers.def and cpu/norlakSmooth.h), the dispatchers of
// the two half-to-even Gaussians, and three filters of their own: the M x N
// median of 16-bit images and the local box normalisations.
#include "common/norlakEntry.h"
#include "common/norlakScratch.h"
#include "cpu/norlakLocalBox.h"
#include "cpu/norlakSmooth.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace nrk::smooth;

namespace {
using M = Members<ScalarLanes>;
} // namespace

#define NRK_SMOOTH_MEMBER(module, result, c, v, params, body) \
    result c params { return body; }
#include "cpu/norlakSmoothMembers.def"
#undef NRK_SMOOTH_MEMBER

// Dispatchers of the half-to-even Gaussians (internal table). They take the
// stride defaults and checks of their rounding-half-up twins, trace like an
// entry and run the kind selected in the internal table.
namespace {

bool borderUpTo(nrkBorderType type, uint32_t last) { return static_cast<uint32_t>(type) <= last; }

template <class Member>
nrkStatus runHalfEven(const char* name, NRK_INTERNAL_API_INDEX index, Member (&slots)[NRK_IMPL_MAX],
                      uint32_t minSize, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      uint8_t* dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue)
{
    NRK_STRIDE(srcStride, srcWidth);
    NRK_STRIDE(dstStride, srcWidth);
    uint32_t kind = static_cast<uint32_t>(nrk::loadRelaxed(nrkInternalImplTable[index]));
    auto nrk_frame = nrk::entry::makeFrame(name, kind < NRK_IMPL_MAX ? kind : 0u, NORLAK_EBADPARAM);
    NRK_CHECK(src && dst && srcWidth >= minSize && srcHeight >= minSize && srcStride >= srcWidth &&
              dstStride >= srcWidth && borderUpTo(borderType, NORLAK_BORDER_ZERO_PADDING));
    return nrk_frame.call(slots, src, srcWidth, srcHeight, srcStride, dst, dstStride, borderType, borderValue);
}

} // namespace

extern "C" {

NRK_API nrkStatus nrkFilterGaussian3x3u8_v4_eh(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                               uint32_t srcStride, uint8_t* dst, uint32_t dstStride,
                                               nrkBorderType borderType, uint8_t borderValue)
{
    return runHalfEven(__func__, NRK_INTERNAL_API_FilterGaussian3x3u8_v4_eh,
                       nrkInternalFuncTable.nrkFilterGaussian3x3u8_v4_eh_, 3, src, srcWidth, srcHeight, srcStride,
                       dst, dstStride, borderType, borderValue);
}

NRK_API nrkStatus nrkFilterGaussian5x5u8_v3_eh(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                               uint32_t srcStride, uint8_t* dst, uint32_t dstStride,
                                               nrkBorderType borderType, uint8_t borderValue)
{
    return runHalfEven(__func__, NRK_INTERNAL_API_FilterGaussian5x5u8_v3_eh,
                       nrkInternalFuncTable.nrkFilterGaussian5x5u8_v3_eh_, 5, src, srcWidth, srcHeight, srcStride,
                       dst, dstStride, borderType, borderValue);
}

} // extern "C"

// ---- M x N median of 16-bit images ------------------------------------------------
// The window is M columns wide and N rows high (both odd), centred on the
// pixel, and outside positions repeat the nearest edge pixel, so every pixel
// is written. A window reaching outside is the in-image part with the edge
// rows and columns counted as often as the window repeats them; its median
// is found over (value, count) pairs. Memory: one scratch block of the
// pairs of one window (at most the image); without it NORLAK_ENORES.

namespace {

struct Weighted {
    int16_t value;
    uint64_t count;
};

// The in-image span [lo, hi] of the window [c - r, c + r] on a line of n
// and how often the window counts lo and hi.
struct Span {
    size_t lo, hi;
    uint64_t before, after;
    uint64_t countOf(size_t i) const { return 1 + (i == lo ? before : 0) + (i == hi ? after : 0); }
};

Span spanOf(size_t c, uint32_t r, size_t n)
{
    Span s;
    s.lo = c >= r ? c - r : 0;
    s.before = c >= r ? 0 : r - c;
    const uint64_t last = uint64_t{c} + r;
    s.hi = static_cast<size_t>(std::min<uint64_t>(last, n - 1));
    s.after = last - s.hi;
    return s;
}

} // namespace

nrkStatus nrkFilterMedianMxNs16C(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                 uint32_t M, uint32_t N, int16_t* dst, uint32_t dstStride)
{
    const size_t w = srcWidth, h = srcHeight;
    if (w == 0 || h == 0 || M == 0 || N == 0) return NORLAK_SUCCESS;
    // An even size acts as the next odd one (the entry admits only odd ones).
    const uint32_t rx = M / 2, ry = N / 2;
    const uint64_t width = 2 * uint64_t{rx} + 1, height = 2 * uint64_t{ry} + 1;
    const uint64_t cells = std::min<uint64_t>(width, w) * std::min<uint64_t>(height, h);
    const uint64_t bytes = cells * sizeof(Weighted);
    auto* pairs = static_cast<Weighted*>(nrk::obtainScratchAligned(bytes, 16));
    if (!pairs) return NORLAK_ENORES;
    int16_t* values = reinterpret_cast<int16_t*>(pairs);
    // Position of the median among the M * N window values, counted from 0.
    const uint64_t rank = width * height / 2;
    const size_t srcStep = srcStride / 2, dstStep = dstStride / 2;

    for (size_t y = 0; y < h; ++y) {
        const Span rows = spanOf(y, ry, h);
        for (size_t x = 0; x < w; ++x) {
            const Span cols = spanOf(x, rx, w);
            const bool inside = rows.before + rows.after + cols.before + cols.after == 0;
            size_t k = 0;
            int16_t median;
            if (inside) {
                for (size_t v = rows.lo; v <= rows.hi; ++v)
                    for (size_t u = cols.lo; u <= cols.hi; ++u) values[k++] = src[v * srcStep + u];
                std::nth_element(values, values + rank, values + k);
                median = values[rank];
            } else {
                for (size_t v = rows.lo; v <= rows.hi; ++v)
                    for (size_t u = cols.lo; u <= cols.hi; ++u)
                        pairs[k++] = {src[v * srcStep + u], rows.countOf(v) * cols.countOf(u)};
                std::sort(pairs, pairs + k, [](const Weighted& a, const Weighted& b) { return a.value < b.value; });
                uint64_t seen = 0;
                size_t i = 0;
                while (seen + pairs[i].count <= rank) seen += pairs[i++].count;
                median = pairs[i].value;
            }
            dst[y * dstStep + x] = median;
        }
    }
    nrk::loadRelaxed(nrkReleaseScratchBuffer_)(pairs);
    return NORLAK_SUCCESS;
}

// ---- Local box normalisation (cpu/norlakLocalBox.h) ------------------------------
// Column sums of the box rows recomputed for every row, box sums from them
// for every pixel: the order of summation both kinds keep for floats.

namespace {

using namespace nrk::localbox;

template <class T, class Acc, class Out, class Finish>
nrkStatus normalizeLocalBox(const T* src, uint32_t srcWidth, uint32_t srcHeight, size_t srcStep, uint32_t patchWidth,
                            uint32_t patchHeight, Out* dst, size_t dstStep, Finish finish)
{
    const size_t w = srcWidth, h = srcHeight;
    if (w == 0 || h == 0 || patchWidth == 0 || patchHeight == 0) return NORLAK_SUCCESS;
    Scratch<Acc> scratch(uint64_t{w} * 2);
    Acc* sums = scratch.get();
    if (!sums) return NORLAK_ENORES;
    Acc* squares = sums + w;
    const auto [ax, bx, ay, by, first, end] = boxReach(patchWidth, patchHeight, w);
    for (size_t y = 0; y < h; ++y) {
        size_t y0, y1;
        boxRange(y, ay, by, h, y0, y1);
        for (size_t x = 0; x < w; ++x) columnSums(src, srcStep, x, y0, y1, sums[x], squares[x]);
        for (size_t x = 0; x < w; ++x) {
            size_t x0, x1;
            boxRange(x, ax, bx, w, x0, x1);
            Acc s, q;
            boxSums(sums, squares, x0, x1, s, q);
            const uint64_t n = uint64_t{y1 - y0 + 1} * (x1 - x0 + 1);
            dst[y * dstStep + x] = finish(src[y * srcStep + x], s, q, n);
        }
    }
    return NORLAK_SUCCESS;
}

} // namespace

nrkStatus nrkNormalizeLocalBoxu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, int8_t* dst,
                                  uint32_t dstStride)
{
    return normalizeLocalBox<uint8_t, uint64_t>(
        src, srcWidth, srcHeight, srcStride, patchWidth, patchHeight, dst, dstStride,
        [useStdDev](uint8_t x, uint64_t s, uint64_t q, uint64_t n) { return finishU8(x, s, q, n, useStdDev != 0); });
}

nrkStatus nrkNormalizeLocalBoxf32C(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                   uint32_t patchWidth, uint32_t patchHeight, uint32_t useStdDev, float32_t* dst,
                                   uint32_t dstStride)
{
    return normalizeLocalBox<float, double>(
        src, srcWidth, srcHeight, srcStride / 4, patchWidth, patchHeight, dst, dstStride / 4,
        [useStdDev](float x, double s, double q, uint64_t n) { return finishF32(x, s, q, n, useStdDev != 0); });
}
