// Integral images (summed-area tables) of 8-bit images: the kernels other
// families call directly, and the scalar bodies and image walks that the C
// and NEON members share.
//
// A bordered integral of a W x H region has (W+1) x (H+1) uint32 values,
// row 0 and column 0 zero, I[y][x] = sum of rows < y and columns < x. All
// sums are uint32 and wrap modulo 2^32, so every order of addition gives the
// same bits: the C members run the scalar walks below whole, the NEON
// members hand blocks of eight columns of four rows to their vector kernels
// and finish the remaining columns and rows with the same scalar walks.
//
// Indices and row offsets are size_t: a row r of a large image lies at
// r * stride even past 4 GiB.
#pragma once

#include "common/norlakLog.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// ---- Kernels called directly by other families ------------------------------

// 13x13 (18x18: 19x19) packed uint32 integral and squared integral of the
// 12x12 (18x18) patch at (patchX, patchY) of an image whose rows are width
// bytes apart. Rows and columns 1..N are written; row 0 and column 0 are left
// as they are (the caller clears them when it needs the border). A patch that
// does not lie inside the width x height image is refused with a log record
// and nothing written. Exported for the tests that reach them directly.
NRK_INTERNAL_API void nrkIntegratePatch12x12u8V(const uint8_t* src, uint32_t width, uint32_t height, int32_t patchX,
                                                int32_t patchY, uint32_t* dst, uint32_t* dst2);
NRK_INTERNAL_API void nrkIntegratePatch18x18u8V(const uint8_t* src, uint32_t width, uint32_t height, int32_t patchX,
                                                int32_t patchY, uint32_t* dst, uint32_t* dst2);

// Sum of the inclusive rectangle x1..x2, y1..y2 of the image whose bordered
// integral is integral (rows stride elements apart), uint32 and wrapping; 0
// for a null integral. An empty rectangle (x2 = x1 - 1 or y2 = y1 - 1,
// wrapping) gives 0.
NRK_INTERNAL_API uint32_t integralRectSum(const uint32_t* integral, uint32_t stride, uint32_t x1, uint32_t x2,
                                          uint32_t y1, uint32_t y2);

// NEON four-row kernel of the bordered integral and squared integral:
// srcWidth / 8 blocks of eight columns of four source rows (nothing for a
// width below 8). dst1, dst2 point at column 1 of the first of the four
// output rows, rows dst1Stride (dst2Stride) 32-bit elements apart;
// lineBuff1, lineBuff2 hold the running column sums of the blocks' columns
// and are updated before the four rows are stored (they may be among them).
void nrkIntegratePatch4Rowsu8V(const uint8_t* src, uint32_t srcWidth, size_t srcStride, uint32_t* dst1,
                               uint32_t* dst2, size_t dst1Stride, size_t dst2Stride, uint32_t* lineBuff1,
                               uint32_t* lineBuff2);

