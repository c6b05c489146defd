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
    guardedLines<forward53From>(pOutputLowpass, pInput, length, outputIncrement, 2);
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
