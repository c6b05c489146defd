/**
 * @file norlak_.h
 * @brief Norlak: processing units, DSP clock modes and the half-to-even
 * Gaussian blurs.
 */
#ifndef NORLAK_NORLAK__H
#define NORLAK_NORLAK__H

#include <norlak/norlak.h>

/**
 * Processing units as bit values. An operation mode with the top bit set carries one of them in
 * its low bits and selects that unit.
 */
typedef enum NRK_ENUM_BASE {
    NORLAK_UNIT_AUTO = 1,
    NORLAK_UNIT_ARM = 2,
    NORLAK_UNIT_TAMSA = 4,
    NORLAK_UNIT_ZDSP = 8,
    NORLAK_UNIT_FPGA = 16,
    NORLAK_UNIT_UNSUPPORTED = 17,
    NORLAK_UNIT_GPU = 32,
    NORLAK_UNIT_K2B = 64,
    NORLAK_UNIT_VFP = 128,
    NORLAK_UNIT_ARMv7 = 256,
    NORLAK_UNIT_DMA = 512,
    NORLAK_UNIT_ZDSP_TEST = 1024,
    NORLAK_UNIT_WEXLO = 2048,
    NORLAK_UNIT_RANGE_ = 0x7FFFFFFF
} NORLAK_UNIT;

/** Clock modes of the DSP. This build has no DSP; they are accepted and do nothing. */
typedef enum NRK_ENUM_BASE {
    NORLAKHW_Z6_MODE_DEFAULT = 0,
    NORLAKHW_Z6_MODE_LOW_SVS = 1,
    NORLAKHW_Z6_MODE_SVS = 2,
    NORLAKHW_Z6_MODE_NOMINAL = 3,
    NORLAKHW_Z6_MODE_TURBO = 4,
    NORLAKHW_Z6_MODE_RANGE_ = 0x7FFFFFFF
} NORLAKHW_Z6_MODE;

NRK_EXTERN_C_BEGIN

/**
 * @brief 3x3 Gaussian blur of an 8-bit image with a border rule, the sum divided by 16 rounded half
 *   to even: the twin of nrkFilterGaussian3x3u8_v4 with the same arguments and border rules (its
 *   renormalised border pixels truncate as there), run through the internal table.
 *
 * A zero stride means the packed row: `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth >= 3`; `srcHeight >= 3`; `srcStride >= srcWidth`; `dstStride >= srcWidth`;
 *   `borderType` at most NORLAK_BORDER_ZERO_PADDING.
 */
NRK_API nrkStatus nrkFilterGaussian3x3u8_v4_eh(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);
/**
 * @brief 5x5 Gaussian blur of an 8-bit image with a border rule, the sum divided by 256 rounded
 *   half to even: the twin of nrkFilterGaussian5x5u8_v3 with the same arguments and border rules
 *   (its renormalised border pixels round as there), run through the internal table.
 *
 * A zero stride means the packed row: `srcStride` = `srcWidth`, `dstStride` = `srcWidth` bytes.
 * @return NORLAK_SUCCESS; NORLAK_EBADPARAM, nothing written, unless: non-null `src`, `dst`;
 *   `srcWidth >= 5`; `srcHeight >= 5`; `srcStride >= srcWidth`; `dstStride >= srcWidth`;
 *   `borderType` at most NORLAK_BORDER_ZERO_PADDING.
 */
NRK_API nrkStatus nrkFilterGaussian5x5u8_v3_eh(const uint8_t* NRK_RESTRICT src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* NRK_RESTRICT dst, uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue);

NRK_EXTERN_C_END

#endif /* NORLAK_NORLAK__H */
