// Transposes, flips and rotations in NEON registers. Quarter turns and
// transposes read square tiles row by row (16 x 16 bytes or 8 x 8 halfwords
// or 4 x 4 floats in 16-byte vectors, then half-size tiles in 8-byte ones;
// 8 x 8 three-byte pixels through 3-way loads), transpose them with
// trn1/trn2 at doubling lane widths and store them as destination rows,
// reversed for the clockwise turn. Flips of 1-, 2- and 4-byte pixels
// reverse 64 bytes a step (one table look-up a register), then all flips 16
// bytes (or 16 three-byte pixels), then 8, and leave the rest of the row to
// the scalar loops of the C kernels; row copies and exchanges go 64 bytes a
// step. Every load and store lies inside its row.
#include "common/norlakRemoteApi.h"
#include "cpu/norlakTransposeRows.h"
#include "tamsa/norlakV.h"

#include <cstddef>
#include <type_traits>
#include <utility>

// The tile helpers must melt into one function for the tile to live in
// registers; -O2 alone leaves some of them out of line.
#define NRK_TILE_INLINE inline __attribute__((always_inline))

namespace {

using nrk::layout::Image;
using nrk::layout::Turn;

// 16-byte registers.
struct Q {
    using T = uint8x16_t;
    using T3 = uint8x16x3_t;
    static constexpr uint32_t kBytes = 16;
    NRK_TILE_INLINE static T load(const uint8_t* p) { return vld1q_u8(p); }
    NRK_TILE_INLINE static void store(uint8_t* p, T v) { vst1q_u8(p, v); }
    NRK_TILE_INLINE static T3 load3(const uint8_t* p) { return vld3q_u8(p); }
    NRK_TILE_INLINE static void store3(uint8_t* p, T3 v) { vst3q_u8(p, v); }
    template <size_t E>
    NRK_TILE_INLINE static T reverse(T v)
    {
        if constexpr (E == 1) v = vrev64q_u8(v);
        if constexpr (E == 2) v = vreinterpretq_u8_u16(vrev64q_u16(vreinterpretq_u16_u8(v)));
        if constexpr (E == 4) v = vreinterpretq_u8_u32(vrev64q_u32(vreinterpretq_u32_u8(v)));
        return vextq_u8(v, v, 8);
    }
    // a, b = trn1(a, b), trn2(a, b) on lanes of L bytes.
    template <size_t L>
    NRK_TILE_INLINE static void trn(T& a, T& b)
    {
        T x, y;
        if constexpr (L == 1) {
            x = vtrn1q_u8(a, b);
            y = vtrn2q_u8(a, b);
        } else if constexpr (L == 2) {
            x = vreinterpretq_u8_u16(vtrn1q_u16(vreinterpretq_u16_u8(a), vreinterpretq_u16_u8(b)));
            y = vreinterpretq_u8_u16(vtrn2q_u16(vreinterpretq_u16_u8(a), vreinterpretq_u16_u8(b)));
        } else if constexpr (L == 4) {
            x = vreinterpretq_u8_u32(vtrn1q_u32(vreinterpretq_u32_u8(a), vreinterpretq_u32_u8(b)));
            y = vreinterpretq_u8_u32(vtrn2q_u32(vreinterpretq_u32_u8(a), vreinterpretq_u32_u8(b)));
        } else {
            x = vreinterpretq_u8_u64(vtrn1q_u64(vreinterpretq_u64_u8(a), vreinterpretq_u64_u8(b)));
            y = vreinterpretq_u8_u64(vtrn2q_u64(vreinterpretq_u64_u8(a), vreinterpretq_u64_u8(b)));
        }
        a = x;
        b = y;
    }
};

// 8-byte registers.
struct D {
    using T = uint8x8_t;
    using T3 = uint8x8x3_t;
    static constexpr uint32_t kBytes = 8;
    NRK_TILE_INLINE static T load(const uint8_t* p) { return vld1_u8(p); }
    NRK_TILE_INLINE static void store(uint8_t* p, T v) { vst1_u8(p, v); }
    NRK_TILE_INLINE static T3 load3(const uint8_t* p) { return vld3_u8(p); }
    NRK_TILE_INLINE static void store3(uint8_t* p, T3 v) { vst3_u8(p, v); }
    template <size_t E>
    NRK_TILE_INLINE static T reverse(T v)
    {
        if constexpr (E == 1) return vrev64_u8(v);
        if constexpr (E == 2) return vreinterpret_u8_u16(vrev64_u16(vreinterpret_u16_u8(v)));
        if constexpr (E == 4) return vreinterpret_u8_u32(vrev64_u32(vreinterpret_u32_u8(v)));
    }
    template <size_t L>
    NRK_TILE_INLINE static void trn(T& a, T& b)
    {
        T x, y;
        if constexpr (L == 1) {
            x = vtrn1_u8(a, b);
            y = vtrn2_u8(a, b);
        } else if constexpr (L == 2) {
            x = vreinterpret_u8_u16(vtrn1_u16(vreinterpret_u16_u8(a), vreinterpret_u16_u8(b)));
            y = vreinterpret_u8_u16(vtrn2_u16(vreinterpret_u16_u8(a), vreinterpret_u16_u8(b)));
        } else {
            x = vreinterpret_u8_u32(vtrn1_u32(vreinterpret_u32_u8(a), vreinterpret_u32_u8(b)));
            y = vreinterpret_u8_u32(vtrn2_u32(vreinterpret_u32_u8(a), vreinterpret_u32_u8(b)));
        }
        a = x;
        b = y;
    }
};

// The pixels of E bytes one register set of kind V holds: one register for
// E = 1, 2, 4; three planes of a 3-way load for E = 3.
template <class V, size_t E>
struct Pixels {
    static constexpr uint32_t N = E == 3 ? V::kBytes : V::kBytes / static_cast<uint32_t>(E);
    using T = std::conditional_t<E == 3, typename V::T3, typename V::T>;

