// Portable Canny detectors: the members of cpu/norlakCannyMembers.def over
// scalar rows, with the portable Sobel filters and binary threshold.
#include "cpu/norlakCanny.h"

#include "tamsa/norlakEdgeV.h"

using namespace nrk::canny;

namespace {

// Supplies the scalar row steps and filter choices that Members is instantiated with, so the
// detector bodies pulled in from the member list run on portable code. The row functions hold no
// state and forward to shared scalar loops, passing the column range to cover. Gradient and
// suppression steps leave a two-pixel border out, while the others start at column 0 and take the
// full width.
struct ScalarLanes {
    // Needs w of at least 2, because w - 2 is unsigned and would wrap.
    static int32_t gradientRow(const GradientRow& r, uint32_t w, int32_t maxmag)
    {
        return gradientsScalar(r, 2, w - 2, maxmag);
    }
    static void suppress(uint8_t* dir, uint32_t w, uint32_t h, int32_t low, int32_t high, const int32_t* mag)
    {
        // Returning here also keeps w - 2 below from wrapping.
        if (w <= 4 || h <= 4) return;
        const Steps steps(w, 0);
        // Rows 2 to h - 3 are visited; with h = 5 that is row 2 alone. Adding 3 to y avoids an
        // unsigned subtraction from h.
        for (size_t y = 2; y + 3 <= h; ++y) suppressScalar(dir, w, y, 2, w - 2, low, high, mag, steps);
    }
    template <class G, class Mag>
    static void magnitudeRow(const G* gx, const G* gy, uint32_t w, nrkNormType norm, Mag* out)
    {
        magnitudeScalar(gx, gy, 0, w, norm, out);
    }
    template <class G, class Mag>
    static void classifyRow(const ClassifyRowOf<G, Mag>& r, uint32_t w, Stack& stack)
    {
        classifyScalar(r, 0, w, stack);
    }
    static void sobel7Vertical(const uint8_t* const r[7], int16_t* s, int16_t* d, uint32_t w)
    {
        sobel7VerticalScalar(r, s, d, 0, w);
    }
    static void sobel7Horizontal(const int16_t* s, const int16_t* d, int32_t* gx, int32_t* gy, int16_t* ox,
                                 int16_t* oy, uint32_t w)
    {
        sobel7HorizontalScalar(s, d, gx, gy, ox, oy, 0, w);
    }

    static constexpr auto sobel3 = nrkFilterSobel3x3u8s16C;
    static constexpr auto sobel5 = nrkFilterSobel5x5u8s16C;
    static constexpr auto sobel7 = nrkFilterSobel7x7u8s16C;
    static constexpr auto threshold = nrkFilterThresholdu8C;
};

using M = Members<ScalarLanes>;

} // namespace

// Expands each list entry into a function named by c; v is ignored here.
#define NRK_CANNY_MEMBER(result, c, v, params, body) \
    result c params { return body; }
#include "cpu/norlakCannyMembers.def"
#undef NRK_CANNY_MEMBER
