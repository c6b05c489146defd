// NEON dilation and erosion: the drivers of cpu/norlakMorph.h over 16-byte
// vectors (UMAX / UMIN), single pixels after the last whole vector of a run.
// No run reads or writes past its row or column stripe.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakMorph.h"
#include "tamsa/norlakV.h"

namespace {

struct NeonLanes {
    using V = uint8x16_t;
    static constexpr size_t lanes = 16;
    static constexpr auto transpose = nrkTransposeu8V;
    static V load(const uint8_t* p) { return vld1q_u8(p); }
    static void store(uint8_t* p, V v) { vst1q_u8(p, v); }
    static V dup(uint8_t v) { return vdupq_n_u8(v); }
    static V max(V a, V b) { return vmaxq_u8(a, b); }
    static V min(V a, V b) { return vminq_u8(a, b); }
};

} // namespace

NRK_MORPH_MEMBERS(_v2V, V, NeonLanes)
