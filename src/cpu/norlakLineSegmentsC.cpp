// Portable line segments and multiple maxima: the drivers of
// cpu/norlakLineSegments.h over their scalar row kernels.
#include "cpu/norlakLineSegments.h"

using namespace nrk::segments;

namespace {

struct ScalarLanes {
    static constexpr auto gradientRow = gradientRowScalar;
    static constexpr auto derivative = derivativeScalar;
    static constexpr auto candidates = candidatesScalar;
};

} // namespace

NRK_SEGMENT_MEMBERS(C, ScalarLanes)
