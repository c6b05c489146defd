// Image pyramids: the Gaussian builders (four generations, HALF and ORB
// scales), the float builders and the Sobel gradient builders, written once
// over a set of callees K. The portable builders (cpu/norlakPyramidC.cpp)
// pass the portable callees, the NEON builders (tamsa/norlakPyramidV.cpp)
// the NEON ones, called directly whatever mode is selected; the callees of
// the two kinds give the same results, so do the builders.
//
// Level sizes come from one place (Levels) shared with the allocators:
// halving down (first and second generations), halving up ((size + 1) >> 1)
// and the ORB chain (ceil of the octave base times 2^(-i/4), exactly; every
// fourth level becomes the next octave base).
//
// Soundness beyond the letter of the builders' definition:
// - A step the down-scaler would leave unwritten (strided operation: a
//   source level narrower than 3 or a single row) is a failure (-1,
//   NORLAK_EBADPARAM), not a success over an unwritten level.
// - A level whose stride is below its width (third and fourth generation,
//   caller's strides) is refused with NORLAK_EBADPARAM: its rows would
//   overlap and its last row run past stride x height.
// - The level-0 copy takes the image's rows, width bytes each, not height x
//   stride, which reads past the end of a tightly allocated source, nor the
//   bytes between rows, which are the caller's.
// - The gradient builders refuse a null image level (-1) and a row too long
//   for a 32-bit stride.
// - Under NORLAK_BORDER_UNDEFINED (fourth generation, HALF) the down-scaler
//   leaves the pixels whose window leaves the level unwritten, so a window
//   of the level after could take in bytes the call never wrote (a fresh
//   allocation's): each level is computed only where the window lies within
//   the pixels written in the level before. Level 1 is as the down-scaler
//   writes it; from level 2 on the unwritten border is two pixels at the
//   start and one or two at the end (see Written).
// Messages go to the log only while logging is on; results never depend on
// it.
#pragma once

#include "common/norlakArith.h"
#include "common/norlakLog.h"
#include "common/norlakPow2.h"
#include "common/norlakRemoteApi.h"
#include "cpu/norlakScale.h"
#include "cpu/norlakScaleBy2.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace nrk::pyramid {

// ---- Level sizes ---------------------------------------------------------------------

struct Size {
    uint32_t width, height;
};

// ceil(size 2^(-k/4)) for k = 1, 2, 3, and ceil(size / 2) for k = 0 (the
// next octave), exactly: the smallest n with n^4 2^k >= size^4, found
// from a double estimate by 128-bit tests. (The single-precision product of
// the size and the rounded factor was one off either way for about 4 % of
// sizes from 8119 on, and a caller sizing a level by the definition got a
// level too small for what the builders wrote.)
inline uint32_t orbSize(uint32_t size, uint32_t k)
{
    if (k == 0) return static_cast<uint32_t>((uint64_t{size} + 1) >> 1);
    using U = unsigned __int128;
    const auto fourth = [](uint64_t n) {
        const U sq = U{n} * n;
        return sq * sq;
    };
    const U s4 = fourth(size);
    // n^4 >= size^4 / 2^k, the right side rounded up (n^4 is whole).
    const U target = (s4 >> k) + ((s4 & ((U{1} << k) - 1)) != 0 ? 1 : 0);
    uint64_t n = static_cast<uint64_t>(std::ceil(static_cast<double>(size) * std::exp2(-0.25 * k)));
    n = std::min<uint64_t>(n, size);
    while (n < size && fourth(n) < target) ++n;
    while (n > 1 && fourth(n - 1) >= target) --n;
    return static_cast<uint32_t>(n);
}

class Levels {
  public:
    enum Rule { kHalfDown, kHalfUp, kOrb };
    Levels(Rule rule, Size base) : rule_(rule), octave_(base) {}

    // The size of level i >= 1, given level i - 1.
    Size next(uint32_t i, Size prev)
    {
        switch (rule_) {
        case kHalfDown:
            return {prev.width >> 1, prev.height >> 1};
        case kHalfUp:
            return {nrk::by2::halfUp(prev.width), nrk::by2::halfUp(prev.height)};
        default: {
            const Size r{orbSize(octave_.width, i & 3), orbSize(octave_.height, i & 3)};
            if ((i & 3) == 0) octave_ = r;
            return r;
        }
        }
    }

  private:
    Rule rule_;
    Size octave_;
};

// ---- Messages ------------------------------------------------------------------------

enum class Message { kAssert, kNull, kMismatch };

