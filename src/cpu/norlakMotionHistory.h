// Motion-history update: where the silhouette (src) is set the pixel takes
// the time stamp; elsewhere a stamp older than timeStamp - maxHistory is
// cleared to 0 and a newer one kept. The bound is formed in 64 bits, so it
// neither wraps nor saturates; the row kernels see it as an inclusive 32-bit
// bound "dst <= last" plus a switch for the case where no 32-bit value lies
// below it. Stamp rows advance by dstStride rounded down to whole elements.
#pragma once

#include <cstdint>

namespace nrk::motion {

struct Bound {
    int32_t last;  // dst <= last is cleared
    bool any;      // false: nothing is old enough to clear
    static Bound of(int32_t timeStamp, int32_t maxHistory)
    {
        const int64_t t = int64_t{timeStamp} - maxHistory - 1;
        if (t < INT32_MIN) return {INT32_MIN, false};
        return {t > INT32_MAX ? INT32_MAX : static_cast<int32_t>(t), true};
    }
};

inline void updateRowC(const uint8_t* src, int32_t* dst, uint32_t n, int32_t timeStamp, Bound b)
{
    for (uint32_t i = 0; i < n; ++i)
        dst[i] = src[i] ? timeStamp : (b.any && dst[i] <= b.last) ? 0 : dst[i];
}

} // namespace nrk::motion
