// NEON dilation and erosion: the drivers of cpu/norlakMorph.h over 16-byte
// vectors (UMAX / UMIN), single pixels after the last whole vector of a run.
// No run reads or writes past its row or column stripe.
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"
#include "cpu/norlakMorph.h"
#include "tamsa/norlakSteps3V.h"
#include "tamsa/norlakV.h"

#include <algorithm>
#include <array>
#include <utility>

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

    // 3x3 outputs x0 .. x1-1 of one row (x0 >= 1, x1 + 1 <= row length):
    // the extremum of each column of three formed once per block of 16, the
    // neighbour columns taken from the blocks by lane extraction, rowBv
    // folded in once per output where it is not the neutral value. Whole
    // runs of 16 only, the last one ending at x1; returns the first output
    // not done (x0 for runs under 16).
    template <class Op>
    static size_t run3x3(const uint8_t* a, const uint8_t* b, const uint8_t* c, uint8_t* d, size_t x0, size_t x1,
                         uint8_t rowBv)
    {
        if (x1 < x0 + 16) return x0;
        auto f = [](V p, V q) { return Op::template apply<NeonLanes>(p, q); };
        auto column = [&](size_t i) { return f(f(load(a + i), load(b + i)), load(c + i)); };
        auto steps = [&](auto fold) {
            // Outputs x .. x+15 from the columns x-1 .. x+14 (cur) and the
            // two after them in the first lanes of next.
            auto emit = [&](size_t x, V cur, V next) {
                store(d + x, fold(f(f(cur, vextq_u8(cur, next, 1)), vextq_u8(cur, next, 2))));
            };
            ::nrk::neon::stepsOf16(
                x0, x1, column, [](V v) { return vextq_u8(v, v, 14); }, emit);
        };
        if (rowBv == Op::neutral) {
            steps([](V v) { return v; });
        } else {
            const V bv = dup(rowBv);
            steps([&](V v) { return f(v, bv); });
        }
        return x1;
    }

    // ---- Windows of 2k + 1, 2 <= k <= 15 ----
    // Per output row, the extremum of its 2k + 1 rows (a row of the neutral
    // value standing for each one outside the image) into a line padded with
    // the neutral value, then along the line by doubling: the extremum over
    // 2^(p+1) columns is that of two over 2^p, the neighbour block's lanes
    // taken by extraction, and a window that of two overlapping runs of 2^P
    // columns (2^P <= 2k + 1 < 2^(P+1)). Rows of at least 16 pixels, src and
    // dst apart; anything else is left to the block method (false).
    template <class Op, size_t Rows>
    static void columnsOfRows(const uint8_t* const* rowsAt, size_t w, uint8_t* out)
    {
        // Local copies: the stores cannot then change a row pointer.
        const uint8_t* rows[Rows];
        for (size_t r = 0; r < Rows; ++r) rows[r] = rowsAt[r];
        auto column = [&](size_t c) {
            V v = load(rows[0] + c);
            for (size_t r = 1; r < Rows; ++r) v = Op::template apply<NeonLanes>(v, load(rows[r] + c));
            return v;
        };
        size_t c = 0;
        for (; c + 16 <= w; c += 16) store(out + c, column(c));
        if (c < w) store(out + w - 16, column(w - 16));
    }

    // line[x] starts the window of output x; runs is a line of at least
    // w + 16 + span bytes for the runs of 2^P, span the window minus 2^P.
    template <class Op, int P>
    static void alongLine(const uint8_t* line, size_t w, size_t span, uint8_t* runs, uint8_t* d)
    {
        auto f = [](V p, V q) { return Op::template apply<NeonLanes>(p, q); };
        // After block j enters, level[p] holds the runs of 2^p from block j - p.
        V level[P];
        for (int p = 0; p < P; ++p) level[p] = dup(Op::neutral);
        auto enter = [&](V v) {
            [&]<int... I>(std::integer_sequence<int, I...>) {
                ((v = [&] {
                     // The pack stays outside the intrinsic: clang 14 loses
                     // track of it inside the macro's statement expression.
                     const V prev = level[I];
                     constexpr int shift = 1 << I;
                     const V next = f(prev, vextq_u8(prev, v, shift));
                     level[I] = v;
                     return next;
                 }()),
                 ...);
            }(std::make_integer_sequence<int, P>{});
            return v;
        };
        const size_t blocks = (w + 15) / 16;
        for (size_t j = 0; j < static_cast<size_t>(P); ++j) enter(load(line + 16 * j));
        for (size_t j = P; j < blocks + P + 1; ++j) {
            store(runs + 16 * (j - P), enter(load(line + 16 * j)));
            if (j > P && 16 * (j - P) <= w) {
                const size_t x = 16 * (j - P - 1);
                store(d + x, f(load(runs + x), load(runs + x + span)));
            }
        }
        if (w % 16) store(d + w - 16, f(load(runs + w - 16), load(runs + w - 16 + span)));
    }

    template <class Op>
    static bool windowNxN(const uint8_t* src, size_t w, size_t h, size_t ss, size_t k, uint8_t* dst, size_t ds,
                          nrkStatus& result)
    {
        if (k < 2 || k > 15 || w < 16) return false;
        const uint8_t* srcEnd = src + (h - 1) * ss + w;
        const uint8_t* dstEnd = dst + (h - 1) * ds + w;
        if (src < dstEnd && dst < srcEnd) return false;
        const size_t window = 2 * k + 1, P = window >= 16 ? 4 : window >= 8 ? 3 : 2;
        // The line: k neutral columns, the w columns, then neutral columns
        // for the blocks the doubling reads past the end; the runs; a
        // neutral row.
        const size_t blocks = (w + 15) / 16, lineBytes = 16 * (blocks + P + 2);
        const uint64_t bytes = 2 * uint64_t{lineBytes} + w;
        auto* buf = static_cast<uint8_t*>(nrk::obtainScratchAligned(bytes, 16));
        if (!buf) {
            result = NORLAK_ENORES;
            return true;
        }
        uint8_t* line = buf;
        uint8_t* runs = buf + lineBytes;
        uint8_t* neutral = runs + lineBytes;
        std::memset(line, Op::neutral, lineBytes);
        std::memset(neutral, Op::neutral, w);
        using Columns = void (*)(const uint8_t* const*, size_t, uint8_t*);
        static constexpr auto columns = []<size_t... I>(std::index_sequence<I...>) {
            return std::array<Columns, sizeof...(I)>{&columnsOfRows<Op, 2 * I + 1>...};
        }(std::make_index_sequence<16>{});
        using Along = void (*)(const uint8_t*, size_t, size_t, uint8_t*, uint8_t*);
        const Along along = P == 4 ? &alongLine<Op, 4> : P == 3 ? &alongLine<Op, 3> : &alongLine<Op, 2>;
        const size_t span = window - (size_t{1} << P);
        const uint8_t* rows[31];
        for (size_t y = 0; y < h; ++y) {
            for (size_t r = 0; r < window; ++r) {
                const size_t v = y + r;
                rows[r] = v >= k && v - k < h ? src + (v - k) * ss : neutral;
            }
            columns[k](rows, w, line + k);
            along(line, w, span, runs, dst + y * ds);
        }
        nrk::releaseScratch(buf);
        result = NORLAK_SUCCESS;
        return true;
    }
};

} // namespace

NRK_MORPH_MEMBERS(_v2V, V, NeonLanes)
