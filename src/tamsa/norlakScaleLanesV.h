// Lane helpers shared by the NEON resizing modules.
#pragma once

#include "tamsa/norlakV.h"

namespace nrk::scale {

// 64 bytes in four registers (one four-register load on the hardware; the
// emulation elsewhere copies the structure byte by byte).
inline uint8x16x4_t load64(const uint8_t* p)
{
    uint8x16x4_t v;
    for (int k = 0; k < 4; ++k) v.val[k] = vld1q_u8(p + 16 * k);
    return v;
}

// Bytes of a 64-byte window at offsets below 64 (TBL with four registers).
// The emulation off aarch64 tests every lane for an out-of-range index with
// a branch, which costs more than the rest of a gather kernel; with offsets
// known to be in range, indexing the stored window gives the same bytes.
inline uint8x16_t lookup64(const uint8x16x4_t& window, uint8x16_t offsets)
{
#if defined(__aarch64__)
    return vqtbl4q_u8(window, offsets);
#else
    uint8_t bytes[64], at[16], out[16];
    for (int k = 0; k < 4; ++k) vst1q_u8(bytes + 16 * k, window.val[k]);
    vst1q_u8(at, offsets);
    for (int k = 0; k < 16; ++k) out[k] = bytes[at[k] & 63];
    return vld1q_u8(out);
#endif
}

} // namespace nrk::scale
