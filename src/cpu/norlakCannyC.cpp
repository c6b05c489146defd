// Portable Canny detectors: the members of cpu/norlakCannyMembers.def over
// scalar rows, with the portable Sobel filters and binary threshold.
#include "cpu/norlakCanny.h"

#include "tamsa/norlakEdgeV.h"

using namespace nrk::canny;

namespace {

struct ScalarLanes {
    static int32_t gradientRow(const GradientRow& r, uint32_t w, int32_t maxmag)
    {
        return gradientsScalar(r, 2, w - 2, maxmag);
    }
    static void suppress(uint8_t* dir, uint32_t w, uint32_t h, int32_t low, int32_t high, const int32_t* mag)
    {
        if (w <= 4 || h <= 4) return;
        const Steps steps(w, 0);
        for (size_t y = 2; y + 3 <= h; ++y) suppressScalar(dir, w, y, 2, w - 2, low, high, mag, steps);
    }
    static void magnitudeRow(const int16_t* gx, const int16_t* gy, uint32_t w, nrkNormType norm, uint32_t* out)
    {
        magnitudeScalar(gx, gy, 0, w, norm, out);
    }
    static void classifyRow(const ClassifyRow& r, uint32_t w, Stack& stack) { classifyScalar(r, 0, w, stack); }

    static constexpr auto sobel3 = nrkFilterSobel3x3u8s16C;
    static constexpr auto sobel5 = nrkFilterSobel5x5u8s16C;
    static constexpr auto sobel7 = nrkFilterSobel7x7u8s16C;
    static constexpr auto threshold = nrkFilterThresholdu8C;
};

using M = Members<ScalarLanes>;

} // namespace

#define NRK_CANNY_MEMBER(result, c, v, params, body) \
    result c params { return body; }
#include "cpu/norlakCannyMembers.def"
#undef NRK_CANNY_MEMBER
