// Portable wavelet line kernels, the portable wavelet drivers (which log a
// missing scratch buffer) and the portable interleaver of the inverse
// drivers. The line bodies live in norlakWavelet.h, where the NEON kernels
// find them for their remainders.
#include "common/norlakHelper.h"
#include "cpu/norlakWavelet.h"

using namespace nrk::wavelet;

namespace {

inline int16_t toS16(int32_t v) { return sat16(v); }
inline uint8_t toU8(int32_t v) { return clampU8(v); }

// Guarded 5/3 lines, line j at j * (n + 4) of the buffer and written at +j.
template <void (*Body)(int16_t*, const int16_t*, uint32_t, size_t, size_t)>
void guardedLines(int16_t* out, int16_t* buffer, uint32_t n, size_t inc, size_t lines)
{
    if (n == 0) return;
    for (size_t j = 0; j < lines; ++j) {
        int16_t* x = buffer + j * (size_t{n} + 4) + 2;
        fillGuards(x, n);
        Body(out + j, x, n, inc, 0);
    }
}

// Two 5/3 lines side by side: coefficient k of both lines goes to one 32-bit
// word at out + k * inc (line 0's value first), half the strided stores of
// a line at a time. A block of pairs is computed into a buffer (the filter
// loop vectorises, one interleaving store per eight pairs), then its words
// are stored eight a step. filter(p) is coefficient k of the line p - 2k
// points into. A block holds a whole band of lines up to 1024 samples, so
// that the vector loop's set-up and last steps come once a band.
constexpr size_t kPairBlock = 512;
// The buffer's words, read where the filter loop stored int16 pairs.
typedef uint32_t PairWord __attribute__((may_alias));

template <class Filter>
void pairedBand(int16_t* out, const int16_t* first, const int16_t* second, size_t count, size_t inc, Filter filter)
{
    alignas(16) int16_t pairs[2 * kPairBlock];
    const PairWord* words = reinterpret_cast<const PairWord*>(pairs);
    for (size_t k0 = 0; k0 < count; k0 += kPairBlock) {
        const size_t m = std::min(kPairBlock, count - k0);
        const int16_t* a = first + 2 * k0;
        const int16_t* b = second + 2 * k0;
        for (size_t i = 0; i < m; ++i) {
            pairs[2 * i] = filter(a + 2 * i);
            pairs[2 * i + 1] = filter(b + 2 * i);
        }
        int16_t* o = out + k0 * inc;
        size_t i = 0;
        for (; i + 8 <= m; i += 8) {
            uint32_t w[8];
            for (size_t j = 0; j < 8; ++j) w[j] = words[i + j];
            for (size_t j = 0; j < 8; ++j) std::memcpy(o + (i + j) * inc, &w[j], 4);
        }
        for (; i < m; ++i) std::memcpy(o + i * inc, &words[i], 4);
    }
}

// int16 forward Haar lines, line j at j * lineStep elements and written at +j.
template <int16_t (*Store)(int32_t)>
void haarLines(int16_t* out, const int16_t* in, uint32_t n, size_t inc, size_t lineStep, size_t lines)
{
    for (size_t j = 0; j < lines; ++j) haarForwardFrom(out + j, in + j * lineStep, n, inc, 0, Store);
}

} // namespace

void inrk_dwt_haar_uint8_randomwrite(int16_t* pOutputLowpass, const uint8_t* pInput, uint32_t length,
                                     size_t outputIncrement)
{
    haarForwardFrom(pOutputLowpass, pInput, length, outputIncrement, 0);
}

void inrk_dwt_haar_uint8_randomwrite_4lines(int16_t* pOutputLowpass, const uint8_t* pInput, uint32_t length,
                                            size_t outputIncrement, size_t stride)
{
    for (size_t j = 0; j < 4; ++j) haarForwardFrom(pOutputLowpass + j, pInput + j * stride, length, outputIncrement, 0);
}

