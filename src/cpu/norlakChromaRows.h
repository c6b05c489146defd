// Scalar bodies of the chroma row kernels (resampling, interleaving,
// deinterleaving), written once and shared by the C kernels and by the NEON
// kernels, which finish the elements left after their last whole vector with
// exactly these loops. Every function starts at a given element so that a
// vector loop can hand over where it stopped.
//
// Element k of a row with C channels is bytes C*k .. C*k+C-1 (C = 1 for a
// plane, 2 for interleaved Cb/Cr pairs). Indices are size_t: 2*length of a
// 32-bit length does not fit 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nrk::chroma {

// 3:1 interpolation between a near and a far sample, rounded half up. The
// NEON kernels get the same value from a widening multiply-add and a
// rounding narrow by 2.
inline uint8_t near3(unsigned nearS, unsigned farS) { return static_cast<uint8_t>((3 * nearS + farS + 2) >> 2); }

// 2-D 9:3:3:1 interpolation, rounded half up; the largest sum, 16 * 255,
// fits 16 bits, which the NEON kernels rely on.
inline uint8_t near9(unsigned n0, unsigned f0, unsigned n1, unsigned f1)
{
    return static_cast<uint8_t>((9 * n0 + 3 * f0 + 3 * n1 + f1 + 8) >> 4);
}

// Horizontal 2x up-sampling, from element k0 on: outputs 2k+1 and 2k+2 for
// k0 <= k < n-1, then the last output 2n-1 (a copy of the last element).
// Output 0 (a copy of element 0) is the caller's. Requires n > 0.
template <unsigned C>
inline void upHorizontalFrom(const uint8_t* p, uint8_t* out, size_t k0, size_t n)
{
    for (size_t k = k0; k + 1 < n; ++k)
        for (unsigned c = 0; c < C; ++c) {
            out[C * (2 * k + 1) + c] = near3(p[C * k + c], p[C * (k + 1) + c]);
            out[C * (2 * k + 2) + c] = near3(p[C * (k + 1) + c], p[C * k + c]);
        }
    for (unsigned c = 0; c < C; ++c) out[C * (2 * n - 1) + c] = p[C * (n - 1) + c];
}

// 2-D 2x up-sampling of the output row between a near and a far source
// row, from element k0 on, with the same split as upHorizontalFrom: the
// inner outputs and the last one; output 0 is the caller's. Requires n > 0.
template <unsigned C>
inline void up2dFrom(const uint8_t* nr, const uint8_t* fr, uint8_t* out, size_t k0, size_t n)
{
    for (size_t k = k0; k + 1 < n; ++k)
        for (unsigned c = 0; c < C; ++c) {
            const size_t a = C * k + c, b = C * (k + 1) + c;
            out[C * (2 * k + 1) + c] = near9(nr[a], fr[a], nr[b], fr[b]);
            out[C * (2 * k + 2) + c] = near9(nr[b], fr[b], nr[a], fr[a]);
        }
    for (unsigned c = 0; c < C; ++c) {
        const size_t a = C * (n - 1) + c;
        out[C * (2 * n - 1) + c] = near3(nr[a], fr[a]);
    }
}

// First output of a 2-D row (and of an up-sampled row of one element).
template <unsigned C>
inline void up2dHead(const uint8_t* nr, const uint8_t* fr, uint8_t* out)
{
    for (unsigned c = 0; c < C; ++c) out[c] = near3(nr[c], fr[c]);
}

// Vertical interpolation of bytes i0 .. count-1.
inline void upVerticalFrom(const uint8_t* nr, const uint8_t* fr, uint8_t* out, size_t i0, size_t count)
{
    for (size_t i = i0; i < count; ++i) out[i] = near3(nr[i], fr[i]);
}

// Pairs k0 .. n-1 of an interleaved row into two planes.
inline void deinterleaveFrom(const uint8_t* pairs, uint8_t* c0, uint8_t* c1, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        c0[k] = pairs[2 * k];
        c1[k] = pairs[2 * k + 1];
    }
}

// Samples k0 .. n-1 of two planes into an interleaved row.
inline void interleaveFrom(uint8_t* pairs, const uint8_t* c0, const uint8_t* c1, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        pairs[2 * k] = c0[k];
        pairs[2 * k + 1] = c1[k];
    }
}

// Keeps the even elements: output k = element 2k, for k0 <= k < n (n
// outputs, so the source holds at least 2n elements and nothing past them
// is read).
template <unsigned C>
inline void keepEvenFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k)
        for (unsigned c = 0; c < C; ++c) dst[C * k + c] = src[C * 2 * k + c];
}

// Even samples of two planes into one interleaved row, outputs k0 .. n-1.
inline void keepEvenInterleaveFrom(const uint8_t* s0, const uint8_t* s1, uint8_t* pairs, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        pairs[2 * k] = s0[2 * k];
        pairs[2 * k + 1] = s1[2 * k];
    }
}

// Even pairs of an interleaved row into two planes, outputs k0 .. n-1.
inline void keepEvenDeinterleaveFrom(const uint8_t* pairs, uint8_t* c0, uint8_t* c1, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        c0[k] = pairs[4 * k];
        c1[k] = pairs[4 * k + 1];
    }
}

// Each sample of two planes twice into one interleaved row (Cb Cr Cb Cr),
// source samples k0 .. n-1.
inline void doubleInterleaveFrom(const uint8_t* s0, const uint8_t* s1, uint8_t* pairs, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        pairs[4 * k] = pairs[4 * k + 2] = s0[k];
        pairs[4 * k + 1] = pairs[4 * k + 3] = s1[k];
    }
}

// Each pair of an interleaved row twice into two planes, source pairs
// k0 .. n-1.
inline void doubleDeinterleaveFrom(const uint8_t* pairs, uint8_t* c0, uint8_t* c1, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) {
        c0[2 * k] = c0[2 * k + 1] = pairs[2 * k];
        c1[2 * k] = c1[2 * k + 1] = pairs[2 * k + 1];
    }
}

} // namespace nrk::chroma
