// Bitwise operations on images in NEON registers: each row in 16-byte
// vectors (four a step while they last), then one 8-byte vector, then byte
// by byte. The masked OR turns mask bytes into lane masks with a test and,
// for int32 elements, widens them by sign extension (0xFF to 0xFFFFFFFF).
#include "common/norlakRemoteApi.h"
#include "cpu/norlakBitwiseRows.h"
#include "tamsa/norlakChromaLanesV.h"

#include <cstring>

namespace {

using nrk::chroma::lanes::vectorised;
namespace bw = nrk::bitwise;

inline uint8x16_t apply(bw::Or, uint8x16_t a, uint8x16_t b) { return vorrq_u8(a, b); }
inline uint8x8_t apply(bw::Or, uint8x8_t a, uint8x8_t b) { return vorr_u8(a, b); }
inline uint8x16_t apply(bw::And, uint8x16_t a, uint8x16_t b) { return vandq_u8(a, b); }
inline uint8x8_t apply(bw::And, uint8x8_t a, uint8x8_t b) { return vand_u8(a, b); }
inline uint8x16_t apply(bw::Xor, uint8x16_t a, uint8x16_t b) { return veorq_u8(a, b); }
inline uint8x8_t apply(bw::Xor, uint8x8_t a, uint8x8_t b) { return veor_u8(a, b); }
inline uint8x16_t invertLanes(uint8x16_t a) { return vmvnq_u8(a); }
inline uint8x8_t invertLanes(uint8x8_t a) { return vmvn_u8(a); }
// 0xFF where the mask byte is not 0.
inline uint8x16_t selects(uint8x16_t m) { return vtstq_u8(m, m); }
inline uint8x8_t selects(uint8x8_t m) { return vtst_u8(m, m); }
inline uint8x16_t keep(uint8x16_t v, uint8x16_t m) { return vandq_u8(v, m); }
inline uint8x8_t keep(uint8x8_t v, uint8x8_t m) { return vand_u8(v, m); }

// Four int32 lane masks from four byte masks of 0x00 or 0xFF.
inline void widen4(const uint8_t* p, uint32x4_t& m)
{
    uint32_t word;
    std::memcpy(&word, p, sizeof word);
    const uint8x8_t sel = selects(vreinterpret_u8_u32(vdup_n_u32(word)));
    m = vreinterpretq_u32_s32(vmovl_s16(vget_low_s16(vmovl_s8(vreinterpret_s8_u8(sel)))));
}

struct RowsV {
    template <class Op>
    static void binary(const uint8_t* a, const uint8_t* b, uint8_t* d, size_t n)
    {
        const size_t i = vectorised(n, 0, [&](auto v, size_t k) {
            using V = decltype(v);
            V::store(d + k, apply(Op{}, V::load(a + k), V::load(b + k)));
        });
        bw::binaryRowC<Op>(a, b, d, n, i);
    }

    static void invert(const uint8_t* a, uint8_t* d, size_t n)
    {
        const size_t i = vectorised(n, 0, [&](auto v, size_t k) {
            using V = decltype(v);
            V::store(d + k, invertLanes(V::load(a + k)));
        });
        bw::notRowC(a, d, n, i);
    }

    template <size_t E>
    static void orMasked(const uint8_t* a, const uint8_t* b, uint8_t* d, const uint8_t* mask, uint32_t w)
    {
        uint32_t x = 0;
        if constexpr (E == 1) {
            x = static_cast<uint32_t>(vectorised(w, 0, [&](auto v, size_t k) {
                using V = decltype(v);
                V::store(d + k, keep(apply(bw::Or{}, V::load(a + k), V::load(b + k)), selects(V::load(mask + k))));
            }));
        } else {
            // 16 elements (64 bytes) a step against 16 mask bytes, then 4.
            for (; x + 16 <= w; x += 16) {
                const int8x16_t sel = vreinterpretq_s8_u8(selects(vld1q_u8(mask + x)));
                const int16x8_t lo = vmovl_s8(vget_low_s8(sel)), hi = vmovl_s8(vget_high_s8(sel));
                const int32x4_t m[4] = {vmovl_s16(vget_low_s16(lo)), vmovl_s16(vget_high_s16(lo)),
                                        vmovl_s16(vget_low_s16(hi)), vmovl_s16(vget_high_s16(hi))};
                for (size_t q = 0; q < 4; ++q) {
                    const size_t at = size_t{x} * 4 + 16 * q;
                    vst1q_u8(d + at, keep(vorrq_u8(vld1q_u8(a + at), vld1q_u8(b + at)), vreinterpretq_u8_s32(m[q])));
                }
            }
            for (; x + 4 <= w; x += 4) {
                uint32x4_t m;
                widen4(mask + x, m);
                const size_t at = size_t{x} * 4;
                vst1q_u8(d + at, keep(vorrq_u8(vld1q_u8(a + at), vld1q_u8(b + at)), vreinterpretq_u8_u32(m)));
            }
        }
        bw::orMaskedRowC<E>(a, b, d, mask, w, x);
    }
};

} // namespace

NRK_BITWISE_MEMBERS(V, RowsV)
