// Correlation and convolution of 8-bit and 16-bit images: the drivers shared
// by the portable members (cpu/norlakCorrC.cpp) and the NEON members
// (tamsa/norlakCorrV.cpp), and the scalar bodies of their row kernels.
//
// Every filter of the family is one walk over windows: an output element is
// the sum of taps times source elements of a window whose top-left corner
// moves with the output. The NxN correlations, the 3x3 correlation, the MxN
// convolutions (on a padded copy, with the kernel read backwards), both
// passes of the separable correlations (a window one row high or one column
// wide) all call the same row kernel, K::windowRow, with their own tap
// layout and their own way of finishing a sum (the Out policies below).
// The drivers are templates over a kernel set K: ScalarKernels here, the
// NEON set in tamsa/norlakCorrV.cpp, so C and NEON take the same decisions
// and differ only in how a run of outputs is summed.
//
// Exactness. Integer sums are exact, then finished by their rule (the shift
// rule, a Q15 rounding, a floor) and saturated to the output type. Each
// product is exact in 32 bits. Where every sum a kernel can form fits int32
// (normalised kernels), the sums are formed modulo 2^32, which is exact
// there and lets the vector kernels keep 32-bit lanes; otherwise they are
// formed in 64 bits. Sums modulo 2^n do not depend on the order of their
// terms, so the scalar and the vector kernels agree bit for bit. The
// valid-region convolution of 16-bit images always sums in 64 bits and
// saturates to int32. Float sums take their taps in the one fixed order,
// each product and sum rounded separately.
#pragma once

#include <norlak/norlak.h>

#include "common/norlakArith.h"
#include "common/norlakMem.h"
#include "common/norlakRemoteApi.h"
#include "common/norlakScratch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace nrk::corr {

// ---- Finishing a sum ----------------------------------------------------

inline int32_t saturate32(int64_t v)
{
    return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

// Right shifts of 62 bits or more give 0 on every sum below 2^61; the
// vector kernels shift by at most this.
inline constexpr int32_t kWideShiftMax = 62;

// The shift rule on an exact sum held in I (int32_t where every sum of the
// kernel fits it, else int64_t, |s| < 2^61): s / 2^shift rounded half up
// when shift > 0, s * 2^-shift otherwise, a product beyond int32 saturated
// to it (every output range of the family lies inside).
template <class I>
inline I shiftRule(I s, int32_t shift)
{
    constexpr int32_t zeroFrom = sizeof(I) == 4 ? 32 : kWideShiftMax;
    if (shift > 0) {
        if (shift >= zeroFrom) return 0;
        return static_cast<I>((int64_t{s} + (int64_t{1} << (shift - 1))) >> shift);
    }
    if (s == 0 || shift == 0) return s;
    // A left shift only moves a sum beyond int32 further out.
    const int64_t v = saturate32(s);
    if (shift <= -32) return v < 0 ? INT32_MIN : INT32_MAX;
    return saturate32(v * (int64_t{1} << -shift));
}

// The signed count of a saturating rounding shift-left instruction (SQRSHL)
// that applies the shift rule: counts beyond +-64 give the same results as
// +-64 on 32-bit lanes and must fit the instruction's signed byte.
inline int32_t shiftCount(int32_t shift) { return -std::clamp(shift, -64, 64); }

// On int32 or int64 values.
template <class I>
inline uint8_t clampU8(I v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}
template <class I>
inline int16_t clampS16(I v)
{
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}
inline int16_t low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }

// Output policies: each turns the exact sum of a window into one output
// element. The scalar sums are formed in Acc, modulo 2^32 only where the
// driver has proven that every sum of the kernel fits int32 (rounding term
// included, kRound), else in 64 bits (Wide below). The NEON kernels finish
// eight sums at a time with the same rule, in 32-bit lanes unless kWide.
struct ShiftToU8 {
    using Elem = uint8_t;
    using Acc = uint32_t;
    static constexpr bool kWide = false;
    static constexpr int64_t kRound = 0;
    int32_t shift;
    template <class I>
    uint8_t operator()(I s) const
    {
        return clampU8(shiftRule(s, shift));
    }
};

