// Element setting and the internal byte copy in NEON registers. Sixteen
// pixels of P bytes are P 16-byte vectors of the repeated pixel; under a
// mask, the 16 mask bytes become a byte mask per vector by a table look-up
// (byte i of the block belongs to pixel i / P) and a bit select keeps the
// unselected bytes. Pixels after the last whole block go to the scalar loops
// of the C kernels.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakSetRows.h"
#include "tamsa/norlakV.h"

#include <array>

namespace {

using nrk::set::Pattern;

template <size_t P>
struct Block {
    // Byte i of 16 pixels belongs to pixel i / P.
    static constexpr std::array<uint8_t, 16 * P> kOwner = [] {
        std::array<uint8_t, 16 * P> t{};
        for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<uint8_t>(i / P);
        return t;
    }();

    uint8x16_t value[P];

    explicit Block(const Pattern<P>& pat)
    {
        uint8_t bytes[16 * P];
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = pat.bytes[i % P];
        for (size_t v = 0; v < P; ++v) value[v] = vld1q_u8(bytes + 16 * v);
    }
};

struct RowsV {
    template <size_t P>
    static void fill(uint8_t* d, uint32_t w, const Pattern<P>& pat)
    {
        const Block<P> block(pat);
        uint32_t x = 0;
        for (; x + 16 <= w; x += 16) {
            uint8_t* out = d + size_t{x} * P;
            for (size_t v = 0; v < P; ++v) vst1q_u8(out + 16 * v, block.value[v]);
        }
        nrk::set::fillRowC(d, w, pat, x);
    }

    template <size_t P>
    static void fillMasked(uint8_t* d, uint32_t w, const Pattern<P>& pat, const uint8_t* mask)
    {
        const Block<P> block(pat);
        uint8x16_t owner[P];
        for (size_t v = 0; v < P; ++v) owner[v] = vld1q_u8(Block<P>::kOwner.data() + 16 * v);
        uint32_t x = 0;
        for (; x + 16 <= w; x += 16) {
            const uint8x16_t m = vld1q_u8(mask + x);
            const uint8x16_t selected = vtstq_u8(m, m);
            if (vmaxvq_u8(selected) == 0) continue;
            uint8_t* out = d + size_t{x} * P;
            for (size_t v = 0; v < P; ++v) {
                const uint8x16_t bytes = P == 1 ? selected : vqtbl1q_u8(selected, owner[v]);
                vst1q_u8(out + 16 * v, vbslq_u8(bytes, block.value[v], vld1q_u8(out + 16 * v)));
            }
        }
        nrk::set::fillMaskedRowC(d, w, pat, mask, x);
    }
};

} // namespace

NRK_SET_MEMBERS(V, RowsV)

// nrk::v::copyDisjoint; overlapping ranges go to memmove, which copies them
// as if through a temporary, and fewer than 16 bytes to memcpy.
int nrkCopyV(void* dst, const void* src, size_t count)
{
    if (count == 0) return NORLAK_SUCCESS;
    if (!dst || !src) return NORLAK_EBADPARAM;
    uint8_t* d = static_cast<uint8_t*>(dst);
    const uint8_t* s = static_cast<const uint8_t*>(src);
    if (d < s + count && s < d + count) {
        std::memmove(d, s, count);
        return NORLAK_SUCCESS;
    }
    if (count < 16) {
        std::memcpy(d, s, count);
        return NORLAK_SUCCESS;
    }
    nrk::v::copyDisjoint(d, s, count);
    return NORLAK_SUCCESS;
}
