// Portable 8x8 cosine transforms and the portable Fourier transforms.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakDct.h"
#include "cpu/norlakFft.h"

#include <cstring>

namespace {

// ---- 8x8 cosine transforms: the LLM factorisation, 13-bit constants -------
// (cosine factors times 8192).
constexpr int32_t kF0298 = 2446, kF0390 = 3196, kF0541 = 4433, kF0765 = 6270, kF0899 = 7373, kF1175 = 9633,
                  kF1501 = 12299, kF1847 = 15137, kF1961 = 16069, kF2053 = 16819, kF2562 = 20995, kF3072 = 25172;

typedef int16_t DCTELEM;

int16_t readCoefficient(const int16_t* row, size_t column)
{
    int16_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(row) + 2 * column, sizeof v);
    return v;
}

void writeCoefficient(int16_t* row, size_t column, int16_t v)
{
    std::memcpy(reinterpret_cast<uint8_t*>(row) + 2 * column, &v, sizeof v);
}

// The odd half of the 8-point butterfly, the same in both directions: in
// (a, b, c, d) = (tmp4, tmp5, tmp6, tmp7) forward, (x7, x5, x3, x1) inverse;
// out the odd outputs (7, 5, 3, 1) forward, the terms added to the even
// half inverse.
template <class T>
void oddHalf(T& a, T& b, T& c, T& d)
{
    T z1 = a + d, z2 = b + c, z3 = a + c, z4 = b + d;
    const T z5 = (z3 + z4) * kF1175;
    a *= kF0298;
    b *= kF2053;
    c *= kF3072;
    d *= kF1501;
    z1 *= -kF0899;
    z2 *= -kF2562;
    z3 *= -kF1961;
    z4 *= -kF0390;
    z3 += z5;
    z4 += z5;
    a += z1 + z3;
    b += z2 + z4;
    c += z2 + z3;
    d += z1 + z4;
}

// One forward pass over d[0..7]. The row pass scales the DC terms by 4 and
// keeps 2 fractional bits elsewhere; the column pass removes them (the
// results fit 32 bits for 8-bit pixels).
template <bool kColumns>
void forward8(const int32_t* d, int32_t* out)
{
    const auto dc = [](int32_t v) { return kColumns ? (v + 16) >> 5 : v * 4; };
    const auto ac = [](int32_t v) { return kColumns ? (v + 0x20000) >> 18 : (v + 1024) >> 11; };
    int32_t tmp0 = d[0] + d[7], tmp7 = d[0] - d[7], tmp1 = d[1] + d[6], tmp6 = d[1] - d[6];
    int32_t tmp2 = d[2] + d[5], tmp5 = d[2] - d[5], tmp3 = d[3] + d[4], tmp4 = d[3] - d[4];
    const int32_t tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3, tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
    out[0] = dc(tmp10 + tmp11);
    out[4] = dc(tmp10 - tmp11);
    const int32_t z1 = (tmp12 + tmp13) * kF0541;
    out[2] = ac(z1 + tmp13 * kF0765);
    out[6] = ac(z1 - tmp12 * kF1847);
    oddHalf(tmp4, tmp5, tmp6, tmp7);
    out[7] = ac(tmp4);
    out[5] = ac(tmp5);
    out[3] = ac(tmp6);
    out[1] = ac(tmp7);
}