struct ShiftToS16 {
    using Elem = int16_t;
    using Acc = uint32_t;
    static constexpr bool kWide = false;
    static constexpr int64_t kRound = 0;
    int32_t shift;
    template <class I>
    int16_t operator()(I s) const
    {
        return clampS16(shiftRule(s, shift));
    }
};

// The 3x3 correlation divides by 16 rounding toward minus infinity. Its
// sums always fit int32.
struct Floor16ToU8 {
    using Elem = uint8_t;
    using Acc = uint32_t;
    static constexpr bool kWide = false;
    uint8_t operator()(int32_t s) const { return clampU8(s >> 4); }
};

// Q15 rounding of the separable 16-bit passes: (s + 0x4000) >> 15 on the
// exact sum, saturated to int16 like every other 16-bit result of the
// family (a wrapped pass turns a bright edge into the darkest value).
// On an int32 sum the rounding add cannot overflow: the driver has proven
// that every sum plus kRound fits int32.
struct R15ToS16 {
    using Elem = int16_t;
    using Acc = uint32_t;
    static constexpr bool kWide = false;
    static constexpr int64_t kRound = 0x4000;
    int16_t operator()(int32_t s) const { return clampS16(sar32(s + 0x4000, 15)); }
    int16_t operator()(int64_t s) const { return clampS16(sar64(s + 0x4000, 15)); }
};

// The same rule where the driver has proven that every result lies within
// int16 (r15StaysInt16): nothing to clamp. The NEON kernels finish it as
// R15ToS16, whose saturation then never acts.
struct R15InS16 : R15ToS16 {
    int16_t operator()(int32_t s) const { return static_cast<int16_t>(sar32(s + 0x4000, 15)); }
};

// First pass of the separable 8-bit correlation: rounding right shift by
// 0..5, low 16 bits kept (the shift table makes the value fit). Its sums
// always fit int32.
struct RoundShiftToS16 {
    using Elem = int16_t;
    using Acc = uint32_t;
    static constexpr bool kWide = false;
    int32_t shift;
    int16_t operator()(int32_t s) const
    {
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(s) + (shift > 0 ? 1u << (shift - 1) : 0u));
        return low16(v >> shift);
    }
};

// The valid-region convolution of 16-bit images: the exact sum saturated to
// int32. Its sums are always formed in 64 bits.
struct SatToS32 {
    using Elem = int32_t;
    using Acc = uint64_t;
    static constexpr bool kWide = false;
    int32_t operator()(int64_t s) const { return saturate32(s); }
};

// A policy whose sums are formed in 64 bits: exact while the taps number
// fewer than 2^31 (each product lies within 2^30 in magnitude).
template <class Out>
struct Wide : Out {
    using Acc = uint64_t;
    static constexpr bool kWide = true;
};

// A sum formed modulo 2^32 or 2^64, read as the signed exact value.
inline int32_t exactOf(uint32_t s) { return static_cast<int32_t>(s); }
inline int64_t exactOf(uint64_t s) { return static_cast<int64_t>(s); }

// ---- Taps and windows -----------------------------------------------------

// A kernel read in place: tap (i, j) of a window of height x width taps is
// base[i * rowStep + j * colStep]. Negative steps read a kernel backwards
// (convolution); a zero step makes a window one tap high or wide.
template <class Tap>
struct Taps {
    const Tap* base;
    ptrdiff_t rowStep, colStep;
    size_t width, height;
    int16_t at(size_t i, size_t j) const
    {
        return static_cast<int16_t>(base[static_cast<ptrdiff_t>(i) * rowStep + static_cast<ptrdiff_t>(j) * colStep]);
    }
};

// The sum over the window of output x, modulo 2^32 or 2^64 (Acc): source
// element (i, j) of that window is win[i * stride + x + j] (stride in
// elements). Each product is exact in 32 bits.
template <class Acc, class Src, class Tap>
inline Acc windowSum(const Src* win, size_t stride, const Taps<Tap>& k, size_t x)
{
    Acc acc = 0;
    for (size_t i = 0; i < k.height; ++i) {
        const Src* r = win + i * stride + x;
        for (size_t j = 0; j < k.width; ++j)
            acc += static_cast<Acc>(static_cast<int64_t>(int32_t{k.at(i, j)} * int32_t{r[j]}));
    }
    return acc;
}

