// Portable general resize (nearest neighbour, bilinear, area), the
// nearest-neighbour and the fixed-point bilinear down-scalers: the walks and
// tables of cpu/norlakScale.h with plain row loops. These are the reference
// of the NEON members.
//
// The nearest-neighbour down-scaler takes its sizes as 16-bit values (its
// column table's entries): a size of 65536 or more is refused (result 1,
// nothing written).
#include "cpu/norlakScale.h"

#include <cstdio>

using namespace nrk;
using namespace nrk::scale;

// Counts the right shifts until nothing is left, which is the position of the highest set bit plus
// one: 0 gives 0, 5 (binary 101) gives 3 and 65535 gives 16.
uint8_t nrkGetNumBits(uint16_t in_word)
{
    uint8_t n = 0;
    for (uint32_t w = in_word; w != 0; w >>= 1) ++n;
    return n;
}

// Tests bits from the lowest up and stops at the first one set, so 12 (binary 1100) gives 2. The
// limit of 15 also ends the loop for 0, which therefore gives 15, the same as 0x8000.
uint8_t nrkGetMaxNumTrail0s(uint16_t in_word)
{
    uint8_t n = 0;
    while (n < 15 && (in_word & (1u << n)) == 0) ++n;
    return n;
}

namespace {

// ---- General resize ------------------------------------------------------------

// The area coverage with one direction reduced, in the portable grouping.
float coverageColumnsC(const CoverageRow<float>& r, const CoveragePixel<float>& p)
{
    // Float sums depend on their grouping, so the order here (top corners, middle, bottom left,
    // bottom right, r.half last) is part of the result; regrouping the terms can change the last
    // bit and with it the byte.
    const float top = p.tr * (r.wT * p.wR) + p.tl * (r.wT * p.wL);
    const float mid = (p.wL * p.colL + p.wR * p.colR) * r.f + top;
    const float acc = p.bl * (r.wB * p.wL) + mid;
    return (p.br * (r.wB * p.wR) + acc) + r.half;
}

float coverageRowsC(const CoverageRow<float>& r, const CoveragePixel<float>& p)
{
    float a = p.tr * (r.wT * p.wR) + ((r.wT * p.midT) * r.e + p.tl * (r.wT * p.wL));
    a = p.bl * (r.wB * p.wL) + a;
    return (p.br * (r.wB * p.wR) + ((r.wB * p.midB) * r.e + a)) + r.half;
}

struct ResizeC {
    using Plan = NoPlan;
    static constexpr auto planBytes = NoPlan::planBytes;

    static void horizontal(const uint8_t* row, const int32_t* xRange, const float* wx, float* out, uint32_t n,
                           const Plan&)
    {
        horizontalFrom(row, xRange, wx, out, 0, n);
    }
    static void vertical(const float* top, const float* bottom, float wT, float wB, float rd, uint8_t* dst, uint32_t n)
    {
        verticalFrom(top, bottom, wT, wB, rd, dst, 0, n);
    }
    static void single(const float* h, float rd, uint8_t* dst, uint32_t n) { singleFrom(h, rd, dst, 0, n); }

    static constexpr WeightedFn weighted = scaleBy4ptWeightedC;

    // coverageWalk drives the destination rows and its status is passed on; the lambda fills the
    // dstWidth bytes of one row.
    static nrkStatus coverageRows(const CoverageJob& j)
    {
        const Tables& t = *j.t;
        return coverageWalk(
            j, [&](size_t iy, uint8_t* out, int32_t top, int32_t bottom, const uint8_t* rowT, const uint8_t* rowB) {
                const CoverageRow<float> r = coverageRowOf<ScalarOps>(j, iy);
                // Built once a destination row because it depends on that row's top and bottom,
                // then handed to directSums for each column.
                EdgeColumnSums columns(j.src, j.srcStride, top, bottom);
                for (size_t ix = 0; ix < j.dstWidth; ++ix) {
                    // xRange holds two entries a destination column, left at 2 * ix and right at 2
                    // * ix + 1.
                    const int32_t left = t.xRange[2 * ix], right = t.xRange[2 * ix + 1];
                    const CoverageSums s =
                        directSums(rowT, rowB, j.src, j.srcStride, top, bottom, left, right, columns);
                    const CoveragePixel<float> p = coverageInputs(j, rowT, rowB, s, ix);
                    // With both directions reduced the full form runs, with only reduceY the
                    // column form; the row form takes whatever is left, that is every job whose
                    // reduceY is false.
                    out[ix] = byteOf(j.reduceX && j.reduceY ? coverageBoth<ScalarOps>(r, p)
                                     : j.reduceY            ? coverageColumnsC(r, p)
                                                            : coverageRowsC(r, p));
                }
            });
    }

    // The result is true in all cases: the scalar body allocates nothing and returns nothing, so
    // there is no failure to pass on.
    static bool packed(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                       uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const Packed& p)
    {
        scaleu8AreaPackedC(src, srcWidth, srcHeight, srcStride, dst, dstWidth, dstHeight, dstStride, p);
        return true;
    }

    static constexpr PathFn nearest = scaleu8NearestNeighborC;
};

// ---- Down-scalers ----------------------------------------------------------------

struct DownC {
    using Plan = NoPlan;
    using BilinearPlan = NoPlan;
    static constexpr auto planBytes = NoPlan::planBytes;
    static constexpr auto bilinearPlanBytes = NoPlan::planBytes;