// One inverse pass over x[0..7], exact for every 16-bit coefficient. The
// sums are 64-bit: the column pass's reach 2^33 for coefficients of 2^15
// (the rounded results, below 2^22, are what the row pass reads), the row
// pass's 2^40; the results, below 2^22, fit 32 bits.
template <bool kRows>
void inverse8(const int32_t* x, int32_t* out)
{
    const auto roundShift = [](int64_t v) {
        return static_cast<int32_t>(kRows ? (v + 0x20000) >> 18 : (v + 1024) >> 11);
    };
    const int64_t z1e = (int64_t{x[2]} + x[6]) * kF0541;
    const int64_t e2 = z1e - int64_t{x[6]} * kF1847, e3 = z1e + int64_t{x[2]} * kF0765;
    const int64_t e0 = (int64_t{x[0]} + x[4]) * 8192, e1 = (int64_t{x[0]} - x[4]) * 8192;
    const int64_t t10 = e0 + e3, t13 = e0 - e3, t11 = e1 + e2, t12 = e1 - e2;
    int64_t o0 = x[7], o1 = x[5], o2 = x[3], o3 = x[1];
    oddHalf(o0, o1, o2, o3);
    out[0] = roundShift(t10 + o3);
    out[7] = roundShift(t10 - o3);
    out[1] = roundShift(t11 + o2);
    out[6] = roundShift(t11 - o2);
    out[2] = roundShift(t12 + o1);
    out[5] = roundShift(t12 - o1);
    out[3] = roundShift(t13 + o0);
    out[4] = roundShift(t13 - o0);
}

} // namespace

void dct_fdct_8x8_u8(const uint8_t* pixelPtr, int16_t* coeffPtr, size_t srcStride, size_t dstStride)
{
    DCTELEM temp[64];
    int32_t d[8], out[8];
    for (size_t r = 0; r < 8; ++r) {
        for (size_t i = 0; i < 8; ++i) d[i] = pixelPtr[r * srcStride + i];
        forward8<false>(d, out);
        for (size_t k = 0; k < 8; ++k) temp[8 * r + k] = static_cast<DCTELEM>(out[k]);
    }
    for (size_t v = 0; v < 8; ++v) {
        for (size_t r = 0; r < 8; ++r) d[r] = temp[8 * r + v];
        forward8<true>(d, out);
        if (v == 0) out[0] -= 1024;
        for (size_t u = 0; u < 8; ++u)
            writeCoefficient(nrk::dct::coefficientsAt(coeffPtr, u * dstStride), v, static_cast<int16_t>(out[u]));
    }
}

void dct_idct_8x8_s16(const int16_t* coeffPtr, uint8_t* pixelPtr, size_t srcStride, size_t dstStride)
{
    int32_t temp[64], x[8], out[8];
    for (size_t v = 0; v < 8; ++v) {
        for (size_t u = 0; u < 8; ++u) x[u] = readCoefficient(nrk::dct::coefficientsAt(coeffPtr, u * srcStride), v);
        inverse8<false>(x, out);
        for (size_t r = 0; r < 8; ++r) temp[8 * r + v] = out[r];
    }
    for (size_t r = 0; r < 8; ++r) {
        inverse8<true>(temp + 8 * r, out);
        for (size_t c = 0; c < 8; ++c) {
            const int32_t p = out[c] + 128;
            pixelPtr[r * dstStride + c] = static_cast<uint8_t>(p < 0 ? 0 : (p > 255 ? 255 : p));
        }
    }
}

void nrkDCTu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, int16_t* dst,
               uint32_t dstStride)
{
    nrk::dct::forwardBlocks<dct_fdct_8x8_u8>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

void nrkIDCTs16C(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                 uint32_t dstStride)
{
    nrk::dct::inverseBlocks<dct_idct_8x8_s16>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

// ---- Fourier transforms (see norlakFft.h) ----------------------------------

nrkStatus nrkFFTu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dst,
                    uint32_t dstStride)
{
    return nrk::fft::forwardFft<uint8_t, 23, nrk::fft::ScalarOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkFFTs16C(const int16_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, float32_t* dst,
                     uint32_t dstStride)
{
    return nrk::fft::forwardFft<int16_t, 15, nrk::fft::ScalarOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkIFFTf32C(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* dst,
                      uint32_t dstStride)
{
    return nrk::fft::inverseFft<uint8_t, 23, nrk::fft::WideOps>(src, srcWidth, srcHeight, srcStride, dst, dstStride);
}

nrkStatus nrkIFFTf32s16C(const float32_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                         int16_t* dst, uint32_t dstStride)
{
    return nrk::fft::inverseFft<int16_t, 15, nrk::fft::WideOps>(src, srcWidth, srcHeight, srcStride, dst,
                                                                  dstStride);
}