// The records name the caller's call.
inline void report(Message m, int line)
{
    if ((static_cast<uint8_t>(loadRelaxed(libLogPrint)) & 1) == 0) return;
    const char* name = callerEntry();
    switch (m) {
    case Message::kAssert:
        logFormat(kLogError, kTagRuntime, "Assert failure in %s : line no: %d", name, line);
        break;
    case Message::kNull:
        logFormat(kLogError, kTagRuntime, "Null pointer exception in %s : line no: %d", name, line);
        break;
    case Message::kMismatch:
        logFormat(kLogError, kTagRuntime, "Source Width/Height/Stride mismatch with Pyramid base in %s : line no: %d",
                  name, line);
        break;
    }
}

// Lines of the argument test, the level test and the null-level test of the
// halving builders.
struct HalvingLines {
    int arguments, divisible, nullLevel;
};
inline constexpr HalvingLines kFirstLines{147, 149, 164};
inline constexpr HalvingLines kSecondLines{182, 184, 204};

// ---- First and second generations (8-bit and float) ------------------------------------

inline void setBase(nrkPyramidLevel& l, const void* p, uint32_t w, uint32_t h, uint32_t)
{
    l = {const_cast<void*>(p), w, h};
}
inline void setBase(nrkPyramidLevel_v2& l, const void* p, uint32_t w, uint32_t h, uint32_t stride)
{
    l = {const_cast<void*>(p), w, h, stride};
}

// Level 0 aliases the base; each further level is the one before halved,
// packed rows of elementSize-byte pixels (the second generation stores the
// stride). step(from, to) down-scales one level into the next and is false
// when it cannot write the level.
template <class Level, class Step>
int32_t halvingPyramid(const HalvingLines& lines, const void* base, uint32_t w, uint32_t h,
                       uint32_t stride, uint32_t numLevels, Level* pyr, uint32_t elementSize, Step step)
{
    if (!base || !numLevels || !h || !w || !pyr) {
        report(Message::kAssert, lines.arguments);
        return -1;
    }
    // Exact: with more than 32 levels no size divides (a count taken modulo
    // 32 let every size pass, and the halved-down levels were then written
    // as the down-scaler halves them, up, past their ends).
    if (!multipleOfPow2(w, numLevels - 1) || !multipleOfPow2(h, numLevels - 1)) {
        report(Message::kAssert, lines.divisible);
        return -1;
    }
    setBase(pyr[0], base, w, h, stride);
    Levels sizes(Levels::kHalfDown, {w, h});
    for (uint32_t i = 0; i + 1 < numLevels; ++i) {
        Level& from = pyr[i];
        Level& to = pyr[i + 1];
        const Size s = sizes.next(i + 1, {from.width, from.height});
        to.width = s.width;
        to.height = s.height;
        if constexpr (requires { to.stride; }) {
            const uint64_t packed = uint64_t{s.width} * elementSize;
            if (packed > UINT32_MAX) return -1;
            to.stride = static_cast<uint32_t>(packed);
        }
        if (!to.ptr || !from.ptr) {
            report(Message::kNull, lines.nullLevel);
            return -1;
        }
        if (!step(from, to)) return -1;
    }
    return 0;
}

// ---- Third and fourth generations ------------------------------------------------------

// The source's rows into a caller's level 0 of the same geometry: row
// payloads only (the bytes between rows are the caller's, e.g. the rest of a
// larger image the level is a window of), in the order that keeps
// overlapping rows intact.
inline void copyRows(uint8_t* dst, const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride)
{
    for (uint32_t k = 0; k < h; ++k) {
        const size_t r = dst < src ? k : h - 1 - k;
        std::memmove(dst + r * stride, src + r * stride, w);
    }
}

// One axis of the pixels a level holds under NORLAK_BORDER_UNDEFINED:
// indices begin .. end-1 (level 0: all). A pixel x of the next level is
// centred on 2x; its window 2x-2 .. 2x+2 lies within them from x =
// ceil(begin / 2) + 1 up to the x with 2x + 2 = end - 1, i.e. the next
// level holds (ceil(begin / 2) + 1) .. ((end - 1) / 2 - 1). Level 1 leaves
// one pixel at either end; a level k >= 2 two at the start and, at the end,
// one while levels 1 .. k-1 all have even sizes on that axis, else two.
struct Written {
    uint32_t begin, end;

    // The sub-image read for the next level starts at the first even index
    // at or after begin: its pixel 1 is the first whose window starts there
    // or later, and the down-scaler's own rule (window inside the image)
    // then gives exactly the pixels above.
    uint32_t origin() const { return begin + (begin & 1); }
    uint32_t extent() const { return end > origin() ? end - origin() : 0; }
    Written next() const
    {
        const uint32_t b = origin() / 2 + 1, e = end >= 3 ? (end - 1) / 2 : 0;
        return {b, e > b ? e : b};
    }
};

