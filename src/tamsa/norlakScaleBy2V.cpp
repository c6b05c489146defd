// NEON Gaussian scaling by two. The vector kernels cover the destination
// columns whose window lies inside the row; the walks, border columns and
// tails are the scalar bodies of cpu/norlakScaleBy2.h, so both members give
// the same results.
//
// 8-bit down-scalers: 16 destination pixels a step in unsigned 16-bit
// lanes. A two-way load splits 32 source columns into even and odd lanes;
// the column sums of the window's rows (at most 16 * 255) are formed once per
// column, and the horizontal taps of 16 outputs come from this block and the
// next one by lane extraction: the full 5x5 sum is at most 65280 and the 3x3
// sum at most 4080, so (S + 128) >> 8 and (S + 8) >> 4 are rounding
// narrowing shifts. The running block reads ahead of its outputs; the last
// steps load the three column phases of exactly their windows instead (the
// final step may overlap the one before, rewriting the same bytes).
// Renormalised rows (the first and last) store the sums and finish them one
// by one through the scalar rule.
//
// Float down-scalers: 4 pixels a step, summed in the scalar order.
//
// Up-scaler: 16 source columns (32 destination pixels in each of the two
// destination rows) a step.
#include "cpu/norlakScaleBy2.h"
#include "tamsa/norlakV.h"

using namespace nrk::by2;

namespace {

// ---- 8-bit down-scaling ------------------------------------------------------------

// Column sums of 32 columns from c: lanes k of e (low, high) are column
// c + 2k, of o column c + 2k + 1.
struct Phases {
    uint16x8_t e0, e1, o0, o1;
};

template <int N>
class Columns {
  public:
    explicit Columns(const RowSet<uint8_t>& r) : bias_(vdupq_n_u16(static_cast<uint16_t>(r.bias)))
    {
        for (int i = 0; i < N; ++i) {
            row_[i] = r.row[i];
            weight_[i] = vdup_n_u8(static_cast<uint8_t>(r.weight[i]));
        }
    }
    Phases at(size_t c) const
    {
        Phases s{bias_, bias_, bias_, bias_};
        for (int i = 0; i < N; ++i) {
            const uint8x16x2_t v = vld2q_u8(row_[i] + c);
            s.e0 = vmlal_u8(s.e0, vget_low_u8(v.val[0]), weight_[i]);
            s.e1 = vmlal_u8(s.e1, vget_high_u8(v.val[0]), weight_[i]);
            s.o0 = vmlal_u8(s.o0, vget_low_u8(v.val[1]), weight_[i]);
            s.o1 = vmlal_u8(s.o1, vget_high_u8(v.val[1]), weight_[i]);
        }
        return s;
    }