    static void indices(uint32_t src, uint32_t dst, uint16_t* cols) { nearestDownIndices(src, dst, cols); }
    static void gather(const uint8_t* row, const uint16_t* cols, uint8_t* dst, uint32_t n, const Plan&)
    {
        // Nothing is checked here: cols must hold n entries, each a column inside row.
        for (uint32_t j = 0; j < n; ++j) dst[j] = row[cols[j]];
    }

    static void hScale(const uint8_t* row, const int32_t* xDim, const int32_t* bufX, int32_t* out, uint32_t n,
                       const BilinearPlan&)
    {
        hScaleFrom(row, xDim, bufX, out, 0, n);
    }
    static void vScale(const int32_t* r0, const int32_t* r1, int32_t upper, int32_t lower, uint8_t* dst, uint32_t n)
    {
        vScaleFrom(r0, r1, upper, lower, dst, 0, n);
    }
};

} // namespace

// ---- Paths of the general resize --------------------------------------------------

nrkStatus scaleu8NearestNeighborC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  uint8_t* dst, uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride)
{
    // next() moves the axis on, so it has to be called exactly once a destination row, in order.
    NearestAxis rows(srcHeight, dstHeight);
    for (size_t iy = 0; iy < dstHeight; ++iy) {
        const uint8_t* s = rowAt(src, rows.next(), srcStride);
        uint8_t* out = rowAt(dst, iy, dstStride);
        // A fresh column axis for each row, since the last one has already been stepped to the end
        // of its row.
        NearestAxis cols(srcWidth, dstWidth);
        for (size_t ix = 0; ix < dstWidth; ++ix) out[ix] = s[cols.next()];
    }
    return NORLAK_SUCCESS;
}

// Integer ratios: block means rounded half up where the source is larger,
// pixel and row repetition where it is smaller. No scratch.
void scaleu8AreaPackedC(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                        uint32_t dstWidth, uint32_t dstHeight, uint32_t dstStride, const Packed& p)
{
    if (srcWidth == dstWidth && srcHeight == dstHeight) {
        // Copied row by row because the strides may differ; only dstWidth bytes of each row are
        // written, so padding stays untouched.
        for (size_t y = 0; y < dstHeight; ++y)
            std::memcpy(rowAt(dst, y, dstStride), rowAt(src, y, srcStride), dstWidth);
        return;
    }
    // Equal heights come here too. If the width grows, blocks are one column wide and n counts
    // source columns, each mean being repeated dstColStep times.
    if (srcHeight >= dstHeight) {
        const bool reduceX = srcWidth >= dstWidth;
        const uint32_t cols = reduceX ? p.srcColStep : 1;
        // Widened before multiplying, as the product of two 32-bit steps can exceed 32 bits.
        const uint64_t count = uint64_t{p.srcRowStep} * cols;
        const uint32_t n = reduceX ? dstWidth : srcWidth;
        for (size_t iy = 0; iy < dstHeight; ++iy) {
            uint8_t* out = rowAt(dst, iy, dstStride);
            for (size_t ix = 0; ix < n; ++ix) {
                // A 32-bit sum could wrap for blocks of more than 16843009 pixels of value 255.
                uint64_t s = 0;
                for (size_t r = 0; r < p.srcRowStep; ++r) {
                    const uint8_t* row = rowAt(src, iy * p.srcRowStep + r, srcStride) + ix * cols;
                    for (size_t c = 0; c < cols; ++c) s += row[c];
                }
                // Bytes 1, 2, 3 and 4 of a 2x2 block give s = 10 over count = 4, and the mean of
                // 2.5 becomes 3.
                const uint8_t v = meanOf(s, count);
                if (reduceX)
                    out[ix] = v;
                else
                    std::memset(out + ix * p.dstColStep, v, p.dstColStep);
            }
        }
        return;
    }
    // Enlarged vertically: each source row gives one destination row, copied
    // into the next dstRowStep - 1.
    for (size_t y = 0; y < srcHeight; ++y) {
        const uint8_t* row = rowAt(src, y, srcStride);
        // The fills stay inside the image only if srcHeight * dstRowStep is dstHeight, and
        // likewise for the columns, so the steps must be exact ratios.
        uint8_t* out = rowAt(dst, y * p.dstRowStep, dstStride);
        if (srcWidth < dstWidth) {
            for (size_t x = 0; x < srcWidth; ++x) std::memset(out + x * p.dstColStep, row[x], p.dstColStep);
        } else {
            // Means run over srcColStep bytes of a single row, since no rows are merged when the
            // height grows.
            for (size_t ix = 0; ix < dstWidth; ++ix) {
                uint64_t s = 0;
                for (size_t c = 0; c < p.srcColStep; ++c) s += row[ix * p.srcColStep + c];
                out[ix] = meanOf(s, p.srcColStep);
            }
        }
        // Runs after the first row is complete, as that row is the source of the copies: with
        // dstRowStep = 3, source row 1 is computed into row 3 and copied to rows 4 and 5.
        for (size_t r = 1; r < p.dstRowStep; ++r) std::memcpy(out + r * size_t{dstStride}, out, dstWidth);
    }
}

// The one place that uses ResizeC and DownC. The macro reaches their members by name, so renaming
// one or changing its signature must go together with the shared header.
NRK_SCALE_MEMBERS(C, ResizeC, DownC, "src/cpu/norlakScaleC", 1562)
