// Portable correlation and convolution members: the drivers of
// cpu/norlakCorr.h over the scalar row kernels. They are the reference of
// the NEON members and give the same bits.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakCorr.h"

void nrk::corr::PadImageu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                            uint8_t* padded, uint32_t kW, uint32_t kH, nrkBorderType btype, uint8_t borderValue)
{
    padImage(nrkCopyC, nrkSetElementsu8C, src, srcWidth, srcHeight, srcStride, padded, kW, kH, btype, borderValue);
}

// Multiplies a contiguous pW x pH kernel by factor in place, keeping the low
// 16 bits of each product.
void inflateKernelC(int16_t* padKer, uint32_t pW, uint32_t pH, int16_t factor)
{
    const size_t n = size_t{pW} * pH;
    for (size_t i = 0; i < n; ++i)
        padKer[i] = nrk::corr::low16(int32_t{padKer[i]} * int32_t{factor});
}

#define NRK_SEP_NAME_C(n) nrkFilterCorrSep##n##x##n##s16C
NRK_CORR_MEMBERS(C, nrk::corr::ScalarKernels, nrk::corr::PadImageu8C, NRK_SEP_NAME_C)
#undef NRK_SEP_NAME_C
