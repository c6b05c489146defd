// 8x8 cosine transforms: the block kernels (portable in norlakTransformC.cpp,
// NEON in norlakPrimTransformV.cpp) and the block loops both kinds share.
//
// Coefficients follow the JPEG normalisation of a level-shifted block: a
// constant block c has DC 8c - 1024 and no AC (the NEON forward kernel
// truncates and gives 8c - 1025 where the product is not exact). The two
// kinds use different factorisations and may differ in the lowest bits.
//
// Strides are bytes. Coefficient rows may lie an odd number of bytes apart:
// both kinds honour such a stride (and read and write the 16-bit values
// bytewise). Strides are size_t so that a defaulted row length cannot wrap.
#pragma once

#include "common/norlakLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

NRK_INTERNAL_API void dct_fdct_8x8_u8(const uint8_t* pixelPtr, int16_t* coeffPtr, size_t srcStride, size_t dstStride);
NRK_INTERNAL_API void dct_idct_8x8_s16(const int16_t* coeffPtr, uint8_t* pixelPtr, size_t srcStride, size_t dstStride);
NRK_INTERNAL_API void dct_fdct_8x8_u8V(const uint8_t* pixelPtr, int16_t* coeffPtr, size_t srcStride,
                                       size_t dstStride);
NRK_INTERNAL_API void dct_idct_8x8_s16V(const int16_t* coeffPtr, uint8_t* pixelPtr, size_t srcStride,
                                        size_t dstStride);

namespace nrk::dct {

inline int16_t* coefficientsAt(int16_t* base, size_t byteOffset)
{
    return reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(base) + byteOffset);
}
inline const int16_t* coefficientsAt(const int16_t* base, size_t byteOffset)
{
    return reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(base) + byteOffset);
}

// Forward transform of a W x H image by 8x8 blocks. The source is read only
// inside W x H: a block that crosses the right or bottom edge is completed
// by repeating the last column and row (whole blocks are transformed as
// they are). The coefficients keep whole blocks, so the destination holds
// ceil(H / 8) * 8 rows of ceil(W / 8) * 16 bytes. A zero srcStride is W, a
// zero dstStride that padded row; a dstStride too short for it, or H of 0,
// writes nothing.
template <void (*Kernel)(const uint8_t*, int16_t*, size_t, size_t)>
void forwardBlocks(const uint8_t* src, uint32_t W, uint32_t H, uint32_t srcStride, int16_t* dst, uint32_t dstStride)
{
    const size_t paddedRow = (static_cast<size_t>(W) + 7) / 8 * 16;
    const size_t ss = srcStride ? srcStride : W, ds = dstStride ? dstStride : paddedRow;
    if (ds < paddedRow || H == 0) return;
    for (size_t y = 0; y < H; y += 8)
        for (size_t x = 0; x < W; x += 8) {
            int16_t* coefficients = coefficientsAt(dst, y * ds + 2 * x);
            if (x + 8 <= W && y + 8 <= H) {
                Kernel(src + y * ss + x, coefficients, ss, ds);
                continue;
            }
            uint8_t block[64];
            const size_t cols = std::min<size_t>(8, W - x), rows = std::min<size_t>(8, H - y);
            for (size_t r = 0; r < 8; ++r) {
                const uint8_t* row = src + (y + std::min(r, rows - 1)) * ss + x;
                for (size_t c = 0; c < 8; ++c) block[8 * r + c] = row[std::min(c, cols - 1)];
            }
            Kernel(block, coefficients, 8, ds);
        }
}

// Inverse transform: whole blocks only; other sizes write nothing. A zero
// srcStride is 2W, a zero dstStride W.
template <void (*Kernel)(const int16_t*, uint8_t*, size_t, size_t)>
void inverseBlocks(const int16_t* src, uint32_t W, uint32_t H, uint32_t srcStride, uint8_t* dst, uint32_t dstStride)
{
    if (W % 8 != 0 || H % 8 != 0 || H == 0) return;
    const size_t ss = srcStride ? srcStride : 2 * static_cast<size_t>(W), ds = dstStride ? dstStride : W;
    for (size_t y = 0; y < H; y += 8)
        for (size_t x = 0; x < W; x += 8) Kernel(coefficientsAt(src, y * ss + 2 * x), dst + y * ds + x, ss, ds);
}

} // namespace nrk::dct
