// Transposes, flips and rotations, portable: pixels moved one by one (in
// 16 x 16 blocks for the transposes and quarter turns, which keeps the
// written rows in cache). The frames are shared with the NEON members.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakTransposeRows.h"

namespace {

struct KernelsC {
    template <size_t E, nrk::layout::Turn T>
    static void turn(const nrk::layout::Image& im)
    {
        nrk::layout::turnImageC<E, T>(im);
    }
    template <size_t E>
    using Rows = nrk::layout::FlipRowsC<E>;
};

} // namespace

NRK_LAYOUT_MEMBERS(C, KernelsC)
