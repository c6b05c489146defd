// Flood fill, portable members: the shared scan-line driver with the
// portable pixel scanner (same runs, order and results as the NEON members).
//
// Beyond the plain fill:
// - newVal 0 cannot mark a pixel as filled (the fill would never end on a
//   zero region), so it is refused: Simple logs, Merged returns
//   NORLAK_EBADPARAM; nothing is written. A seed outside the image is
//   refused the same way.
// - When more runs are pending than the line buffer holds, the queue moves
//   to a larger scratch block; without it Simple logs and Merged returns
//   NORLAK_ENORES, the region then filled in part.
// - Merged returns NORLAK_SUCCESS after a complete fill whether or not a
//   component record was asked for.
// - Columns and rows are walked in 64 bits: a side of 2^31 or more read as
//   int32 stopped the walk at the seed, and a seed beyond 2^31 was reached
//   through a negative offset, outside the caller's buffers. The area
//   saturates at UINT32_MAX rather than keep the low 32 bits of its count.
#include "cpu/norlakFloodFill.h"
#include "cpu/norlakFloodFillMembers.h"

void nrkFloodfillSimpleu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                           uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal,
                           nrkConnectedComponent* cc, uint8_t connectivity, void* lineBuffer)
{
    nrk::flood::simple<nrk::flood::ScanC>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin, newVal,
                                          cc, connectivity, lineBuffer);
}

nrkStatus nrkFloodfillMergedu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                uint8_t* dst, uint32_t dstStride, uint32_t xBegin, uint32_t yBegin, uint8_t newVal,
                                nrkConnectedComponent* cc, uint8_t connectivity)
{
    return nrk::flood::merged<nrk::flood::ScanC>(src, srcWidth, srcHeight, srcStride, dst, dstStride, xBegin, yBegin,
                                                 newVal, cc, connectivity);
}