// The next level from the written pixels of `from` under UNDEFINED. A level
// below 5 pixels either way is refused as the down-scaler refuses it, before
// anything is written; a written part below 5 has no window and gives an
// empty level.
template <class K>
nrkStatus halveWritten(const nrkPyramidLevel_v2& from, Written& cols, Written& rows, uint8_t* out, uint32_t outStride,
                       uint8_t value)
{
    if (from.width < 5 || from.height < 5) return NORLAK_EBADPARAM;
    const uint32_t x0 = cols.origin(), y0 = rows.origin(), sw = cols.extent(), sh = rows.extent();
    cols = cols.next();
    rows = rows.next();
    if (sw < 5 || sh < 5) return NORLAK_SUCCESS;
    const uint8_t* in = static_cast<const uint8_t*>(from.ptr) + size_t{y0} * from.stride + x0;
    return K::down3(in, sw, sh, from.stride, out + size_t{y0 / 2} * outStride + x0 / 2, outStride,
                    NORLAK_BORDER_UNDEFINED, value);
}

template <class K>
nrkStatus gaussianPyramid(bool fourth, const uint8_t* src, uint32_t w, uint32_t h, uint32_t stride,
                          uint32_t numLevels, nrkPyramidScale scale, nrkPyramidLevel_v2* pyr, nrkBorderType border,
                          uint8_t value)
{
    const int mismatchLine = fourth ? 333 : 231, halfLine = fourth ? 362 : 260, orbLine = fourth ? 399 : 293;
    nrkPyramidLevel_v2& base = pyr[0];
    if (!base.ptr) {
        base = {const_cast<uint8_t*>(src), w, h, stride};
    } else {
        if (base.width != w || base.height != h || base.stride != stride) {
            report(Message::kMismatch, mismatchLine);
            return NORLAK_EFAIL;
        }
        if (base.ptr != src) copyRows(static_cast<uint8_t*>(base.ptr), src, w, h, stride);
    }

    // ORB: each level is the level before smoothed into the scratch image
    // (rows srcWidth apart; no level is larger than the source) and
    // resampled by nearest neighbour.
    const bool half = scale == NORLAK_PYRAMID_SCALE_HALF;
    const nrk::scale::Scratch smoothed = half ? nrk::scale::Scratch() : nrk::scale::Scratch(uint64_t{w} * h, 16);
    if (!half && !smoothed) return NORLAK_ENORES;
    Levels sizes(half ? Levels::kHalfUp : Levels::kOrb, {w, h});
    const bool undefined = fourth && half && border == NORLAK_BORDER_UNDEFINED;
    Written cols{0, w}, rows{0, h};
    for (uint32_t i = 1; i < numLevels; ++i) {
        const nrkPyramidLevel_v2& from = pyr[i - 1];
        nrkPyramidLevel_v2& to = pyr[i];
        const Size s = sizes.next(i, {from.width, from.height});
        to.width = s.width;
        to.height = s.height;
        if (!to.ptr || !from.ptr) {
            report(Message::kNull, half ? halfLine : orbLine);
            return NORLAK_ENORES;
        }
        if (to.stride < to.width) return NORLAK_EBADPARAM;
        const uint8_t* in = static_cast<const uint8_t*>(from.ptr);
        uint8_t* out = static_cast<uint8_t*>(to.ptr);
        nrkStatus st = NORLAK_SUCCESS;
        if (!half) {
            K::blur(in, from.width, from.height, from.stride, smoothed.as<uint8_t>(), w, 1);
            st = K::resize(smoothed.as<uint8_t>(), from.width, from.height, w, out, to.width, to.height, to.stride,
                           NORLAK_INTERPOLATION_TYPE_NEAREST_NEIGHBOR);
        } else if (undefined) {
            st = halveWritten<K>(from, cols, rows, out, to.stride, value);
        } else if (fourth) {
            st = K::down3(in, from.width, from.height, from.stride, out, to.stride, border, value);
        } else if (nrk::by2::stridedWrites(from.width, from.height)) {
            K::down2(in, from.width, from.height, from.stride, out, to.stride);
        } else {
            st = NORLAK_EBADPARAM;
        }
        if (st != NORLAK_SUCCESS) return st;
    }
    return NORLAK_SUCCESS;
}

// The callees of one kind: the three 5x5 down-scalers, the 5x5 blur, the
// general resize and the three Sobel gradients.
template <auto Down, auto Down2, auto Down3, auto Blur, auto Resize, auto GradF32, auto GradS16, auto GradS8>
struct Callees {
    static constexpr auto down = Down;
    static constexpr auto down2 = Down2;
    static constexpr auto down3 = Down3;
    static constexpr auto blur = Blur;
    static constexpr auto resize = Resize;
    static constexpr auto gradF32 = GradF32;
    static constexpr auto gradS16 = GradS16;
    static constexpr auto gradS8 = GradS8;
};

