// Channel combination and extraction, NEON: the members of the 3- and
// 4-plane combinations and the six extraction kernels. Rows go 32 output
// pixels (bytes) a step while they last, then 16, then 8, then the scalar
// bodies of norlakChannelRows.h: structured stores interleave the planes,
// structured loads of whole pixels split them, so every load starts at a
// pixel of the row and ends at its last byte at the latest. The extraction
// kernels plan and check exactly as the C ones do (same rules, same log
// records) and differ only in the row kernels.
#include "common/norlakHelper.h"
#include "cpu/norlakChannelRows.h"
#include "tamsa/norlakV.h"

using namespace nrk::channel;

namespace {

// Runs wide(k) for 16 elements and narrow(k) for 8 from k = 0 while they
// last (two wide steps an iteration); returns where the scalar tail starts.
template <class Wide, class Narrow>
size_t vectorSteps(size_t n, Wide wide, Narrow narrow)
{
    size_t k = 0;
    for (; k + 32 <= n; k += 32) {
        wide(k);
        wide(k + 16);
    }
    if (k + 16 <= n) {
        wide(k);
        k += 16;
    }
    if (k + 8 <= n) {
        narrow(k);
        k += 8;
    }
    return k;
}

template <unsigned Step, unsigned Offset>
uint8x16_t pick16(const uint8_t* p)
{
    if constexpr (Step == 2)
        return vld2q_u8(p).val[Offset];
    else if constexpr (Step == 3)
        return vld3q_u8(p).val[Offset];
    else
        return vld4q_u8(p).val[Offset];
}

template <unsigned Step, unsigned Offset>
uint8x8_t pick8(const uint8_t* p)
{
    if constexpr (Step == 2)
        return vld2_u8(p).val[Offset];
    else if constexpr (Step == 3)
        return vld3_u8(p).val[Offset];
    else
        return vld4_u8(p).val[Offset];
}

template <unsigned Step, unsigned Offset>
void pickRowV(const uint8_t* pixels, uint8_t* dst, uint32_t n)
{
    const size_t k = vectorSteps(
        n,
        [&](size_t i) {
            const uint8x16_t v = pick16<Step, Offset>(pixels + Step * i);
            vst1q_u8(dst + i, v);
        },
        [&](size_t i) {
            const uint8x8_t v = pick8<Step, Offset>(pixels + Step * i);
            vst1_u8(dst + i, v);
        });
    pickFrom<Step>(pixels + Offset, dst, k, n);
}

constexpr PickRows kRowsV = {{{},
                              {},
                              {pickRowV<2, 0>, pickRowV<2, 1>},
                              {pickRowV<3, 0>, pickRowV<3, 1>, pickRowV<3, 2>},
                              {pickRowV<4, 0>, pickRowV<4, 1>, pickRowV<4, 2>, pickRowV<4, 3>}}};

} // namespace

NRK_CHANNEL_EXTRACT_KERNELS(V, kRowsV)

void combine3RowV(const uint8_t* const* planes, uint8_t* dst, uint32_t n)
{
    const uint8_t *a = planes[0], *b = planes[1], *c = planes[2];
    const size_t k = vectorSteps(
        n,
        [&](size_t i) {
            const uint8x16x3_t v = {{vld1q_u8(a + i), vld1q_u8(b + i), vld1q_u8(c + i)}};
            vst3q_u8(dst + 3 * i, v);
        },
        [&](size_t i) {
            const uint8x8x3_t v = {{vld1_u8(a + i), vld1_u8(b + i), vld1_u8(c + i)}};
            vst3_u8(dst + 3 * i, v);
        });
    combineFrom<3>(planes, dst, k, n);
}

void combine4RowV(const uint8_t* const* planes, uint8_t* dst, uint32_t n)
{
    const uint8_t *a = planes[0], *b = planes[1], *c = planes[2], *d = planes[3];
    const size_t k = vectorSteps(
        n,
        [&](size_t i) {
            const uint8x16x4_t v = {{vld1q_u8(a + i), vld1q_u8(b + i), vld1q_u8(c + i), vld1q_u8(d + i)}};
            vst4q_u8(dst + 4 * i, v);
        },
        [&](size_t i) {
            const uint8x8x4_t v = {{vld1_u8(a + i), vld1_u8(b + i), vld1_u8(c + i), vld1_u8(d + i)}};
            vst4_u8(dst + 4 * i, v);
        });
    combineFrom<4>(planes, dst, k, n);
}

NRK_CHANNEL_COMBINE_MEMBERS(V)
