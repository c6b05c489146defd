// The Simple and Merged flood-fill members around the shared driver, for a
// pixel scanner (portable or NEON).
#pragma once

#include "common/norlakLog.h"
#include "cpu/norlakFloodFill.h"
#include "cpu/norlakResample.h"

namespace nrk::flood {

inline void refusedSimple(const char* text)
{
    logFormat(kLogError, kTagLib, "Assertion failed @%s: %s\n", callerEntry(), text);
}

// Output cleared over srcHeight rows of dstStride bytes (the padding too),
// then the region marked with newVal.
template <class Scan>
void simple(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
            uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* cc,
            uint8_t connectivity, void* lineBuffer)
{
    if (newVal == 0 || xBegin >= srcWidth || yBegin >= srcHeight) {
        refusedSimple("newVal != 0 && seed inside the image");
        return;
    }
    std::memset(dst, 0, size_t{srcHeight} * dstStride);
    if (!floodFill<Scan>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
                         connectivity, lineBuffer, lineCapacity(srcWidth, srcHeight)))
        refusedSimple("run queue");
}

// Output = source (srcWidth bytes a row), then the fill, in which non-zero
// source pixels are barriers.
template <class Scan>
nrkStatus merged(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                 uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal, nrkConnectedComponent* cc,
                 uint8_t connectivity)
{
    if (newVal == 0 || xBegin >= srcWidth || yBegin >= srcHeight) return NORLAK_EBADPARAM;
    const size_t capacity = lineCapacity(srcWidth, srcHeight);
    resample::ScratchBlock lines;
    if (!lines.obtainAligned(uint64_t{capacity} * kLineBytes, 16)) return NORLAK_ENORES;
    for (uint32_t y = 0; y < srcHeight; ++y) std::memcpy(dst + size_t{y} * dstStride, src + size_t{y} * srcStride, srcWidth);
    return floodFill<Scan>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal, cc,
                           connectivity, lines.as(), capacity)
               ? NORLAK_SUCCESS
               : NORLAK_ENORES;
}

} // namespace nrk::flood
