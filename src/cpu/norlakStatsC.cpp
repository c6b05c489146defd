// Portable averages, intensity statistics, histograms, histogram
// equalisation and spatial histograms (cpu/norlakStats.h); the intensity
// histogram of a rectangle has no NEON member.
#include "cpu/norlakStats.h"

using namespace nrk::stats;

NRK_STATS_MEMBERS(C, ScalarKernels)

// The 256 level counts of the rectangle, replacing what histogram held
// (int32, wrapping past 2^31 pixels of one level).
void nrkImageIntensityHistogramC(const uint8_t* src, uint32_t srcWidth, int32_t x, int32_t y, uint32_t w, uint32_t h,
                                 int32_t* histogram)
{
    if (!rectInside(srcWidth, x, y, w)) {
        rectRefused("nrkImageIntensityHistogram", x, y, w, h, srcWidth);
        return;
    }
    Counts counts;
    for (uint32_t r = 0; r < h; ++r) ScalarKernels::count(rectRow(src, srcWidth, x, y, r), w, counts);
    uint64_t hist[256];
    counts.merged(hist);
    for (int v = 0; v < 256; ++v) histogram[v] = static_cast<int32_t>(static_cast<uint32_t>(hist[v]));
}
