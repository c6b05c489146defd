// Portable averages, intensity statistics, histograms, histogram
// equalisation and spatial histograms (cpu/norlakStats.h); the intensity
// histogram of a rectangle has no NEON member.
#include "cpu/norlakStats.h"

using namespace nrk::stats;

NRK_STATS_MEMBERS(C, ScalarKernels)

// The 256 level counts of the rectangle, replacing what histogram held
// (int32: a count past 2^31 - 1, which a rectangle of 2^31 pixels reaches,
// is saturated rather than shown negative).
void nrkImageIntensityHistogramC(const uint8_t* src, uint32_t srcWidth, int32_t x, int32_t y, uint32_t w, uint32_t h,
                                 int32_t* histogram)
{
    if (!rectInside(srcWidth, x, y, w)) {
        rectRefused(true, x, y, w, h, srcWidth);
        return;
    }
    uint64_t hist[256];
    countRows(w, h, [&](uint32_t r) { return rectRow(src, srcWidth, x, y, r); }, hist);
    for (int v = 0; v < 256; ++v) histogram[v] = static_cast<int32_t>(std::min<uint64_t>(hist[v], INT32_MAX));
}