  private:
    const uint8_t* row_[N];
    uint8x8_t weight_[N];
    uint16x8_t bias_;
};

template <class T>
inline void emit(uint16x8_t lo, uint16x8_t hi, const Finish<T>& f, uint8_t* out)
{
    if (f.round) {
        vst1q_u8(out, vcombine_u8(vrshrn_n_u16(lo, T::shift), vrshrn_n_u16(hi, T::shift)));
        return;
    }
    uint16_t s[16];
    vst1q_u16(s, lo);
    vst1q_u16(s + 8, hi);
    for (int i = 0; i < 16; ++i) out[i] = f(s[i]);
}

inline uint16x8_t taps5(uint16x8_t m2, uint16x8_t m1, uint16x8_t c0, uint16x8_t p1, uint16x8_t p2)
{
    return vmlaq_n_u16(vmlaq_n_u16(vaddq_u16(m2, p2), vaddq_u16(m1, p1), 4), c0, 6);
}
inline uint16x8_t taps3(uint16x8_t m1, uint16x8_t c0, uint16x8_t p1)
{
    return vaddq_u16(vaddq_u16(m1, p1), vshlq_n_u16(c0, 1));
}

// Outputs x0 .. x1-1; the columns read stay within 2 x0 - R .. 2 (x1 - 1) + R.
template <class T, int N>
void spanRows(const RowSet<uint8_t>& r, size_t x0, size_t x1, const Finish<T>& f, uint8_t* out)
{
    size_t x = x0;
    if (x1 >= x0 + 16) {
        const Columns<N> cols(r);
        const size_t last = 2 * (x1 - 1) + T::R;
        if constexpr (T::R == 2) {
            // Block at 2x - 2: e holds tap -2 of outputs x + k, o tap -1.
            Phases cur = cols.at(2 * x - 2);
            while (2 * x + 30 + 31 <= last) {
                const Phases next = cols.at(2 * x + 30);
                emit<T>(taps5(cur.e0, cur.o0, vextq_u16(cur.e0, cur.e1, 1), vextq_u16(cur.o0, cur.o1, 1),
                              vextq_u16(cur.e0, cur.e1, 2)),
                        taps5(cur.e1, cur.o1, vextq_u16(cur.e1, next.e0, 1), vextq_u16(cur.o1, next.o0, 1),
                              vextq_u16(cur.e1, next.e0, 2)),
                        f, out + x);
                cur = next;
                x += 16;
            }
            // Columns 2at - 2 .. 2at + 32: taps -2, -1 from the first load,
            // 0 and +1 from the second, +2 as the odd phase of the third.
            const auto exact = [&](size_t at) {
                const Phases a = cols.at(2 * at - 2), c = cols.at(2 * at), b = cols.at(2 * at + 1);
                emit<T>(taps5(a.e0, a.o0, c.e0, c.o0, b.o0), taps5(a.e1, a.o1, c.e1, c.o1, b.o1), f, out + at);
            };
            for (; x + 16 <= x1; x += 16) exact(x);
            if (x < x1) {
                exact(x1 - 16);
                x = x1;
            }
        } else {
            // Block at 2x - 1: e holds tap -1 of outputs x + k, o the centre.
            Phases cur = cols.at(2 * x - 1);
            while (2 * x + 31 + 31 <= last) {
                const Phases next = cols.at(2 * x + 31);
                emit<T>(taps3(cur.e0, cur.o0, vextq_u16(cur.e0, cur.e1, 1)),
                        taps3(cur.e1, cur.o1, vextq_u16(cur.e1, next.e0, 1)), f, out + x);
                cur = next;
                x += 16;
            }
            // Columns 2at - 1 .. 2at + 31: tap +1 is the odd phase of the second load.
            const auto exact = [&](size_t at) {
                const Phases a = cols.at(2 * at - 1), b = cols.at(2 * at);
                emit<T>(taps3(a.e0, a.o0, b.o0), taps3(a.e1, a.o1, b.o1), f, out + at);
            };
            for (; x + 16 <= x1; x += 16) exact(x);
            if (x < x1) {
                exact(x1 - 16);
                x = x1;
            }
        }
    }
    spanFrom<T>(r, x, x1, f, out);
}

// ---- Float down-scaling -----------------------------------------------------------

struct FloatPhases {
    float32x4_t e, o;
};

// Column sums of 8 columns from c (lanes k: columns c + 2k and c + 2k + 1),
// rows top to bottom as the scalar body adds them.
template <int N>
class FloatColumns {
  public:
    explicit FloatColumns(const RowSet<float>& r)
    {
        for (int i = 0; i < N; ++i) {
            row_[i] = r.row[i];
            weight_[i] = static_cast<float>(r.weight[i]);
        }
    }
    FloatPhases at(size_t c) const
    {
        float32x4x2_t v = vld2q_f32(row_[0] + c);
        FloatPhases s{vmulq_n_f32(v.val[0], weight_[0]), vmulq_n_f32(v.val[1], weight_[0])};
        for (int i = 1; i < N; ++i) {
            v = vld2q_f32(row_[i] + c);
            s.e = vaddq_f32(s.e, vmulq_n_f32(v.val[0], weight_[i]));
            s.o = vaddq_f32(s.o, vmulq_n_f32(v.val[1], weight_[i]));
        }
        return s;
    }

  private:
    const float* row_[N];
    float weight_[N];
};

template <int N>
void floatSpanRows(const RowSet<float>& r, size_t x0, size_t x1, uint32_t w, float* out)
{
    size_t x = x0;
    if (x1 >= x0 + 4) {
        const FloatColumns<N> cols(r);
        const uint32_t weight = Gauss5::part * r.part;
        // Columns 2at - 2 .. 2at + 8, taps left to right.
        const auto step = [&](size_t at) {
            const FloatPhases a = cols.at(2 * at - 2), c = cols.at(2 * at), b = cols.at(2 * at + 1);
            float32x4_t s = vmulq_n_f32(a.e, 1.0f);
            s = vaddq_f32(s, vmulq_n_f32(a.o, 4.0f));
            s = vaddq_f32(s, vmulq_n_f32(c.e, 6.0f));
            s = vaddq_f32(s, vmulq_n_f32(c.o, 4.0f));
            s = vaddq_f32(s, vmulq_n_f32(b.o, 1.0f));
            if (weight == 256) {
                vst1q_f32(out + at, vmulq_n_f32(s, 0.00390625f));
            } else {
                float v[4];
                vst1q_f32(v, s);
                for (int i = 0; i < 4; ++i) out[at + i] = finishFloat(v[i], weight);
            }
        };
        for (; x + 4 <= x1; x += 4) step(x);
        if (x < x1) {
            step(x1 - 4);
            x = x1;
        }
    }
    floatSpanFrom(r, x, x1, w, out);
}

// ---- Up-scaling --------------------------------------------------------------------

// Source columns at .. at+15 from 16-column windows at at-1 (a) and at+1
// (b) of the column sums: even columns L + 6C + R, odd ones 4 (C + R).
inline void upColumns(uint16x8_t aLo, uint16x8_t aHi, uint16x8_t bLo, uint16x8_t bHi, uint8_t* out)
{
    const uint16x8_t cLo = vextq_u16(aLo, aHi, 1), cHi = vextq_u16(bLo, bHi, 7);
    const uint16x8_t evenLo = vmlaq_n_u16(vaddq_u16(aLo, bLo), cLo, 6);
    const uint16x8_t evenHi = vmlaq_n_u16(vaddq_u16(aHi, bHi), cHi, 6);
    const uint16x8_t oddLo = vshlq_n_u16(vaddq_u16(cLo, bLo), 2), oddHi = vshlq_n_u16(vaddq_u16(cHi, bHi), 2);
    uint8x16x2_t o;
    o.val[0] = vcombine_u8(vrshrn_n_u16(evenLo, 6), vrshrn_n_u16(evenHi, 6));
    o.val[1] = vcombine_u8(vrshrn_n_u16(oddLo, 6), vrshrn_n_u16(oddHi, 6));
    vst2q_u8(out, o);
}

struct LanesV {
    template <class T>
    static void span(const RowSet<uint8_t>& r, size_t x0, size_t x1, const Finish<T>& f, uint8_t* out)
    {
        // A window of 2R + 1 taps gathers at most that many rows: no span
        // over more (they would read rows the set does not have).
        constexpr int kRows = 2 * T::R + 1;
        switch (r.n) {
        case 1: return spanRows<T, 1>(r, x0, x1, f, out);
        case 2: return spanRows<T, 2>(r, x0, x1, f, out);
        case 3: return spanRows<T, 3>(r, x0, x1, f, out);
        case 4: return spanRows<T, std::min(4, kRows)>(r, x0, x1, f, out);
        default: return spanRows<T, kRows>(r, x0, x1, f, out);
        }
    }