// ---- Sobel gradient pyramids -------------------------------------------------------------

// Sizes follow level 0 of the image pyramid by halving; each level's
// gradients go to planes laid out like it (packed rows of E).
template <class E, class G>
int32_t gradientPyramid(const nrkPyramidLevel* img, nrkPyramidLevel* dx, nrkPyramidLevel* dy, uint32_t numLevels,
                        G gradient)
{
    if (numLevels == 0) return 0;
    uint32_t w = img[0].width, h = img[0].height;
    for (uint32_t i = 0; i < numLevels; ++i) {
        dx[i].width = dy[i].width = w;
        dx[i].height = dy[i].height = h;
        if (!dx[i].ptr || !dy[i].ptr || !img[i].ptr) return -1;
        const uint64_t rowBytes = uint64_t{w} * sizeof(E);
        if (rowBytes > UINT32_MAX) return -1;
        gradient(static_cast<const uint8_t*>(img[i].ptr), w, h, w, static_cast<E*>(dx[i].ptr),
                 static_cast<E*>(dy[i].ptr), static_cast<uint32_t>(rowBytes));
        w >>= 1;
        h >>= 1;
    }
    return 0;
}

} // namespace nrk::pyramid

// The seven builders of one kind over its callees K.
#define NRK_PYRAMID_BUILDERS(K, v1, v2, v3, v4, gradientF32, gradientS16, gradientS8) \
    int32_t v1(const uint8_t* base, uint32_t baseWidth, uint32_t baseHeight, uint32_t numLevels, \
               nrkPyramidLevel* pyramid) \
    { \
        return nrk::pyramid::halvingPyramid( \
            nrk::pyramid::kFirstLines, base, baseWidth, baseHeight, baseWidth, numLevels, pyramid, 1, \
            [](const nrkPyramidLevel& from, nrkPyramidLevel& to) { \
                K::down(static_cast<const uint8_t*>(from.ptr), from.width, from.height, \
                        static_cast<uint8_t*>(to.ptr)); \
                return true; \
            }); \
    } \
    int32_t v2(const uint8_t* base, uint32_t baseWidth, uint32_t baseHeight, uint32_t baseStride, uint32_t numLevels, \
               nrkPyramidLevel_v2* pyramid) \
    { \
        return nrk::pyramid::halvingPyramid( \
            nrk::pyramid::kSecondLines, base, baseWidth, baseHeight, baseStride, numLevels, pyramid, 1, \
            [](const nrkPyramidLevel_v2& from, nrkPyramidLevel_v2& to) { \
                if (to.width && to.height && !nrk::by2::stridedWrites(from.width, from.height)) return false; \
                K::down2(static_cast<const uint8_t*>(from.ptr), from.width, from.height, from.stride, \
                         static_cast<uint8_t*>(to.ptr), to.stride); \
                return true; \
            }); \
    } \
    nrkStatus v3(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numLevels, \
                 nrkPyramidScale scale, nrkPyramidLevel_v2* pyramidGaussian) \
    { \
        return nrk::pyramid::gaussianPyramid<K>(false, src, srcWidth, srcHeight, srcStride, numLevels, \
                                                scale, pyramidGaussian, NORLAK_BORDER_UNDEFINED, 0); \
    } \
    nrkStatus v4(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride, uint32_t numLevels, \
                 nrkPyramidScale scale, nrkPyramidLevel_v2* pyramidGaussian, nrkBorderType borderType, \
                 uint8_t borderValue) \
    { \
        return nrk::pyramid::gaussianPyramid<K>(true, src, srcWidth, srcHeight, srcStride, numLevels, \
                                                scale, pyramidGaussian, borderType, borderValue); \
    } \
    int32_t gradientF32(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, \
                    uint32_t numLevels) \
    { \
        return nrk::pyramid::gradientPyramid<float32_t>(imgPyr, dxPyr, dyPyr, numLevels, K::gradF32); \
    } \
    int32_t gradientS16(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, \
                    uint32_t numLevels) \
    { \
        return nrk::pyramid::gradientPyramid<int16_t>(imgPyr, dxPyr, dyPyr, numLevels, K::gradS16); \
    } \
    int32_t gradientS8(const nrkPyramidLevel* imgPyr, nrkPyramidLevel* dxPyr, nrkPyramidLevel* dyPyr, uint32_t numLevels) \
    { \
        return nrk::pyramid::gradientPyramid<int8_t>(imgPyr, dxPyr, dyPyr, numLevels, K::gradS8); \
    }
