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

} // namespace nrk::scale