    NRK_TILE_INLINE static T load(const uint8_t* p)
    {
        if constexpr (E == 3)
            return V::load3(p);
        else
            return V::load(p);
    }
    NRK_TILE_INLINE static void store(uint8_t* p, T v)
    {
        if constexpr (E == 3)
            V::store3(p, v);
        else
            V::store(p, v);
    }
    NRK_TILE_INLINE static T reverse(T v)
    {
        if constexpr (E == 3) {
            for (auto& plane : v.val) plane = V::template reverse<1>(plane);
            return v;
        } else {
            return V::template reverse<E>(v);
        }
    }

    // N x N lanes of L bytes: after log2(N) rounds of trn1/trn2 on the
    // pairs (i, i + S) with lanes of S * L bytes, register i holds column i.
    // Straight-line code (every index a constant, everything inlined) so
    // that the tile stays in registers.
    template <size_t L, uint32_t S = 1>
    NRK_TILE_INLINE static void transposeLanes(typename V::T (&r)[N])
    {
        if constexpr (S < N) {
            trnRound<L * S, S>(r, std::make_index_sequence<N / 2>{});
            transposeLanes<L, 2 * S>(r);
        }
    }

    // The N x N tile at source row y0, column x0: register i becomes source
    // column x0 + i, lane l source row y0 + l, which is a destination row
    // read forwards (transpose, 270) or backwards (90).
    template <Turn TURN>
    static void turnTile(const Image& im, uint32_t y0, uint32_t x0)
    {
        turnTileOf<TURN>(im, y0, x0, std::make_index_sequence<N>{});
    }

  private:
    template <size_t LS, uint32_t S, size_t... P>
    NRK_TILE_INLINE static void trnRound(typename V::T (&r)[N], std::index_sequence<P...>)
    {
        (V::template trn<LS>(r[P / S * 2 * S + P % S], r[P / S * 2 * S + P % S + S]), ...);
    }

    template <size_t... I>
    NRK_TILE_INLINE static void transpose(T (&r)[N], std::index_sequence<I...> all)
    {
        if constexpr (E == 3) {
            for (int c = 0; c < 3; ++c) {
                typename V::T plane[N] = {r[I].val[c]...};
                transposeLanes<1>(plane);
                ((r[I].val[c] = plane[I]), ...);
            }
        } else {
            (void)all;
            transposeLanes<E>(r);
        }
    }

    template <Turn TURN, size_t... I>
    NRK_TILE_INLINE static void turnTileOf(const Image& image, uint32_t y0, uint32_t x0, std::index_sequence<I...> all)
    {
        const Image im = image; // a local copy: the stores cannot change it
        const uint8_t* s = im.src + y0 * im.srcPitch + size_t{x0} * E;
        T r[N] = {load(s + I * im.srcPitch)...};
        transpose(r, all);
        // Columns x0 + i go to consecutive destination rows, upwards for 270.
        uint8_t* d = nrk::layout::destinationOf<E, TURN>(im, TURN == Turn::kRotate90 ? y0 + N - 1 : y0, x0);
        const ptrdiff_t step = TURN == Turn::kRotate270 ? -static_cast<ptrdiff_t>(im.dstPitch)
                                                        : static_cast<ptrdiff_t>(im.dstPitch);
        (store(d + static_cast<ptrdiff_t>(I) * step, TURN == Turn::kRotate90 ? reverse(r[I]) : r[I]), ...);
    }
};

struct KernelsV {
    template <size_t E, Turn TURN>
    static void turn(const Image& im)
    {
        auto pixels = [&](uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1) {
            nrk::layout::turnPixels<E, TURN>(im, y0, y1, x0, x1);
        };
        auto small = [&](uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1) {
            using P = Pixels<D, E>;
            nrk::layout::coverWithTiles(
                y0, y1, x0, x1, P::N, [&](uint32_t y, uint32_t x) { P::template turnTile<TURN>(im, y, x); }, pixels);
        };
        // 16 x 16 three-byte pixels would need 48 registers: 8 x 8 only.
        if constexpr (E == 3) {
            small(0, im.height, 0, im.width);
        } else {
            using P = Pixels<Q, E>;
            nrk::layout::coverWithTiles(
                0, im.height, 0, im.width, P::N, [&](uint32_t y, uint32_t x) { P::template turnTile<TURN>(im, y, x); },
                small);
        }
    }