namespace nrk::integral {

// ---- What one source column adds to each output ------------------------------

// One plane, one integral.
struct Pixels {
    static constexpr size_t kOutputs = 1;
    static void values(const uint8_t* row, size_t x, uint32_t* v) { v[0] = row[x]; }
};

// One plane, its integral and squared integral (a square fits 16 bits).
struct PixelsAndSquares {
    static constexpr size_t kOutputs = 2;
    static void values(const uint8_t* row, size_t x, uint32_t* v)
    {
        v[0] = row[x];
        v[1] = v[0] * v[0];
    }
};

// Interleaved (Cb, Cr) pairs, one integral per channel.
struct Pairs {
    static constexpr size_t kOutputs = 2;
    static void values(const uint8_t* row, size_t x, uint32_t* v)
    {
        v[0] = row[2 * x];
        v[1] = row[2 * x + 1];
    }
};

// The outputs of one bordered walk: first element and row step in elements.
template <size_t N>
struct Outputs {
    uint32_t* base[N];
    size_t stride[N];
    uint32_t* row(size_t o, size_t y) const { return base[o] + y * stride[o]; }
};

// Columns x0 .. n-1 of output row y (source row y-1): the running row sum
// resumes from what the row already holds at x0, I[y][x0] - I[y-1][x0]
// (0 at column 0), and I[y][x+1] = s + I[y-1][x+1].
template <class S>
inline void rowFrom(const uint8_t* srcRow, const Outputs<S::kOutputs>& out, size_t y, size_t x0, size_t n)
{
    constexpr size_t N = S::kOutputs;
    const uint32_t* prev[N];
    uint32_t* cur[N];
    uint32_t s[N];
    for (size_t o = 0; o < N; ++o) {
        prev[o] = out.row(o, y - 1);
        cur[o] = out.row(o, y);
        s[o] = cur[o][x0] - prev[o][x0];
    }
    for (size_t x = x0; x < n; ++x) {
        uint32_t v[N];
        S::values(srcRow, x, v);
        for (size_t o = 0; o < N; ++o) {
            s[o] += v[o];
            cur[o][x + 1] = s[o] + prev[o][x + 1];
        }
    }
}

// The bordered integrals of a width x height region. fourRows(rows, out,
// lineBuffers) does `blocks` blocks of eight columns of four rows (the NEON
// members; blocks = 0 and fourRows unused for the C members). The running
// column sums live in output row height-1, which receives its own values
// only after the last block that needs them: no scratch memory.
template <class S, class FourRows>
void bordered(const uint8_t* src, size_t srcStride, size_t width, size_t height, const Outputs<S::kOutputs>& out,
              size_t blocks, FourRows fourRows)
{
    constexpr size_t N = S::kOutputs;
    for (size_t o = 0; o < N; ++o) std::fill(out.row(o, 0), out.row(o, 0) + width + 1, 0u);
    const size_t groups = blocks ? height / 4 : 0;
    uint32_t* lineBuff[N] = {};
    if (groups)
        for (size_t o = 0; o < N; ++o) {
            lineBuff[o] = out.row(o, height - 1) + 1;
            std::fill(lineBuff[o], lineBuff[o] + 8 * blocks, 0u);
        }
    size_t y = 0;
    for (; y < 4 * groups; y += 4) {
        Outputs<N> four = out;
        for (size_t o = 0; o < N; ++o) {
            for (size_t k = 1; k <= 4; ++k) out.row(o, y + k)[0] = 0;
            four.base[o] = out.row(o, y + 1) + 1;
        }
        fourRows(src + y * srcStride, four, lineBuff);
        for (size_t k = 0; k < 4; ++k) rowFrom<S>(src + (y + k) * srcStride, out, y + k + 1, 8 * blocks, width);
    }
    for (; y < height; ++y) {
        for (size_t o = 0; o < N; ++o) out.row(o, y + 1)[0] = 0;
        rowFrom<S>(src + y * srcStride, out, y + 1, 0, width);
    }
}

template <class S>
inline void borderedC(const uint8_t* src, size_t srcStride, size_t width, size_t height,
                      const Outputs<S::kOutputs>& out)
{
    bordered<S>(src, srcStride, width, height, out, 0,
                [](const uint8_t*, const Outputs<S::kOutputs>&, uint32_t* const*) {});
}

// ---- Patches -----------------------------------------------------------------

// True when the w x h patch at (x, y) is not empty and lies inside the
// width x height image (64-bit sums: a position near 2^32 does not wrap
// back inside).
inline bool patchInside(int64_t x, int64_t y, uint64_t w, uint64_t h, uint64_t width, uint64_t height)
{
    return x >= 0 && y >= 0 && w > 0 && h > 0 && static_cast<uint64_t>(x) + w <= width &&
           static_cast<uint64_t>(y) + h <= height;
}

// Log record of a refused patch, for the members that return nothing; it
// names the caller's call.
void patchRefused(int64_t x, int64_t y, uint64_t w, uint64_t h, uint64_t width,
                  uint64_t height);

// The integral and squared integral of the w x h patch at (x, y), through
// body(first pixel, srcStride, w, h, outputs): borderedC or its NEON twin.
// Returns false, having written nothing, when the patch is refused.
template <class Body>
inline bool patch(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int64_t x, int64_t y,
                  uint32_t w, uint32_t h, const Outputs<2>& out, Body body)
{
    if (!patchInside(x, y, w, h, srcWidth, srcHeight)) return false;
    body(src + static_cast<size_t>(y) * srcStride + static_cast<size_t>(x), srcStride, w, h, out);
    return true;
}

// The status form: output strides in bytes.
template <class Body>
inline nrkStatus patchWithStrides(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t* dst1, uint32_t stride1,
                                  uint32_t* dst2, uint32_t stride2, Body body)
{
    const Outputs<2> out{{dst1, dst2}, {stride1 / 4u, stride2 / 4u}};
    return patch(src, srcWidth, srcHeight, srcStride, x, y, w, h, out, body) ? NORLAK_SUCCESS : NORLAK_EBADPARAM;
}

// The packed form: w + 1 sums per row, counted in elements so that no byte
// count of a very wide patch wraps; a refusal is logged.
template <class Body>
inline void patchPacked(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int32_t x,
                        int32_t y, uint32_t w, uint32_t h, uint32_t* dst1, uint32_t* dst2, Body body)
{
    const size_t packed = size_t{w} + 1;
    if (!patch(src, srcWidth, srcHeight, srcStride, x, y, w, h, Outputs<2>{{dst1, dst2}, {packed, packed}}, body))
        patchRefused(x, y, w, h, srcWidth, srcHeight);
}

// Rows and columns 1..N of the packed (N+1) x (N+1) integral and squared
// integral of the N x N patch whose first row starts at first, rows step
// bytes apart. Row 0 is taken as 0 and never read; row 0 and column 0 are
// not written.
template <size_t N>
inline void fixedPatchC(const uint8_t* first, size_t step, uint32_t* dst, uint32_t* dst2)
{
    constexpr size_t kRow = N + 1;
    for (size_t r = 1; r <= N; ++r) {
        const uint8_t* row = first + (r - 1) * step;
        uint32_t s = 0, q = 0;
        for (size_t x = 1; x <= N; ++x) {
            const uint32_t p = row[x - 1];
            s += p;
            q += p * p;
            dst[r * kRow + x] = (r > 1 ? dst[(r - 1) * kRow + x] : 0) + s;
            dst2[r * kRow + x] = (r > 1 ? dst2[(r - 1) * kRow + x] : 0) + q;
        }
    }
}

// The N x N patch at (patchX, patchY) of an image whose rows are step bytes
// apart through body (fixedPatchC or its NEON twin), or its refusal.
template <size_t N, class Body>
inline void fixedPatch(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, size_t step,
                       int32_t patchX, int32_t patchY, uint32_t* dst, uint32_t* dst2, Body body)
{
    if (!patchInside(patchX, patchY, N, N, srcWidth, srcHeight))
        return patchRefused(patchX, patchY, N, N, srcWidth, srcHeight);
    body(src + static_cast<size_t>(patchY) * step + static_cast<size_t>(patchX), step, dst, dst2);
}

// ---- Unbordered integral with 64-bit squared sums -------------------------------

// Columns x0 .. n-1 of one row: the running column sums col (pixels) and
// col2 (squares, 32 bits) take the row's pixels, and the row's running sums
// of them resume from the values already stored left of x0. Past the first
// 65536 rows (x0 is then 0) the column sums of squares restart at 0 and
// each squared integral adds base, the row above the restart as the
// caller's buffer holds it.
inline void unborderedRowFrom(const uint8_t* row, uint32_t* col, uint32_t* col2, uint32_t* out, uint64_t* out2,
                              size_t x0, size_t n, const uint64_t* base = nullptr)
{
    uint32_t s = x0 ? out[x0 - 1] : 0;
    uint64_t s2 = x0 ? out2[x0 - 1] : 0;
    for (size_t x = x0; x < n; ++x) {
        const uint32_t p = row[x];
        col[x] += p;
        col2[x] += p * p;
        s += col[x];
        s2 += col2[x];
        out[x] = s;
        out2[x] = base ? base[x] + s2 : s2;
    }
}

// The unbordered integral (uint32) and squared integral (uint64) walk,
// over two scratch line buffers of column sums. A column's sum of squares
// fits 32 bits for 65536 rows of 255; past that the walk goes on from the
// 64-bit row above every 65536th, so the squared integral is exact at any
// height. fourRows(rows, out, out2, col, col2) does `blocks` blocks of eight
// columns of four rows (in the first 65536 rows). Returns false, having
// written nothing, when the scratch memory is refused.
template <class FourRows>
bool unbordered(const uint8_t* src, size_t srcStride, size_t width, size_t height, uint32_t* out, size_t outStride,
                uint64_t* out2, size_t out2Stride, size_t blocks, FourRows fourRows)
{
    constexpr size_t kExactRows = 65536; // 65536 x 255^2 < 2^32
    const uint64_t bytes = uint64_t{width} * sizeof(uint32_t);
    const auto release = loadRelaxed(nrkReleaseScratchBuffer_);
    auto* col = static_cast<uint32_t*>(obtainScratchAligned(bytes, 16));
    auto* col2 = col ? static_cast<uint32_t*>(obtainScratchAligned(bytes, 16)) : nullptr;
    if (!col2) {
        if (col) release(col);
        return false;
    }
    std::fill(col, col + width, 0u);
    std::fill(col2, col2 + width, 0u);
    const size_t first = std::min(height, kExactRows);
    const size_t groups = blocks ? first / 4 : 0;
    size_t y = 0;
    for (; y < 4 * groups; y += 4) {
        fourRows(src + y * srcStride, out + y * outStride, out2 + y * out2Stride, col, col2);
        for (size_t k = 0; k < 4; ++k)
            unborderedRowFrom(src + (y + k) * srcStride, col, col2, out + (y + k) * outStride,
                              out2 + (y + k) * out2Stride, 8 * blocks, width);
    }
    for (; y < first; ++y)
        unborderedRowFrom(src + y * srcStride, col, col2, out + y * outStride, out2 + y * out2Stride, 0, width);
    for (; y < height; ++y) {
        if (y % kExactRows == 0) std::fill(col2, col2 + width, 0u);
        const uint64_t* base = out2 + (y - y % kExactRows - 1) * out2Stride;
        unborderedRowFrom(src + y * srcStride, col, col2, out + y * outStride, out2 + y * out2Stride, 0, width, base);
    }
    release(col2);
    release(col);
    return true;
}

// Log record of the 64-bit form when its scratch memory is refused.
void unborderedRefused(uint64_t width);

} // namespace nrk::integral
