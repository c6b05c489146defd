// Portable polyphase up-scalers, planar and interleaved: the walk of
// cpu/norlakScaleUpPoly.h with its scalar row bodies. They are the
// reference of the NEON members.
#include "cpu/norlakScaleUpPoly.h"

using namespace nrk::poly;

namespace {

// The vertical filter (either layout: every byte is filtered on its own)
// and the horizontal filter of one and of two channels.
struct PolyC {
    template <uint32_t C>
    using Plan = NoPlan;
    static void vscale(uint32_t a, uint8_t* out, size_t bytes, const uint8_t* l0, const uint8_t* l1,
                       const uint8_t* l2, const uint8_t* l3)
    {
        vscaleFrom(polyphase_filters[filterRowOf(static_cast<int32_t>(a))], l0, l1, l2, l3, out, 0, bytes);
    }
    template <uint32_t C>
    static void hscale(const NoPlan&, const polyphase_t& phase, uint8_t* out, size_t width, const uint8_t* line)
    {
        hscaleFrom<C>(phase, out, 0, width, line);
    }
};

} // namespace

NRK_SCALE_UP_POLY_MEMBERS(C, PolyC, "src/cpu/norlakScaleUpPolyC")
