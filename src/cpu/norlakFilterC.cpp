// Portable separable convolution engine: the shared walk of
// cpu/norlakConvSep.h over its scalar row kernels. It is the reference of
// the NEON engine and gives the same bits.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakConvSep.h"

nrkStatus nrkFilterConvSepMxNs16C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                                  const int16_t* xKnl, uint32_t xKnlSize, nrkKernelSymmetry xKnlSymm,
                                  const int16_t* yKnl, uint32_t yKnlSize, nrkKernelSymmetry yKnlSymm, int16_t* dst,
                                  uint32_t dstStride, nrkBorderType borderType, uint8_t borderConst,
                                  nrkFilterRegion filterRegion)
{
    return nrk::convsep::convolve<nrk::convsep::ScalarKernels>({src, srcWidth, srcHeight, srcStride, xKnl, xKnlSize,
                                                                 xKnlSymm, yKnl, yKnlSize, yKnlSymm, dst, dstStride,
                                                                 borderType, borderConst, filterRegion});
}