    static void floatSpan(const RowSet<float>& r, size_t x0, size_t x1, uint32_t w, float* out)
    {
        switch (r.n) {
        case 1: return floatSpanRows<1>(r, x0, x1, w, out);
        case 2: return floatSpanRows<2>(r, x0, x1, w, out);
        case 3: return floatSpanRows<3>(r, x0, x1, w, out);
        case 4: return floatSpanRows<4>(r, x0, x1, w, out);
        default: return floatSpanRows<5>(r, x0, x1, w, out);
        }
    }

    // Columns 1 .. n-2 have both neighbours inside; a step reads columns
    // j-1 .. j+16.
    static void upRow(const uint8_t* r0, const uint8_t* r1, const uint8_t* r2, size_t n, uint8_t* even, uint8_t* odd)
    {
        size_t j = 1;
        if (n >= 18) {
            const uint8x8_t six = vdup_n_u8(6);
            const auto step = [&](size_t at) {
                const uint8x16_t a0 = vld1q_u8(r0 + at - 1), a1 = vld1q_u8(r1 + at - 1), a2 = vld1q_u8(r2 + at - 1);
                const uint8x16_t b0 = vld1q_u8(r0 + at + 1), b1 = vld1q_u8(r1 + at + 1), b2 = vld1q_u8(r2 + at + 1);
                const auto ve = [&](uint8x8_t x0, uint8x8_t x1, uint8x8_t x2) {
                    return vmlal_u8(vaddl_u8(x0, x2), x1, six);
                };
                const auto vo = [](uint8x8_t x1, uint8x8_t x2) { return vshlq_n_u16(vaddl_u8(x1, x2), 2); };
                upColumns(ve(vget_low_u8(a0), vget_low_u8(a1), vget_low_u8(a2)),
                          ve(vget_high_u8(a0), vget_high_u8(a1), vget_high_u8(a2)),
                          ve(vget_low_u8(b0), vget_low_u8(b1), vget_low_u8(b2)),
                          ve(vget_high_u8(b0), vget_high_u8(b1), vget_high_u8(b2)), even + 2 * at);
                upColumns(vo(vget_low_u8(a1), vget_low_u8(a2)), vo(vget_high_u8(a1), vget_high_u8(a2)),
                          vo(vget_low_u8(b1), vget_low_u8(b2)), vo(vget_high_u8(b1), vget_high_u8(b2)), odd + 2 * at);
            };
            for (; j + 16 <= n - 1; j += 16) step(j);
            if (j < n - 1) {
                step(n - 17);
                j = n - 1;
            }
        }
        upFrom(r0, r1, r2, n, even, odd, 0, 1);
        upFrom(r0, r1, r2, n, even, odd, j, n);
    }
};

} // namespace

NRK_SCALE_BY2_MEMBERS(LanesV, nrkScaleDownBy2Gaussian5x5u8V, nrkScaleDownBy2Gaussian5x5u8_v2_helperV,
                      nrkScaleDownBy2Gaussian5x5u8_v2V, nrkScaleDownBy2Gaussian5x5u8_v3V,
                      nrkScaleDownBy2Gaussian5x5f32V, nrkScaleDownBy2Gaussian5x5f32_v2V,
                      nrkScaleDownBy2Gaussian3x3u8V, nrkScaleUpBy2Gaussian5x5u8_v2V)