template <class Src, class Tap, class Out>
inline void windowRowFrom(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out,
                          typename Out::Elem* dst, size_t x0, size_t x1)
{
    for (size_t x = x0; x < x1; ++x) dst[x] = out(exactOf(windowSum<typename Out::Acc>(win, stride, k, x)));
}

// Whether every sum of kernel k over elements of Src, plus the rounding
// term of Out, fits int32: then sums modulo 2^32 are exact, and the vector
// kernels keep their 32-bit lanes. Normalised kernels do (|taps| summing to
// at most 65535 for 16-bit elements, 8421504 for 8-bit ones); the others
// take 64-bit sums. A part of a kernel fits when the whole does.
template <class Src, class Tap>
inline bool sumsFitInt32(const Taps<Tap>& k, int64_t round)
{
    constexpr uint64_t maxSrc = std::is_same_v<Src, uint8_t> ? 255 : 32768;
    const uint64_t limit = (uint64_t{INT32_MAX} - static_cast<uint64_t>(round)) / maxSrc;
    uint64_t s = 0;
    for (size_t i = 0; i < k.height; ++i)
        for (size_t j = 0; j < k.width; ++j) {
            const int32_t t = k.at(i, j);
            s += static_cast<uint64_t>(t < 0 ? -t : t);
            if (s > limit) return false;
        }
    return true;
}

// Whether the R15 rule keeps every sum of kernel k over 16-bit elements
// within int16, so that its clamp never acts: the largest sum takes 32767
// under the positive taps and -32768 under the negative ones, the smallest
// the reverse. Kernels of positive Q15 taps summing to at most 1.0 do.
template <class Tap>
inline bool r15StaysInt16(const Taps<Tap>& k)
{
    int64_t hi = 0, lo = 0;
    for (size_t i = 0; i < k.height; ++i)
        for (size_t j = 0; j < k.width; ++j) {
            const int64_t t = k.at(i, j);
            hi += t * (t > 0 ? 32767 : -32768);
            lo += t * (t > 0 ? -32768 : 32767);
        }
    return sar64(hi + 0x4000, 15) <= 32767 && sar64(lo + 0x4000, 15) >= -32768;
}

// Float window of N x N taps: val starts at +0 and takes the taps row by
// row, each product and each sum rounded on its own.
inline float windowSumF32(const uint8_t* win, size_t stride, const float* k, size_t N, size_t x)
{
    float val = 0.0f;
    for (size_t i = 0; i < N; ++i) {
        const uint8_t* r = win + i * stride + x;
        for (size_t j = 0; j < N; ++j) {
            const float product = static_cast<float>(r[j]) * k[i * N + j];
            val = val + product;
        }
    }
    return val;
}

inline void windowRowF32From(const uint8_t* win, size_t stride, const float* k, size_t N, float* dst, size_t x0,
                             size_t x1)
{
    for (size_t x = x0; x < x1; ++x) dst[x] = windowSumF32(win, stride, k, N, x);
}

// The portable kernel set; the NEON set has the same members.
struct ScalarKernels {
    template <class Src, class Tap, class Out>
    static void windowRow(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out, typename Out::Elem* dst,
                          size_t n)
    {
        windowRowFrom(win, stride, k, out, dst, 0, n);
    }
    static void windowRowF32(const uint8_t* win, size_t stride, const float* k, size_t N, float* dst, size_t n)
    {
        windowRowF32From(win, stride, k, N, dst, 0, n);
    }
};

// ---- Padded copy ----------------------------------------------------------

using CopyFn = int (*)(void*, const void*, size_t);
using SetFn = void (*)(uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t, const uint8_t*, uint32_t);

// Border types a padded copy can build: the reflections fold as often as
// a pad wider than the image needs (-1 maps to 0 for REFLECT, to 1 for
// REFLECT_V2; an image one pixel wide reflects onto that pixel).
// ZERO_PADDING (drop the outside taps and renormalise) has no padded form
// and no meaning for a kernel whose weights may sum to 0: refused.
inline bool paddable(nrkBorderType t)
{
    return t == NORLAK_BORDER_UNDEFINED || t == NORLAK_BORDER_CONSTANT || t == NORLAK_BORDER_REPLICATE ||
           t == NORLAK_BORDER_REFLECT || t == NORLAK_BORDER_REFLECT_V2;
}

