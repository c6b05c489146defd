// Motion-history update, portable member (cpu/norlakMotionHistory.h).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMotionHistory.h"

#include <cstddef>

void nrkUpdateMotionHistoryu8s32C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  int32_t* dst, uint32_t dstStride, int32_t timeStamp, int32_t maxHistory)
{
    const nrk::motion::Bound b = nrk::motion::Bound::of(timeStamp, maxHistory);
    // An image without columns has nothing to update: no walk over its empty rows.
    for (uint32_t y = 0; srcWidth != 0 && y < srcHeight; ++y)
        nrk::motion::updateRowC(src + size_t{y} * srcStride,
                                dst + size_t{y} * (dstStride / 4),
                                srcWidth, timeStamp, b);
}