    template <size_t E>
    struct Rows {
        using C = nrk::layout::FlipRowsC<E>;
        using PQ = Pixels<Q, E>;
        using PD = Pixels<D, E>;

        static void reverse(const uint8_t* s, uint8_t* d, uint32_t w)
        {
            uint32_t x = 0;
            if constexpr (E != 3) x = reverse64(s, d, w);
            x = reverseSteps<PQ>(s, d, w, x);
            x = reverseSteps<PD>(s, d, w, x);
            C::reverse(s, d, w, x);
        }
        // The vector pairs [x, x+N) of a and [W-x-N, W-x) of b are disjoint
        // while x + N <= end, also for a == b with end = W/2.
        static void exchange(uint8_t* a, uint8_t* b, uint32_t w, uint32_t end)
        {
            uint32_t x = 0;
            x = exchangeSteps<PQ>(a, b, w, end, x);
            x = exchangeSteps<PD>(a, b, w, end, x);
            C::exchange(a, b, w, end, x);
        }
        static void swap(uint8_t* a, uint8_t* b, size_t bytes)
        {
            size_t i = 0;
            for (; i + 64 <= bytes; i += 64) {
                const uint8x16x4_t va = nrk::v::load64(a + i), vb = nrk::v::load64(b + i);
                nrk::v::store64(a + i, vb);
                nrk::v::store64(b + i, va);
            }
            for (; i + 16 <= bytes; i += 16) {
                const uint8x16_t va = vld1q_u8(a + i), vb = vld1q_u8(b + i);
                vst1q_u8(a + i, vb);
                vst1q_u8(b + i, va);
            }
            C::swap(a, b, bytes, i);
        }
        // Rows of 16 bytes or more of images that share no byte are copied
        // in this loop, without nrkCopyV's checks on every row; otherwise,
        // as before, row by row through nrkCopyV, which moves overlapping
        // rows as memmove does.
        static void copyUpsideDown(const uint8_t* src, size_t sp, uint8_t* dst, size_t dp, size_t bytes, uint32_t h)
        {
            if (h == 0) return;
            const size_t last = (h - 1) * sp, lastD = (h - 1) * dp;
            if (bytes < 16 || (src < dst + lastD + bytes && dst < src + last + bytes)) {
                for (uint32_t y = 0; y < h; ++y) nrkCopyV(dst + (h - 1 - y) * dp, src + y * sp, bytes);
                return;
            }
            for (uint32_t y = 0; y < h; ++y) nrk::v::copyDisjoint(dst + (h - 1 - y) * dp, src + y * sp, bytes);
        }

      private:
        // 64 bytes a step: four registers read backwards from the row end,
        // each reversed by one table look-up, stored forwards.
        static uint32_t reverse64(const uint8_t* s, uint8_t* d, uint32_t w)
        {
            constexpr uint32_t kN = 64 / E;
            const uint8x16_t order = reversalOrder();
            const uint8_t* from = s + size_t{w} * E;
            const uint32_t steps = w / kN;
            for (uint8_t* const end = d + size_t{steps} * 64; d != end; d += 64) {
                from -= 64;
                const uint8x16x4_t v = nrk::v::load64(from);
                nrk::v::store64(d, {{vqtbl1q_u8(v.val[3], order), vqtbl1q_u8(v.val[2], order),
                                     vqtbl1q_u8(v.val[1], order), vqtbl1q_u8(v.val[0], order)}});
            }
            return steps * kN;
        }
        // Lane i takes byte i % E of pixel 16 / E - 1 - i / E.
        static uint8x16_t reversalOrder()
        {
            uint8_t order[16];
            for (uint32_t i = 0; i < 16; ++i) order[i] = static_cast<uint8_t>((16 / E - 1 - i / E) * E + i % E);
            return vld1q_u8(order);
        }
        template <class P>
        static uint32_t reverseSteps(const uint8_t* s, uint8_t* d, uint32_t w, uint32_t x)
        {
            for (; x + P::N <= w; x += P::N) P::store(d + size_t{x} * E, P::reverse(P::load(s + size_t{w - x - P::N} * E)));
            return x;
        }
        template <class P>
        static uint32_t exchangeSteps(uint8_t* a, uint8_t* b, uint32_t w, uint32_t end, uint32_t x)
        {
            for (; x + P::N <= end; x += P::N) {
                uint8_t* p = a + size_t{x} * E;
                uint8_t* q = b + size_t{w - x - P::N} * E;
                const typename P::T va = P::load(p), vb = P::load(q);
                P::store(p, P::reverse(vb));
                P::store(q, P::reverse(va));
            }
            return x;
        }
    };
};

} // namespace

NRK_LAYOUT_MEMBERS(V, KernelsV)