inline size_t reflectIndex(int64_t p, int64_t n, nrkBorderType t)
{
    if (n == 1) return 0;
    const int64_t period = t == NORLAK_BORDER_REFLECT ? 2 * n : 2 * n - 2;
    int64_t q = p % period;
    if (q < 0) q += period;
    if (q < n) return static_cast<size_t>(q);
    return static_cast<size_t>(t == NORLAK_BORDER_REFLECT ? period - 1 - q : period - q);
}

// The pW x pH padded image (pW = w + 2 (kW / 2), pH = h + 2 (kH / 2),
// packed) of a paddable border type; the source pixel (x, y) lands at
// (x + kW / 2, y + kH / 2). UNDEFINED pads with 0. Rows go through the
// given copy and set members.
inline void padImage(CopyFn copy, SetFn set, const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride,
                     uint8_t* padded, uint32_t kW, uint32_t kH, nrkBorderType type, uint8_t value)
{
    const size_t hW = kW / 2, hH = kH / 2, pW = w + 2 * hW;
    auto dataRow = [&](size_t y) { return padded + (hH + y) * pW; };
    auto topRow = [&](size_t r) { return padded + r * pW; };
    auto bottomRow = [&](size_t r) { return padded + (hH + h + r) * pW; };
    const bool reflect = type == NORLAK_BORDER_REFLECT || type == NORLAK_BORDER_REFLECT_V2;
    const bool replicate = type == NORLAK_BORDER_REPLICATE;
    const uint8_t fill = type == NORLAK_BORDER_CONSTANT ? value : 0;
    for (size_t y = 0; y < h; ++y) {
        const uint8_t* s = src + y * size_t{stride};
        uint8_t* d = dataRow(y);
        if (reflect) {
            for (size_t x = 0; x < hW; ++x) {
                d[x] = s[reflectIndex(static_cast<int64_t>(x) - static_cast<int64_t>(hW), w, type)];
                d[hW + w + x] = s[reflectIndex(static_cast<int64_t>(w + x), w, type)];
            }
        } else {
            std::memset(d, replicate ? s[0] : fill, hW);
            std::memset(d + hW + w, replicate ? s[w - 1] : fill, hW);
        }
        copy(d + hW, s, w);
    }
    for (size_t r = 0; r < hH; ++r) {
        if (replicate) {
            copy(topRow(r), dataRow(0), pW);
            copy(bottomRow(r), dataRow(h - 1), pW);
        } else if (reflect) {
            copy(topRow(r), dataRow(reflectIndex(static_cast<int64_t>(r) - static_cast<int64_t>(hH), h, type)), pW);
            copy(bottomRow(r), dataRow(reflectIndex(static_cast<int64_t>(h + r), h, type)), pW);
        } else {
            set(topRow(r), static_cast<uint32_t>(pW), 1, static_cast<uint32_t>(pW), fill, nullptr, 0);
            set(bottomRow(r), static_cast<uint32_t>(pW), 1, static_cast<uint32_t>(pW), fill, nullptr, 0);
        }
    }
}

void PadImageu8C(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* padded,
                 uint32_t kW, uint32_t kH, nrkBorderType btype, uint8_t borderValue);
void PadImageu8V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint8_t* padded,
                 uint32_t kW, uint32_t kH, nrkBorderType btype, uint8_t borderValue);

// ---- Scratch --------------------------------------------------------------