// The int16 forward Haar kernels of one store: saturating, or for lines
// whose results fit (suffix Fit).
#define NRK_HAAR_INT16_KERNELS(F, store) \
    void inrk_dwt_haar_int16_seqwrite##F(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length, \
                                         size_t outputIncrement) \
    { \
        haarLines<store>(pOutputLowpass, pInput, length, outputIncrement, 0, 1); \
    } \
    void dwt_haar_int16_randomwrite##F(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length, \
                                       size_t outputIncrement) \
    { \
        haarLines<store>(pOutputLowpass, pInput, length, outputIncrement, 0, 1); \
    } \
    void dwt_haar_int16_randomwrite_4lines##F(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length, \
                                              size_t outputIncrement, size_t stride) \
    { \
        haarLines<store>(pOutputLowpass, pInput, length, outputIncrement, stride / 2, 4); \
    }
NRK_HAAR_INT16_KERNELS(, sat16)
NRK_HAAR_INT16_KERNELS(Fit, fitting16)
#undef NRK_HAAR_INT16_KERNELS

void inrk_dwt_53tab_int16_randomwrite(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                      size_t outputIncrement)
{
    guardedLines<forward53From>(pOutputLowpass, pInput, length, outputIncrement, 1);
}

void inrk_dwt_53tab_int16_randomwrite_2lines(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                             size_t outputIncrement)
{
    if (length == 0) return;
    int16_t* x0 = pInput + 2;
    int16_t* x1 = x0 + size_t{length} + 4;
    fillGuards(x0, length);
    fillGuards(x1, length);
    const size_t lows = lowCount(length);
    // Low k reads samples 2k - 2 .. 2k + 2, high k samples 2k .. 2k + 2.
    pairedBand(pOutputLowpass, x0 - 2, x1 - 2, lows, outputIncrement,
               [](const int16_t* p) { return sat16(lowPass53(p[0], p[1], p[2], p[3], p[4])); });
    pairedBand(pOutputLowpass + lows * outputIncrement, x0, x1, length / 2, outputIncrement,
               [](const int16_t* p) { return sat16(highPass53(p[0], p[1], p[2])); });
}

void inrk_wavelet_transform_inverse_1d_int16(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                             size_t outputIncrement)
{
    guardedLines<inverse53From>(pOutputLowpass, pInput, length, outputIncrement, 1);
}

void inrk_wavelet_transform_inverse_1d_int16_2lines(int16_t* pOutputLowpass, int16_t* pInput, uint32_t length,
                                                    size_t outputIncrement)
{
    guardedLines<inverse53From>(pOutputLowpass, pInput, length, outputIncrement, 2);
}

void inrk_wavelet_transform_inverse_1d_int16_haar(int16_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                                  size_t outputIncrement)
{
    haarInverseFrom(pOutputLowpass, pInput, length, outputIncrement, 0, toS16);
}

void inrk_wavelet_transform_inverse_1d_int16_haar_4lines(int16_t* pOutputLowpass, const int16_t* pInput,
                                                         uint32_t length, size_t outputIncrement)
{
    for (size_t j = 0; j < 4; ++j)
        haarInverseFrom(pOutputLowpass + j, pInput + j * length, length, outputIncrement, 0, toS16);
}

void inrk_wavelet_transform_inverse_1d_uint8_haar(uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length)
{
    haarInverseFrom(pOutputLowpass, pInput, length, 2, 0, toU8);
}

void idwt_haar_uint8_randomwrite(uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                 size_t outputIncrement)
{
    haarInverseFrom(pOutputLowpass, pInput, length, outputIncrement, 0, toU8);
}

void idwt_haar_uint8_randomwrite_4lines(uint8_t* pOutputLowpass, const int16_t* pInput, uint32_t length,
                                        size_t outputIncrement, size_t stride)
{
    const size_t lineStep = stride / 2;
    for (size_t j = 0; j < 4; ++j)
        haarInverseFrom(pOutputLowpass + j, pInput + j * lineStep, length, outputIncrement, 0, toU8);
}

void interleaves16C(const int16_t* first, const int16_t* second, uint32_t count, int16_t* destination)
{
    interleaveFrom(first, second, count, destination, 0);
}

namespace {
const nrk::wavelet::Kernels kKernelsC = NRK_WAVELET_KERNEL_SET(, Fit, true);
} // namespace

NRK_WAVELET_MEMBERS(C, kKernelsC)
