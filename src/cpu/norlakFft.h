// Fixed-point two-dimensional FFT of real images: the complex core, the
// real-signal split steps and the row/column drivers, written once over a
// set of operations on "parts".
//
// ScalarOps (here) works on one transform at a time: a part is one Word32
// and the portable kernels are its instantiation. The NEON module supplies
// operations whose part is a vector of four Word32, one per lane, so that
// one run of the same code computes four independent transforms (four rows
// or four columns) with the same rounding in every lane. The drivers take
// lines in groups of the operations' lane count and finish the rest one at
// a time with ScalarOps.
//
// Arithmetic (all exact functions of the input):
// - sums and differences of parts wrap modulo 2^32; L_negate saturates
//   (-2^31 gives 2^31 - 1), conjugation wraps;
// - P(a, b), the Q15 product: floor((a b + 2^14) / 2^15) of the exact
//   product, 2^31 stored as 2^31 - 1;
// - h(v), halving with rounding to even, on the exact 33-bit sum; halved
//   values that become factors of a product are clamped at 2^31 - 1.
// The NEON operations saturate where ScalarOps wraps, and WideOps computes
// the same functions on 64-bit parts with no edge at all. The three agree
// wherever no value reaches -2^31 or 2^31 - 1, which the forward transform
// of 8- and 16-bit samples never does (its input scaling). An inverse's
// input can take any size, so the inverse computes in 64 bits, or on
// saturating lanes that it checks afterwards (see inverseFft).
#pragma once

#include "common/norlakArith.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"
#include "cpu/norlakFftTables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace nrk::fft {

// ---- Helpers and scalar operations -----------------------------------------

inline uint32_t bitrev(uint32_t x, uint32_t bits)
{
    uint32_t r = 0;
    for (uint32_t i = 0; i < bits; ++i, x >>= 1) r = (r << 1) | (x & 1);
    return r;
}

// log2 of a power of two: its count of trailing zero bits.
inline int ct0(uint32_t v) { return v ? __builtin_ctz(v) : 0; }

inline Word32 satu8(Word32 var) { return std::clamp<Word32>(var, 0, 255); }
inline Word32 sats16(Word32 var) { return std::clamp<Word32>(var, -32768, 32767); }
inline float fix2float(int var, int precision) { return static_cast<float>(var) * std::ldexp(1.0f, -precision); }