// An aligned scratch block released when it goes out of scope; a request of
// 0 bytes obtains nothing.
class Scratch {
  public:
    explicit Scratch(uint64_t bytes) : p_(bytes ? static_cast<uint8_t*>(obtainScratchAligned(bytes, 16)) : nullptr)
    {
    }
    ~Scratch()
    {
        if (p_) loadRelaxed(nrkReleaseScratchBuffer_)(p_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    uint8_t* get() const { return p_; }

  private:
    uint8_t* p_;
};

// First-pass right shift of the separable 8-bit correlation per horizontal
// kernel size: ceil(log2 n). A first-pass sum of n taps lies within
// n * 128 * 255 in magnitude, so after this shift it fits int16 and the
// 16-bit store never wraps.
inline constexpr int32_t Shifts_Tbl[33] = {0, 0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                           5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// ---- Drivers --------------------------------------------------------------

template <class K>
struct Drivers {
    // Elements of a byte stride, rounded down.
    template <class T>
    static size_t pitch(uint32_t strideBytes)
    {
        return strideBytes / sizeof(T);
    }

    // count rows of n outputs: row r has its window at win + r * stride and
    // its outputs at dst + r * dstPitch.
    template <class Src, class Tap, class Out>
    static void rows(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out, typename Out::Elem* dst,
                     size_t dstPitch, size_t n, size_t count)
    {
        for (size_t r = 0; r < count; ++r) K::windowRow(win + r * stride, stride, k, out, dst + r * dstPitch, n);
    }

    // The same with exact sums: 32-bit ones (the fast path) when every sum
    // of kernel k fits int32, else 64-bit ones.
    template <class Src, class Tap, class Out>
    static void exactRows(const Src* win, size_t stride, const Taps<Tap>& k, const Out& out,
                          typename Out::Elem* dst, size_t dstPitch, size_t n, size_t count)
    {
        if (sumsFitInt32<Src>(k, Out::kRound))
            rows(win, stride, k, out, dst, dstPitch, n, count);
        else
            wideRows(win, stride, k, out, dst, dstPitch, n, count);
    }
    // Out of line, arguments by value: the 32-bit rows of the caller then
    // keep their registers.
    template <class Src, class Tap, class Out>
    [[gnu::noinline]] static void wideRows(const Src* win, size_t stride, const Taps<Tap> k, const Out out,
                                           typename Out::Elem* dst, size_t dstPitch, size_t n, size_t count)
    {
        rows(win, stride, k, Wide<Out>{out}, dst, dstPitch, n, count);
    }

    // 1-D correlation along a row of w elements, taps outside the row
    // dropped: out[x] = sum over k with 0 <= x - c + k < w of knl[k] *
    // row[x - c + k]. The columns whose taps all lie inside go through the
    // row kernel, the others one at a time with their own tap range.
    template <class Src, class Tap, class Out>
    static void line(const Src* row, size_t w, const Tap* knl, size_t n, size_t c, const Out& out,
                     typename Out::Elem* d)
    {
        const size_t lo = std::min(c, w);
        const size_t hi = w + c + 1 > n ? std::max(lo, w + c + 1 - n) : lo;
        if (hi > lo) K::windowRow(row + (lo - c), 0, Taps<Tap>{knl, 0, 1, n, 1}, out, d + lo, hi - lo);
        auto edge = [&](size_t x) {
            const size_t kLo = x < c ? c - x : 0, kHi = std::min(n, w - x + c);
            d[x] = out(exactOf(windowSum<typename Out::Acc>(row + (x + kLo - c), 0,
                                                            Taps<Tap>{knl + kLo, 0, 1, kHi - kLo, 1}, 0)));
        };
        for (size_t x = 0; x < lo; ++x) edge(x);
        for (size_t x = hi; x < w; ++x) edge(x);
    }

    // 1-D correlation down the columns, row y of h: rows outside dropped.
    template <class Src, class Tap, class Out>
    static void column(const Src* src, size_t srcPitch, size_t w, size_t h, size_t y, const Tap* knl, size_t n,
                       size_t c, const Out& out, typename Out::Elem* d)
    {
        const size_t kLo = y < c ? c - y : 0, kHi = std::min(n, h - y + c);
        K::windowRow(src + (y + kLo - c) * srcPitch, srcPitch, Taps<Tap>{knl + kLo, 1, 0, 1, kHi - kLo}, out, d, w);
    }

    // Nine taps of at most 128 on 8-bit pixels: every sum fits int32.
    static void corr3x3(const int8_t* kernel, const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride,
                        uint8_t* dst, uint32_t dstStride)
    {
        if (!kernel || !src || !dst || w < 3 || h < 3) return;
        const Taps<int8_t> k{kernel, 3, 1, 3, 3};
        for (size_t y = 1; y + 1 < h; ++y)
            K::windowRow(src + (y - 1) * srcStride, srcStride, k, Floor16ToU8{}, dst + y * dstStride + 1, w - 2);
    }

    // Pixels with the whole N x N window inside: c <= x < w - c, likewise y.
    template <class Out>
    static nrkStatus corrNxN(const int8_t* knl, uint32_t N, const Out& out, const uint8_t* src, uint32_t w,
                             uint32_t h, uint32_t srcStride, typename Out::Elem* dst, uint32_t dstStride)
    {
        using E = typename Out::Elem;
        const size_t c = N / 2;
        if (!knl || !src || !dst || N == 0 || N >= w || N >= h) return NORLAK_EBADPARAM;
        const Taps<int8_t> k{knl, static_cast<ptrdiff_t>(N), 1, N, N};
        exactRows(src, srcStride, k, out, dst + c * pitch<E>(dstStride) + c, pitch<E>(dstStride), w - 2 * c,
                  h - 2 * c);
        return NORLAK_SUCCESS;
    }

    static nrkStatus corrNxNf32(const float* knl, uint32_t N, const uint8_t* src, uint32_t w, uint32_t h,
                                uint32_t srcStride, float* dst, uint32_t dstStride)
    {
        const size_t c = N / 2;
        if (!knl || !src || !dst || N == 0 || N >= w || N >= h) return NORLAK_EBADPARAM;
        for (size_t y = c; y + c < h; ++y)
            K::windowRowF32(src + (y - c) * srcStride, srcStride, knl, N, dst + y * pitch<float>(dstStride) + c,
                            w - 2 * c);
        return NORLAK_SUCCESS;
    }

    // Convolution of every pixel on a padded copy: the window of (x, y)
    // starts at padded (x, y), and tap (i, j) of it is kernel[(N-1-i) M +
    // (M-1-j)].
    template <class Out>
    static nrkStatus convolve(void (*pad)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t, uint32_t,
                                          nrkBorderType, uint8_t),
                              const int16_t* kernel, uint32_t M, uint32_t N, const Out& out, const uint8_t* src,
                              uint32_t w, uint32_t h, uint32_t srcStride, typename Out::Elem* dst, uint32_t dstStride,
                              nrkBorderType borderType, uint8_t borderValue)
    {
        using E = typename Out::Elem;
        if (!kernel || !src || !dst || !w || !h || !M || !N || !paddable(borderType)) return NORLAK_EBADPARAM;
        const uint64_t pW = uint64_t{w} + 2 * uint64_t{M / 2}, pH = uint64_t{h} + 2 * uint64_t{N / 2};
        const Scratch padded(scratchProduct(pW, pH));
        if (!padded.get()) return NORLAK_ENORES;
        pad(src, w, h, srcStride, padded.get(), M, N, borderType, borderValue);
        const Taps<int16_t> k{kernel + (size_t{N} * M - 1), -static_cast<ptrdiff_t>(M), -1, M, N};
        exactRows(padded.get(), pW, k, out, dst, pitch<E>(dstStride), w, h);
        return NORLAK_SUCCESS;
    }

    static void convValid(const int16_t* src1, uint32_t w1, uint32_t h1, uint32_t stride1, const int16_t* src2,
                          uint32_t w2, uint32_t h2, uint32_t stride2, int32_t* dst, uint32_t dstStride)
    {
        if (!src1 || !src2 || !dst || !w2 || !h2 || w1 < w2 || h1 < h2) return;
        const size_t outW = size_t{w1} - w2 + 1, outH = size_t{h1} - h2 + 1;
        const size_t p1 = stride1 ? pitch<int16_t>(stride1) : w1, p2 = stride2 ? pitch<int16_t>(stride2) : w2;
        const size_t pd = dstStride ? pitch<int32_t>(dstStride) : outW;
        // Kernel element (w2-1-j, h2-1-i) on image element (x + j, y + i).
        const Taps<int16_t> k{src2 + (h2 - 1) * p2 + (w2 - 1), -static_cast<ptrdiff_t>(p2), -1, w2, h2};
        rows(src1, p1, k, Wide<SatToS32>{}, dst, pd, outW, outH);
    }

    // Separable Q15 correlation: the vertical pass into tmp (packed rows of
    // w elements), then the horizontal pass into dst, each rounded with R15
    // and saturated.
    // dst may be src: the vertical pass is complete before dst is written.
    static void corrSepS16(const int16_t* knl, uint32_t n, const int16_t* src, uint32_t w, uint32_t h,
                           uint32_t srcStride, int16_t* tmp, int16_t* dst, uint32_t dstStride)
    {
        if (!knl || !src || !tmp || !dst || !n || !w || !h) return;
        const size_t sp = pitch<int16_t>(srcStride), dp = pitch<int16_t>(dstStride);
        const Taps<int16_t> k{knl, 0, 1, n, 1};
        if (!sumsFitInt32<int16_t>(k, R15ToS16::kRound))
            sepS16Passes(knl, n, src, w, h, sp, tmp, dst, dp, Wide<R15ToS16>{});
        else if (r15StaysInt16(k))
            sepS16Passes(knl, n, src, w, h, sp, tmp, dst, dp, R15InS16{});
        else
            sepS16Passes(knl, n, src, w, h, sp, tmp, dst, dp, R15ToS16{});
    }
    template <class Out>
    static void sepS16Passes(const int16_t* knl, size_t n, const int16_t* src, size_t w, size_t h, size_t sp,
                             int16_t* tmp, int16_t* dst, size_t dp, const Out& out)
    {
        for (size_t y = 0; y < h; ++y) column(src, sp, w, h, y, knl, n, n / 2, out, tmp + y * w);
        for (size_t y = 0; y < h; ++y) line(tmp + y * w, w, knl, n, n / 2, out, dst + y * dp);
    }

    // Separable 8-bit correlation: horizontal pass (kernelX, rounding shift
    // Shifts_Tbl[nx]) into a packed int16 image, vertical pass (kernelY,
    // shift rule by 2 shift - Shifts_Tbl[nx]) into dst.
    static nrkStatus corrSepU8(const int8_t* kx, uint32_t nx, const int8_t* ky, uint32_t ny, int8_t shift,
                               const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst,
                               uint32_t dstStride)
    {
        if (!kx || !ky || !src || !dst || !w || !h || nx < 1 || nx > 32 || !ny) return NORLAK_EBADPARAM;
        const int32_t s1 = Shifts_Tbl[nx], s2 = 2 * int32_t{shift} - s1;
        const Scratch tmp(scratchProduct(uint64_t{w} * h, 2));
        if (!tmp.get()) return NORLAK_ENORES;
        int16_t* t = reinterpret_cast<int16_t*>(tmp.get());
        // At most 32 taps of 128 on 8-bit pixels: the first pass fits int32.
        for (size_t y = 0; y < h; ++y) line(src + y * srcStride, w, kx, nx, nx / 2, RoundShiftToS16{s1}, t + y * w);
        if (sumsFitInt32<int16_t>(Taps<int8_t>{ky, 0, 1, ny, 1}, ShiftToU8::kRound))
            columns(t, w, h, ky, ny, ShiftToU8{s2}, dst, dstStride);
        else
            columns(t, w, h, ky, ny, Wide<ShiftToU8>{{s2}}, dst, dstStride);
        return NORLAK_SUCCESS;
    }
    template <class Out>
    static void columns(const int16_t* t, size_t w, size_t h, const int8_t* ky, size_t ny, const Out& out,
                        uint8_t* dst, size_t dstStride)
    {
        for (size_t y = 0; y < h; ++y) column(t, w, w, h, y, ky, ny, ny / 2, out, dst + y * dstStride);
    }
};

} // namespace nrk::corr

// Members of the family for one kernel set: S is the name suffix (C or V),
// K the kernel set, PAD the padded-copy function, SEPNAME(n) the name of the
// fixed-size separable member of n taps.
#define NRK_CORR_MEMBERS(S, K, PAD, SEPNAME) \
    void nrkFilterCorr3x3s8_v2##S(const int8_t* kernel, const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, \
                                  uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::corr::Drivers<K>::corr3x3(kernel, src, w, h, srcStride, dst, dstStride); \
    } \
    nrkStatus nrkFilterCorrNxNu8##S(const int8_t* knl, uint32_t N, int8_t shift, const uint8_t* src, uint32_t w, \
                                    uint32_t h, uint32_t srcStride, uint8_t* dst, uint32_t dstStride) \
    { \
        return nrk::corr::Drivers<K>::corrNxN(knl, N, nrk::corr::ShiftToU8{shift}, src, w, h, srcStride, dst, \
                                              dstStride); \
    } \
    nrkStatus nrkFilterCorrNxNu8s16##S(const int8_t* knl, uint32_t N, int8_t shift, const uint8_t* src, uint32_t w, \
                                       uint32_t h, uint32_t srcStride, int16_t* dst, uint32_t dstStride) \
    { \
        return nrk::corr::Drivers<K>::corrNxN(knl, N, nrk::corr::ShiftToS16{shift}, src, w, h, srcStride, dst, \
                                              dstStride); \
    } \
    nrkStatus nrkFilterCorrNxNu8f32##S(const float* knl, uint32_t N, const uint8_t* src, uint32_t w, uint32_t h, \
                                       uint32_t srcStride, float* dst, uint32_t dstStride) \
    { \
        return nrk::corr::Drivers<K>::corrNxNf32(knl, N, src, w, h, srcStride, dst, dstStride); \
    } \
    nrkStatus nrkFilterConvolveMxNu8##S(const int16_t* kernel, uint32_t M, uint32_t N, int8_t shift, \
                                        const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, \
                                        uint32_t dstStride, nrkBorderType borderType, uint8_t borderValue) \
    { \
        return nrk::corr::Drivers<K>::convolve(PAD, kernel, M, N, nrk::corr::ShiftToU8{shift}, src, w, h, srcStride, \
                                               dst, dstStride, borderType, borderValue); \
    } \
    nrkStatus nrkFilterConvolveMxNu8s16##S(const int16_t* kernel, uint32_t M, uint32_t N, int8_t shift, \
                                           const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, \
                                           int16_t* dst, uint32_t dstStride, nrkBorderType borderType, \
                                           uint8_t borderValue) \
    { \
        return nrk::corr::Drivers<K>::convolve(PAD, kernel, M, N, nrk::corr::ShiftToS16{shift}, src, w, h, \
                                               srcStride, dst, dstStride, borderType, borderValue); \
    } \
    void nrkConvValids16##S(const int16_t* src1, uint32_t w1, uint32_t h1, uint32_t stride1, const int16_t* src2, \
                            uint32_t w2, uint32_t h2, uint32_t stride2, int32_t* dst, uint32_t dstStride) \
    { \
        nrk::corr::Drivers<K>::convValid(src1, w1, h1, stride1, src2, w2, h2, stride2, dst, dstStride); \
    } \
    void nrkFilterCorrSepNxNs16##S(const int16_t* knl, int32_t knlSize, const int16_t* src, uint32_t w, uint32_t h, \
                                   uint32_t srcStride, int16_t* tmp, int16_t* dst, uint32_t dstStride) \
    { \
        /* A negative size is no kernel at all (as unsigned, some 4e9 taps). */ \
        if (knlSize <= 0) return; \
        nrk::corr::Drivers<K>::corrSepS16(knl, static_cast<uint32_t>(knlSize), src, w, h, srcStride, tmp, dst, \
                                          dstStride); \
    } \
    NRK_CORR_SEP_FIXED(SEPNAME, K, 9) \
    NRK_CORR_SEP_FIXED(SEPNAME, K, 11) \
    NRK_CORR_SEP_FIXED(SEPNAME, K, 13) \
    NRK_CORR_SEP_FIXED(SEPNAME, K, 15) \
    NRK_CORR_SEP_FIXED(SEPNAME, K, 17) \
    nrkStatus nrkFilterCorrSepMxNu8##S(const int8_t* kx, uint32_t nx, const int8_t* ky, uint32_t ny, int8_t shift, \
                                       const uint8_t* src, uint32_t w, uint32_t h, uint32_t srcStride, uint8_t* dst, \
                                       uint32_t dstStride) \
    { \
        return nrk::corr::Drivers<K>::corrSepU8(kx, nx, ky, ny, shift, src, w, h, srcStride, dst, dstStride); \
    }

// The fixed sizes: zero taps are skipped by the row kernels, which covers
// the 17-tap form's skipping of zero outer taps with the same result.
#define NRK_CORR_SEP_FIXED(SEPNAME, K, n) \
    void SEPNAME(n)(const int16_t* knl, const int16_t* src, uint32_t w, uint32_t h, uint32_t srcStride, int16_t* tmp, \
                    int16_t* dst, uint32_t dstStride) \
    { \
        nrk::corr::Drivers<K>::corrSepS16(knl, n, src, w, h, srcStride, tmp, dst, dstStride); \
    }