inline Word32 wrap32(int64_t v) { return static_cast<Word32>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// h(v): (v + bit 1 of v) >> 1, the halving with rounding to even.
inline int64_t halveExact(int64_t v) { return (v + ((v >> 1) & 1)) >> 1; }
inline Word32 halve(int64_t v) { return wrap32(halveExact(v)); }
inline Word32 halveClamped(int64_t v) { return static_cast<Word32>(std::min<int64_t>(halveExact(v), INT32_MAX)); }

struct ScalarOps {
    static constexpr size_t kLanes = 1;
    using Part = Word32;
    using Complex = CWord2x32;

    static Part zero() { return 0; }
    static Part add(Part a, Part b) { return wrap32(int64_t{a} + b); }
    static Part sub(Part a, Part b) { return wrap32(int64_t{a} - b); }
    static Part L_negate(Part a) { return basicop::L_negate(a); }
    static Part conjugated(Part a) { return wrap32(-int64_t{a}); }
    static Part P(Part a, Word16 b)
    {
        return static_cast<Part>(std::min<int64_t>((int64_t{a} * b + (1 << 14)) >> 15, INT32_MAX));
    }
    static Part halfSum(Part a, Part b) { return halve(int64_t{a} + b); }
    static Part halfDiff(Part a, Part b) { return halve(int64_t{a} - b); }
    static Part halfDiffClamped(Part a, Part b) { return halveClamped(int64_t{a} - b); }
    static float toFloat(Part v) { return static_cast<float>(v); }
    static float times(float f, float scale) { return f * scale; }
    static Part toInt(float f) { return cvtF32ToS32(f); }
    static Part shiftLeft(Part v, uint32_t n) { return shl32(v, n); }
    template <class Out>
    static Part saturate(Part v)
    {
        return std::is_same_v<Out, uint8_t> ? satu8(v) : sats16(v);
    }
    // (v + 2^(n-1)) >> n of the exact value (n = 0: v).
    static Part roundShift(Part v, uint32_t n) { return n ? wrap32((int64_t{v} + (int64_t{1} << (n - 1))) >> n) : v; }

    // ---- Data movement of one line (see the drivers for the layouts).
    template <class T>
    static T at(const uint8_t* p, size_t i)
    {
        T v;
        std::memcpy(&v, p + i * sizeof(T), sizeof v);
        return v;
    }
    template <class In>
    static void packPairs(const uint8_t* const* rows, size_t pairs, uint32_t shift, Complex* out)
    {
        for (size_t k = 0; k < pairs; ++k)
            out[k] = {shl32(at<In>(rows[0], 2 * k), shift), shl32(at<In>(rows[0], 2 * k + 1), shift)};
    }
    template <class In>
    static void packFirst(const uint8_t* const* rows, uint32_t shift, Complex* out)
    {
        out[0] = {shl32(at<In>(rows[0], 0), shift), 0};
    }
    static void storeInts(const Complex* v, size_t n, uint8_t* const* rows) { std::memcpy(rows[0], v, 8 * n); }
    static void loadColumn(const uint8_t* base, size_t pitch, size_t count, size_t col, Complex* out)
    {
        for (size_t y = 0; y < count; ++y) std::memcpy(&out[y], base + y * pitch + 8 * col, 8);
    }
    template <class Conv>
    static void storeFloats(uint8_t* at, Complex v, const Conv& conv)
    {
        const float f[2] = {conv(v.re), conv(v.im)};
        std::memcpy(at, f, sizeof f);
    }
    // Columns W - c (c = col) of a forward spectrum from column c:
    // X[(H - m) mod H][W - c] = conj(X[m][c]), for 0 < c < W/2.
    static void mirrorColumns(uint8_t* base, size_t pitch, uint32_t H, uint32_t W, size_t col)
    {
        if (col == 0 || col >= W / 2) return;
        for (size_t m = 0; m < H; ++m) {
            float f[2];
            std::memcpy(f, base + m * pitch + 8 * col, sizeof f);
            f[1] = -f[1];
            std::memcpy(base + ((H - m) % H) * pitch + 8 * (W - col), f, sizeof f);
        }
    }
    template <class Conv>
    static void loadSpectrum(const uint8_t* const* rows, size_t n, const Conv& conv, Complex* out)
    {
        for (size_t k = 0; k < n; ++k) out[k] = {conv(at<float>(rows[0], 2 * k + 1)), conv(at<float>(rows[0], 2 * k))};
    }
    template <class Out, class Sat>
    static void storeSamples(uint8_t* row, size_t col, Part v, const Sat& sat)
    {
        const Out s = static_cast<Out>(sat(v));
        std::memcpy(row + col * sizeof(Out), &s, sizeof s);
    }
};

// The functions of ScalarOps on 64-bit parts, without wrap or clamp: the
// inverse's arithmetic. WideOps forms the Q15 product in 64 bits, which
// holds while values stay below 2^48: transforms of 32-bit values (at most
// 4096 x 2^31.5 after any stage, 2^44 after the split step and a 2048-point
// transform). WideInputOps forms it in 128 bits, for values up to the
// largest of an inverse, below 2^57: inputs below 2^31 scaled by
// 2^(NBITS - log2 W - log2 H) (or first divided, when that is negative),
// summed over fewer than 2 W H values with factors of modulus at most 1.
// ones(v): |v| in ones' complement (v or -v - 1); an OR of them stays below
// 2^31 exactly when every v fits 32 bits.
inline uint64_t onesMagnitude(int64_t v) { return static_cast<uint64_t>(v ^ (v >> 63)); }

struct WideOps {
    static constexpr size_t kLanes = 1;
    using Part = int64_t;
    struct Complex {
        int64_t re, im;
    };

    static Part zero() { return 0; }
    static Part add(Part a, Part b) { return a + b; }
    static Part sub(Part a, Part b) { return a - b; }
    static Part L_negate(Part a) { return -a; }
    static Part conjugated(Part a) { return -a; }
    static Part P(Part a, Word16 b) { return (a * b + (1 << 14)) >> 15; }
    static Part halfSum(Part a, Part b) { return halveExact(a + b); }
    static Part halfDiff(Part a, Part b) { return halveExact(a - b); }
    static Part halfDiffClamped(Part a, Part b) { return halveExact(a - b); }
    static float times(float f, float scale) { return f * scale; }
    static Part toInt(float f) { return cvtF32ToS32(f); }
    static Part shiftLeft(Part v, uint32_t n) { return v * (int64_t{1} << n); }
    template <class Out>
    static Part saturate(Part v)
    {
        return std::is_same_v<Out, uint8_t> ? std::clamp<Part>(v, 0, 255) : std::clamp<Part>(v, -32768, 32767);
    }
    static Part roundShift(Part v, uint32_t n) { return n ? (v + (int64_t{1} << (n - 1))) >> n : v; }

    // Converted, parts swapped; the result is the OR of the values' ones().
    template <class Conv>
    static uint64_t loadSpectrum(const uint8_t* const* rows, size_t n, const Conv& conv, Complex* out)
    {
        uint64_t ones = 0;
        for (size_t k = 0; k < n; ++k) {
            out[k] = {conv(ScalarOps::at<float>(rows[0], 2 * k + 1)), conv(ScalarOps::at<float>(rows[0], 2 * k))};
            ones |= onesMagnitude(out[k].re) | onesMagnitude(out[k].im);
        }
        return ones;
    }
    // v[0 .. n-1] as CWord2x32 (the low 32 bits of each part); the result is
    // the largest ones(), below 2^31 when they were stored whole.
    static uint64_t storeNarrow(const Complex* v, size_t n, uint8_t* to)
    {
        uint64_t ones = 0;
        for (size_t k = 0; k < n; ++k) {
            ones = std::max({ones, onesMagnitude(v[k].re), onesMagnitude(v[k].im)});
            const CWord2x32 c{static_cast<Word32>(v[k].re), static_cast<Word32>(v[k].im)};
            std::memcpy(to + 8 * k, &c, sizeof c);
        }
        return ones;
    }
    static void loadNarrowColumn(const uint8_t* base, size_t pitch, size_t count, size_t col, Complex* out)
    {
        for (size_t y = 0; y < count; ++y) {
            CWord2x32 c;
            std::memcpy(&c, base + y * pitch + 8 * col, sizeof c);
            out[y] = {c.re, c.im};
        }
    }
    template <class Out, class Sat>
    static void storeSamples(uint8_t* row, size_t col, Part v, const Sat& sat)
    {
        const Out s = static_cast<Out>(sat(v));
        std::memcpy(row + col * sizeof(Out), &s, sizeof s);
    }
};

struct WideInputOps : WideOps {
    static Part P(Part a, Word16 b) { return static_cast<Part>((static_cast<__int128>(a) * b + (1 << 14)) >> 15); }
};

// ---- Core -------------------------------------------------------------------

template <class Ops>
struct Core {
    using C = typename Ops::Complex;

    static C add(C a, C b) { return {Ops::add(a.re, b.re), Ops::add(a.im, b.im)}; }
    static C sub(C a, C b) { return {Ops::sub(a.re, b.re), Ops::sub(a.im, b.im)}; }
    // i times s, the real part through L_negate.
    static C timesI(C s) { return {Ops::L_negate(s.im), s.re}; }

    static C L_cmult32x16(C x, CWord2x16 w)
    {
        const Word16 wr = twiddleRe(w), wi = twiddleIm(w);
        return {Ops::add(Ops::P(x.re, wr), Ops::P(Ops::L_negate(x.im), wi)),
                Ops::add(Ops::P(x.im, wr), Ops::P(x.re, wi))};
    }
    static C L_cavg(C a, C b) { return {Ops::halfSum(a.re, b.re), Ops::halfSum(a.im, b.im)}; }
    // Clamped: its result is a factor of the twiddle product.
    static C L_cnavg(C a, C b) { return {Ops::halfDiffClamped(a.re, b.re), Ops::halfDiffClamped(a.im, b.im)}; }
    static C conj(C a) { return {a.re, Ops::conjugated(a.im)}; }

    static void Radix2BTFLYsc32(C& a, C& b)
    {
        const C s = add(a, b), d = sub(a, b);
        a = s;
        b = d;
    }
    // y0 = a+b+c+d, y1 = (a-b) - i(c-d), y2 = (a+b) - (c+d), y3 = (a-b) + i(c-d).
    static void Radix4BTFLYsc32(C& a, C& b, C& c, C& d)
    {
        const C sab = add(a, b), scd = add(c, d), dab = sub(a, b), u = timesI(sub(c, d));
        a = add(sab, scd);
        b = sub(dab, u);
        c = sub(sab, scd);
        d = add(dab, u);
    }
    // The twiddled form: y1 = (c-d) + i(a-b), y3 = (d-c) + i(a-b), written
    // back as y0, y1 Wb, y2 Wa, y3 Wc for the group (Wa, Wb, Wc).
    static void Radix4BTFLYqv3sc32(C a, C b, C c, C d, const CWord2x16* w, C& o0, C& o1, C& o2, C& o3)
    {
        const C sab = add(a, b), scd = add(c, d), v = timesI(sub(a, b)), t = sub(c, d);
        o0 = add(sab, scd);
        o1 = L_cmult32x16(add(t, v), w[1]);
        o2 = L_cmult32x16(sub(sab, scd), w[0]);
        o3 = L_cmult32x16(sub(v, t), w[2]);
    }

    // output = DFT of input (N = 2^k <= 4096), natural order, unscaled.
    static void fft32x16(const C* input, int N, C* output)
    {
        if (N == 1) {
            output[0] = input[0];
            return;
        }
        if (N == 2) {
            output[0] = input[0];
            output[1] = input[1];
            Radix2BTFLYsc32(output[0], output[1]);
            return;
        }
        const uint32_t k = static_cast<uint32_t>(ct0(static_cast<uint32_t>(N))), n = static_cast<uint32_t>(N);
        for (uint32_t g = 0; g < n / 4; ++g)
            Radix4BTFLYqv3sc32(input[bitrev(4 * g, k)], input[bitrev(4 * g + 1, k)], input[bitrev(4 * g + 2, k)],
                               input[bitrev(4 * g + 3, k)], Wtwiddles + 3 * g, output[4 * g], output[4 * g + 1],
                               output[4 * g + 2], output[4 * g + 3]);
        const uint32_t middle = k >= 5 ? (k - 3) / 2 : 0;
        uint32_t l = 4;
        for (uint32_t s = 0; s < middle; ++s, l *= 4)
            for (uint32_t b = 0; b < n / (4 * l); ++b)
                for (uint32_t i = 0; i < l; ++i) {
                    C* x = output + b * 4 * l + i;
                    Radix4BTFLYqv3sc32(x[0], x[l], x[2 * l], x[3 * l], Wtwiddles + 3 * b, x[0], x[l], x[2 * l],
                                       x[3 * l]);
                }
        const uint32_t left = k - 2 - 2 * middle;
        if (left == 2)
            for (uint32_t j = 0; j < n / 4; ++j)
                Radix4BTFLYsc32(output[j], output[j + n / 4], output[j + n / 2], output[j + 3 * n / 4]);
        else if (left == 1)
            for (uint32_t j = 0; j < n / 2; ++j) Radix2BTFLYsc32(output[j], output[j + n / 2]);
    }

    // tempBuf[0 .. N/2-1]: the N/2-point FFT of the pairs (x[2n], x[2n+1])
    // of N real samples; afterwards tempBuf[0 .. N-1] is their spectrum.
    static void lastButterfly(C* tempBuf, Word32 N)
    {
        const C z0 = tempBuf[0];
        tempBuf[N / 2] = {Ops::sub(z0.re, z0.im), Ops::zero()};
        tempBuf[0] = {Ops::add(z0.re, z0.im), Ops::zero()};
        if (N <= 3) return;
        for (Word32 j = 1; j <= N / 4; ++j) {
            const C e = conj(tempBuf[N / 2 - j]), f = tempBuf[j];
            const C B = L_cnavg(f, e), A = L_cavg(f, e), Y = L_cmult32x16(B, Wtwiddles2[j * 4096 / N]);
            tempBuf[j] = sub(A, Y);
            if (j != N / 4) tempBuf[N / 2 - j] = conj(add(A, Y));
        }
        for (Word32 k = 1; k < N / 2; ++k) tempBuf[N - k] = conj(tempBuf[k]);
    }

    // tempBuf[0 .. N/2]: half a spectrum with its parts swapped; afterwards
    // tempBuf[0 .. N/2-1] holds the pairs whose N/2-point FFT (parts swapped
    // back) gives the N real samples, times N/2.
    static void ifftFirstButterfly(C* tempBuf, Word32 N)
    {
        const auto a = tempBuf[0].im, b = tempBuf[N / 2].im;
        tempBuf[0] = {Ops::halfDiffClamped(a, b), Ops::halfSum(a, b)};
        if (N <= 3) return;
        for (Word32 j = 1; j <= N / 4; ++j) {
            const C e = tempBuf[N / 2 - j], f = tempBuf[j];
            const C o = {Ops::halfSum(f.re, e.re), Ops::halfDiffClamped(f.im, e.im)};
            const C Y = L_cmult32x16(o, Wtwiddles2[j * 4096 / N]);
            const auto F = Ops::halfSum(e.im, f.im), G = Ops::halfDiff(f.re, e.re);
            tempBuf[j] = {Ops::sub(G, Y.re), Ops::sub(F, Y.im)};
            if (j != N / 4) tempBuf[N / 2 - j] = {Ops::sub(Ops::conjugated(G), Y.re), Ops::add(F, Y.im)};
        }
    }
};

// ---- Drivers ------------------------------------------------------------------
// Forward: srcHeight rows of srcWidth real samples to srcHeight rows of
// srcWidth complex values (two floats), the full unnormalised spectrum.
// Inverse: rows 0 .. H/2 of such a spectrum (srcWidth floats per row) to H
// rows of W = srcWidth / 2 samples. Float rows are a whole number of floats
// apart (the byte stride rounded down); sample rows are the byte stride
// apart. NBITS (23 for 8-bit images, 15 for 16-bit ones) sets the input
// scaling: 2^(NBITS - log2 W - log2 H) keeps every value inside 32 bits.
//
// Sizes must be powers of two up to 4096 (the twiddle tables' reach) and
// the inverse needs at least one complex value per row; the members check
// it again because the helper-pointer kernels have no entry of their own.
// A one-point axis is the identity, as for the DFT.

inline bool fftSize(uint64_t n) { return n != 0 && (n & (n - 1)) == 0 && n <= 4096; }


// Float output of a forward transform: rounded shift, or (for images whose
// columns were divided by H first) a power-of-two scale.
struct ToFloat {
    bool scaled;
    uint32_t shift;
    float scale;
    template <class Ops>
    auto apply(typename Ops::Part v) const
    {
        return scaled ? Ops::times(Ops::toFloat(v), scale) : Ops::toFloat(Ops::roundShift(v, shift));
    }
};

// Input of an inverse transform: truncated (saturating, NaN to 0), then
// shifted left, or first divided by 2^-shift.
struct FromFloat {
    int shift;
    template <class Ops, class F>
    auto apply(F f) const
    {
        return shift >= 0 ? Ops::shiftLeft(Ops::toInt(f), static_cast<uint32_t>(shift))
                          : Ops::toInt(Ops::times(f, std::ldexp(1.0f, shift)));
    }
};

// The forward error, for nonnegative samples summing to S (scaled units;
// A_y the sum of row y). A node of the complex core after its t-th twiddled
// stage is a DFT coefficient of its sub-sequence, of modulus at most that
// sub-sequence's sum, and an output depends on one node of each of the
// n / 4^t sub-sequences: a stage adds at most |w_q - w| A_y (the truncated
// Q15 factors: below sqrt(2) 2^-15) and sqrt(2) n / 4^t (two products
// rounded a part). An n-point core has T(n) = 1 + floor((log2 n - 3) / 2)
// twiddled stages (none below 4 points): at most T 2^-15 sqrt(2) A_y +
// sqrt(2) n / 3. The split step of a W-sample row passes that on with gain
// sqrt(2) and adds 2^-15 1.71 A_y (Wtwiddles2 is scaled by 32767) and
// 2 sqrt(2) (two halvings and a product): a row value is off by at most
// (2 T(W/2) + 1.71) 2^-15 A_y + W / 3 + 2.83. The column core adds these
// over y, plus sqrt(2) T(H) 2^-15 S and sqrt(2) H / 3. In pixel levels,
// with T(W/2) <= log2(W) / 2 and T(H) <= (log2(H) + 1) / 2, and the
// products' factors at most 1 + 2^-14 in modulus: within 2^-15 (log2 W +
// log2 H + 3) S + (W / 3 + 4) H 2^-s + 1/2 of the exact spectrum, s the
// input scaling (the last half the output's rounding, the float conversion
// within the first term). At 4096 x 4096 the column inputs are rounded to
// units of 2 levels (1 level each) and the column core's roundings are worth
// 2 levels: (W / 3 + 4) H 2^-11 + 2 H in place of the rounding term. The
// nrkFFTu8 comment states the bound.
template <class In, int kBits, class Lanes>
nrkStatus forwardFft(const In* src, uint32_t W, uint32_t H, uint32_t srcStride, float* dst, uint32_t dstStride)
{
    if (!src || !dst || !fftSize(W) || !fftSize(H)) return NORLAK_EBADPARAM;
    const size_t ss = srcStride ? srcStride : W * sizeof(In), pitch = (dstStride ? dstStride : 8 * size_t{W}) / 4 * 4;
    const int lw = ct0(W), lh = ct0(H), prec = kBits - lw - lh;
    const uint32_t shift = prec >= 0 ? static_cast<uint32_t>(std::min(15, prec)) : 0;
    const uint32_t rowShift = prec >= 0 ? shift : static_cast<uint32_t>(kBits - lw);
    const ToFloat toFloat{prec < 0, shift, std::ldexp(1.0f, -prec)};
    const size_t M = std::max(W, H);
    ScratchBlock scratch(uint64_t{M} * 2 * sizeof(typename Lanes::Complex), 16);
    if (!scratch.get()) return NORLAK_ENORES;
    const auto* in8 = reinterpret_cast<const uint8_t*>(src);
    auto* out8 = reinterpret_cast<uint8_t*>(dst);

    // The spectra of rows y .. y + L - 1 (integers, in tempOut).
    const auto rowSpectra = [&]<class Ops>(Ops, size_t y) {
        using C = typename Ops::Complex;
        C* tempIn = reinterpret_cast<C*>(scratch.get());
        C* tempOut = tempIn + M;
        const uint8_t* from[Ops::kLanes];
        for (size_t r = 0; r < Ops::kLanes; ++r) from[r] = in8 + (y + r) * ss;
        if (W == 1) {
            Ops::template packFirst<In>(from, rowShift, tempOut);
        } else {
            Ops::template packPairs<In>(from, W / 2, rowShift, tempIn);
            Core<Ops>::fft32x16(tempIn, static_cast<int>(W / 2), tempOut);
            Core<Ops>::lastButterfly(tempOut, static_cast<Word32>(W));
        }
        return tempOut;
    };

    if (H == 1) {
        const CWord2x32* spectrum = rowSpectra(ScalarOps{}, 0);
        for (size_t k = 0; k < W; ++k)
            ScalarOps::storeFloats(out8 + 8 * k, spectrum[k], [&](Word32 v) { return toFloat.apply<ScalarOps>(v); });
        return NORLAK_SUCCESS;
    }
    // Row spectra are kept, as integers, in the destination rows.
    const auto rowPass = [&]<class Ops>(Ops ops, size_t y) {
        uint8_t* to[Ops::kLanes];
        for (size_t r = 0; r < Ops::kLanes; ++r) to[r] = out8 + (y + r) * pitch;
        Ops::storeInts(rowSpectra(ops, y), W, to);
    };
    // Columns c .. c + L - 1 (of 0 .. W/2), then their mirror images.
    const auto columnPass = [&]<class Ops>(Ops, size_t c) {
        using C = typename Ops::Complex;
        C* tempIn = reinterpret_cast<C*>(scratch.get());
        C* tempOut = tempIn + M;
        Ops::loadColumn(out8, pitch, H, c, tempIn);
        if (prec < 0)
            for (size_t y = 0; y < H; ++y)
                tempIn[y] = {Ops::roundShift(tempIn[y].re, lh), Ops::roundShift(tempIn[y].im, lh)};
        Core<Ops>::fft32x16(tempIn, static_cast<int>(H), tempOut);
        for (size_t y = 0; y < H; ++y)
            Ops::storeFloats(out8 + y * pitch + 8 * c, tempOut[y],
                             [&](typename Ops::Part v) { return toFloat.apply<Ops>(v); });
        Ops::mirrorColumns(out8, pitch, H, W, c);
    };
    size_t y = 0;
    for (; y + Lanes::kLanes <= H; y += Lanes::kLanes) rowPass(Lanes{}, y);
    for (; y < H; ++y) rowPass(ScalarOps{}, y);
    const size_t columns = W / 2 + 1;
    size_t c = 0;
    for (; c + Lanes::kLanes <= columns; c += Lanes::kLanes) columnPass(Lanes{}, c);
    for (; c < columns; ++c) columnPass(ScalarOps{}, c);
    return NORLAK_SUCCESS;
}

// Inverse output: (v + 2^(NBITS-2)) >> (NBITS - 1), saturated.
template <class Out, int kBits>
struct Saturate {
    template <class Ops>
    auto apply(typename Ops::Part v) const
    {
        return Ops::template saturate<Out>(Ops::roundShift(v, kBits - 1));
    }
};

// The inverse computes in 64 bits (WideOps), except where Lanes run several
// lines at once on 32-bit parts: those saturate, and a value that reached
// the edge cannot vanish. A butterfly keeps the largest modulus among its
// inputs (the 4-point DFT's outputs carry four times their energy), and
// where one of its sums saturates, one output keeps a part at the edge; a
// twiddle product loses at most 4.1e-5 of the modulus and 3 units. So an
// edge reached in a transform of at most 4096 points (five twiddled stages)
// leaves one of its results at a modulus above 2^31 - 2^19, and |re| + |im|
// is at least the modulus. Lanes whose results all stay below kEdge
// computed what WideOps computes; the others are computed again in 64 bits.
// The column lanes also need every row result strictly inside
// -(2^31 - 1) .. 2^31 - 1: then no halving in the split step reaches the
// edge, and an edge reached after them still shows in the column's results.
// Images within 0 .. 255 (8-bit form) keep |re| + |im| of every row result
// below 255 x 2^23 and of every pixel pair below 2 x 255 x 2^22, plus the
// twiddles' error, and never take a second run.
constexpr uint64_t kEdge = (uint64_t{1} << 31) - (uint64_t{1} << 20);

template <class Out, int kBits, class Lanes>
nrkStatus inverseFft(const float* src, uint32_t srcWidth, uint32_t H, uint32_t srcStride, Out* dst, uint32_t dstStride)
{
    const uint32_t W = srcWidth / 2;
    if (!src || !dst || srcWidth < 2 || !fftSize(W) || srcWidth != 2 * W || !fftSize(H)) return NORLAK_EBADPARAM;
    const size_t pitch = (srcStride ? srcStride : 4 * size_t{srcWidth}) / 4 * 4;
    const size_t dp = dstStride ? dstStride : W * sizeof(Out);
    const FromFloat fromFloat{kBits - ct0(W) - ct0(H)};
    const Saturate<Out, kBits> sat;
    const size_t M = std::max(W, H), R = H / 2 + 1;
    const auto* in8 = reinterpret_cast<const uint8_t*>(src);
    auto* out8 = reinterpret_cast<uint8_t*>(dst);
    const auto store = [&]<class Ops>(Ops, uint8_t* row, size_t col, typename Ops::Part v) {
        Ops::template storeSamples<Out>(row, col, v, [&](typename Ops::Part p) { return sat.template apply<Ops>(p); });
    };
    const auto load = [&]<class Ops>(Ops, const uint8_t* const* rows, size_t n, typename Ops::Complex* out) {
        return Ops::loadSpectrum(rows, n, [&](auto f) { return fromFloat.apply<Ops>(f); }, out);
    };

    // The intermediate: R rows of W CWord2x32, or (in the last resort) half
    // its columns, at least one, as WideOps values. Then tempIn and tempOut
    // at a 16-byte boundary.
    using WC = WideOps::Complex;
    const size_t interPitch = size_t{W} * 8;
    const uint64_t interBytes = H == 1 ? 0 : (uint64_t{std::max(W, 2u)} * R * 8 + 15) / 16 * 16;
    ScratchBlock scratch(interBytes + uint64_t{M} * 2 * std::max(sizeof(typename Lanes::Complex), sizeof(WC)), 16);
    if (!scratch.get()) return NORLAK_ENORES;
    uint8_t* inter = scratch.get();
    uint8_t* temp = inter + interBytes;
    WC* wideIn = reinterpret_cast<WC*>(temp);
    WC* wideOut = wideIn + M;

    constexpr uint64_t kWhole = uint64_t{1} << 31;
    if (H == 1) {
        const bool whole = load(WideOps{}, &in8, W, wideIn) < kWhole;
        if (W == 1) {
            // The one-point inverse is the identity: the value, halved as the
            // split step halves every other.
            store(WideOps{}, out8, 0, WideOps::halfSum(wideIn[0].im, 0));
            return NORLAK_SUCCESS;
        }
        const auto run = [&]<class Ops>(Ops) {
            Core<Ops>::ifftFirstButterfly(wideIn, static_cast<Word32>(W));
            Core<Ops>::fft32x16(wideIn, static_cast<int>(W / 2), wideOut);
        };
        whole ? run(WideOps{}) : run(WideInputOps{});
        for (size_t m = 0; m < W / 2; ++m) {
            store(WideOps{}, out8, 2 * m, wideOut[m].im);
            store(WideOps{}, out8, 2 * m + 1, wideOut[m].re);
        }
        return NORLAK_SUCCESS;
    }

    // Source row r: inverse along the row, into wideOut.
    const auto wideRow = [&](size_t r) {
        const uint8_t* from = in8 + r * pitch;
        if (load(WideOps{}, &from, W, wideIn) < kWhole)
            Core<WideOps>::fft32x16(wideIn, static_cast<int>(W), wideOut);
        else
            Core<WideInputOps>::fft32x16(wideIn, static_cast<int>(W), wideOut);
    };
    // Column k from the R values in wideIn: real inverse of H samples
    // through an H/2-point FFT.
    const auto wideColumn = [&]<class Ops>(Ops, size_t k) {
        Core<Ops>::ifftFirstButterfly(wideIn, static_cast<Word32>(H));
        Core<Ops>::fft32x16(wideIn, static_cast<int>(H / 2), wideOut);
        for (size_t p = 0; p < H / 2; ++p) {
            store(WideOps{}, out8 + 2 * p * dp, k, wideOut[p].im);
            store(WideOps{}, out8 + (2 * p + 1) * dp, k, wideOut[p].re);
        }
    };
    // Source rows r .. r + L - 1 on the lanes; the largest |re| + |im| of
    // their results.
    const auto laneRows = [&]<class L>(L, size_t r) {
        using C = typename L::Complex;
        C* tempIn = reinterpret_cast<C*>(temp);
        C* tempOut = tempIn + M;
        const uint8_t* from[L::kLanes];
        uint8_t* to[L::kLanes];
        for (size_t j = 0; j < L::kLanes; ++j) {
            from[j] = in8 + (r + j) * pitch;
            to[j] = inter + (r + j) * interPitch;
        }
        load(L{}, from, W, tempIn);
        Core<L>::fft32x16(tempIn, static_cast<int>(W), tempOut);
        return L::storeInts(tempOut, W, to);
    };
    // Columns k .. k + L - 1 on the lanes; the largest |re| + |im| of the
    // pixel pairs before their rounding.
    const auto laneColumns = [&]<class L>(L, size_t k) {
        using C = typename L::Complex;
        C* tempIn = reinterpret_cast<C*>(temp);
        C* tempOut = tempIn + M;
        L::loadColumn(inter, interPitch, R, k, tempIn);
        Core<L>::ifftFirstButterfly(tempIn, static_cast<Word32>(H));
        Core<L>::fft32x16(tempIn, static_cast<int>(H / 2), tempOut);
        typename L::Magnitude m = L::noMagnitude();
        for (size_t p = 0; p < H / 2; ++p) {
            store(L{}, out8 + 2 * p * dp, k, tempOut[p].im);
            store(L{}, out8 + (2 * p + 1) * dp, k, tempOut[p].re);
            m = L::larger(m, tempOut[p]);
        }
        return L::largest(m);
    };

    // The row results in the 32-bit intermediate; false when one of them
    // does not fit.
    bool rowsBelowEdge = true;
    const auto narrowRows = [&]() {
        const auto one = [&](size_t r) {
            wideRow(r);
            const uint64_t ones = WideOps::storeNarrow(wideOut, W, inter + r * interPitch);
            rowsBelowEdge = rowsBelowEdge && ones < kWhole - 1;
            return ones < kWhole;
        };
        size_t r = 0;
        if constexpr (Lanes::kLanes > 1)
            for (; r + Lanes::kLanes <= R; r += Lanes::kLanes)
                if (laneRows(Lanes{}, r) >= kEdge)
                    for (size_t j = 0; j < Lanes::kLanes; ++j)
                        if (!one(r + j)) return false;
        for (; r < R; ++r)
            if (!one(r)) return false;
        return true;
    };
    if (narrowRows()) {
        const auto one = [&](size_t k) {
            WideOps::loadNarrowColumn(inter, interPitch, R, k, wideIn);
            wideColumn(WideOps{}, k);
        };
        size_t k = 0;
        if constexpr (Lanes::kLanes > 1)
            if (rowsBelowEdge)
                for (; k + Lanes::kLanes <= W; k += Lanes::kLanes)
                    if (laneColumns(Lanes{}, k) >= kEdge)
                        for (size_t j = 0; j < Lanes::kLanes; ++j) one(k + j);
        for (; k < W; ++k) one(k);
        return NORLAK_SUCCESS;
    }
    // Row results past 32 bits: the intermediate holds 64-bit values of
    // half the columns at a time, each half running the rows again.
    const size_t chunk = std::max<size_t>(W / 2, 1);
    WC* wide = reinterpret_cast<WC*>(inter);
    for (size_t c0 = 0; c0 < W; c0 += chunk) {
        for (size_t r = 0; r < R; ++r) {
            wideRow(r);
            std::copy_n(wideOut + c0, chunk, wide + r * chunk);
        }
        for (size_t k = 0; k < chunk; ++k) {
            for (size_t r = 0; r < R; ++r) wideIn[r] = wide[r * chunk + k];
            wideColumn(WideInputOps{}, c0 + k);
        }
    }
    return NORLAK_SUCCESS;
}

} // namespace nrk::fft
