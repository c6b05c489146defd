// Channel combination and extraction: the scalar row bodies (the NEON
// kernels finish each row with them), the image walks, and the extraction
// plans with their argument rules, shared by the portable module
// (norlakChannelC) and the NEON module (norlakChannelV).
//
// Every extraction is a plain byte copy: output byte k of a row is byte
// step * k + offset of the source row (step 1 to 4, offset below step), so
// a row reads nothing past its last source pixel. A plan says which plane,
// which step and offset, how many output bytes a row and how many rows; the
// six kernels and nrkChannelExtractu8C differ only in how they make it.
#pragma once

#include "common/norlakLog.h"

#include <norlak/norlak.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nrk::channel {

// ---- Row bodies ---------------------------------------------------------------

// dst[k] = src[Step * k] for k0 <= k < n (src already at the channel's
// offset).
template <unsigned Step>
inline void pickFrom(const uint8_t* src, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k) dst[k] = src[Step * k];
}

// dst[N k + c] = plane c [k] for k0 <= k < n.
template <unsigned N>
inline void combineFrom(const uint8_t* const* planes, uint8_t* dst, size_t k0, size_t n)
{
    for (size_t k = k0; k < n; ++k)
        for (unsigned c = 0; c < N; ++c) dst[N * k + c] = planes[c][k];
}

// ---- Extraction plans ---------------------------------------------------------

// A row kernel of one step and offset: n output bytes from the row whose
// first pixel is at pixels.
using PickRow = void (*)(const uint8_t* pixels, uint8_t* dst, uint32_t n);

// The kernels of one kind, [step][offset].
struct PickRows {
    PickRow at[5][4];
};

struct Pick {
    const uint8_t* src;
    size_t srcStride;
    unsigned step, offset;
    uint32_t width; // output bytes a row
    uint32_t rows;
    uint8_t* dst;
    size_t dstStride;
};

inline size_t orPacked(uint32_t stride, size_t packed) { return stride ? stride : packed; }

inline void walk(const Pick& p, const PickRows& rows)
{
    if (p.width == 0) return;
    const PickRow row = p.step == 1 ? nullptr : rows.at[p.step][p.offset];
    for (size_t r = 0; r < p.rows; ++r) {
        const uint8_t* s = p.src + r * p.srcStride;
        uint8_t* d = p.dst + r * p.dstStride;
        if (row)
            row(s, d, p.width);
        else
            std::memcpy(d, s + p.offset, p.width);
    }
}

// Selector to channel number in a layout: Y, U, V (8 .. 10) to 0 .. 2 for
// the YCbCr layouts, R, G, B, A (4 .. 7) to 0 .. 3 for the RGB ones, and the
// numbers 0 .. channels-1 themselves; -1 when the layout has no such
// channel.
inline int yuvChannel(nrkChannelType c)
{
    const uint32_t v = static_cast<uint32_t>(c);
    if (v <= NORLAK_CHANNEL_2) return static_cast<int>(v);
    if (v >= NORLAK_CHANNEL_Y && v <= NORLAK_CHANNEL_V) return static_cast<int>(v - NORLAK_CHANNEL_Y);
    return -1;
}
inline int rgbChannel(nrkChannelType c, uint32_t channels)
{
    const uint32_t v = static_cast<uint32_t>(c);
    if (v < channels) return static_cast<int>(v);
    if (v >= NORLAK_CHANNEL_R && v < NORLAK_CHANNEL_R + channels) return static_cast<int>(v - NORLAK_CHANNEL_R);
    return -1;
}

// A broken rule: its line and condition text, as the log shows them.
struct Rule {
    int line;
    const char* text;
};

inline constexpr Rule kRgbRule{177, "(srcStride >= srcWidth*3) && (dstStride >= srcWidth) && (((srcChannel >= "
                                    "NORLAK_CHANNEL_0)&&(srcChannel <= NORLAK_CHANNEL_2)) || ((srcChannel >= "
                                    "NORLAK_CHANNEL_R)&&(srcChannel <= NORLAK_CHANNEL_B)))"};
inline constexpr Rule kRgbaRule{225, "(srcStride >= srcWidth*4) && (dstStride >= srcWidth) && (srcChannel >= "
                                     "NORLAK_CHANNEL_0) && (srcChannel <= NORLAK_CHANNEL_A)"};
inline constexpr const char* kSemiPlanarText =
    "src2 && (src2Stride >= srcWidth ) && (src1Stride >= srcWidth ) && !(srcHeight & 0x1) && !(srcWidth & 0x1) && "
    "(((srcChannel >= NORLAK_CHANNEL_0) && (srcChannel <= NORLAK_CHANNEL_2)) || ((srcChannel >= NORLAK_CHANNEL_Y) "
    "&& (srcChannel <= NORLAK_CHANNEL_V)))";
inline constexpr Rule kNv12Rule{277, kSemiPlanarText};
inline constexpr Rule kNv21Rule{345, kSemiPlanarText};
inline constexpr const char* kPackedText =
    "( srcStride >= srcWidth*2) && !(srcWidth & 0x1) && (((srcChannel >= NORLAK_CHANNEL_0) && (srcChannel <= "
    "NORLAK_CHANNEL_2)) || ((srcChannel >= NORLAK_CHANNEL_Y) && (srcChannel <= NORLAK_CHANNEL_V)))";
inline constexpr Rule kUyvyRule{409, kPackedText};
inline constexpr Rule kYuyvRule{499, kPackedText};
// The destination rule of the four YCbCr kernels: a row holds the output
// row (srcWidth luma bytes or srcWidth/2 chroma bytes), 0 meaning packed.
inline constexpr const char* kLumaRowText = "dstStride >= srcWidth";
inline constexpr const char* kChromaRowText = "dstStride >= srcWidth/2";

// Logs "%s@%d: %s Assertion failed" for the rule, from the NEON module's
// point of view, whichever kind ran it.
void ruleBroken(int line, const char* text);

// The plan of a kernel, or the rule that it breaks (plan left unset).
struct Planned {
    bool ok;
    Rule broken;
};

inline Planned planned() { return {true, {0, nullptr}}; }

// Luma plane (channel 0) or chroma plane of 4:2:0 pairs: CrFirst for NV21.
template <bool CrFirst>
Planned planSemiPlanar(Rule rule, const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, uint32_t src1Stride,
                       const uint8_t* src2, uint32_t src2Stride, nrkChannelType srcChannel, uint8_t* dst,
                       uint32_t dstStride, Pick& p)
{
    const size_t s1 = orPacked(src1Stride, srcWidth), s2 = orPacked(src2Stride, srcWidth);
    const int c = yuvChannel(srcChannel);
    if (!(src2 && s2 >= srcWidth && s1 >= srcWidth && srcHeight % 2 == 0 && srcWidth % 2 == 0 && c >= 0))
        return {false, rule};
    const uint32_t width = c == 0 ? srcWidth : srcWidth / 2;
    const size_t ds = orPacked(dstStride, width);
    if (ds < width) return {false, {rule.line, c == 0 ? kLumaRowText : kChromaRowText}};
    if (c == 0)
        p = {src1, s1, 1, 0, width, srcHeight, dst, ds};
    else
        p = {src2, s2, 2, static_cast<unsigned>(c - 1) ^ (CrFirst ? 1u : 0u), width, srcHeight / 2, dst, ds};
    return planned();
}

// Packed 4:2:2: LumaFirst for YUYV (Y U Y V), else UYVY (U Y V Y).
template <bool LumaFirst>
Planned planPacked422(Rule rule, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                      nrkChannelType srcChannel, uint8_t* dst, uint32_t dstStride, Pick& p)
{
    const size_t s = orPacked(srcStride, 2 * size_t{srcWidth});
    const int c = yuvChannel(srcChannel);
    if (!(s >= 2 * size_t{srcWidth} && srcWidth % 2 == 0 && c >= 0)) return {false, rule};
    const uint32_t width = c == 0 ? srcWidth : srcWidth / 2;
    const size_t ds = orPacked(dstStride, width);
    if (ds < width) return {false, {rule.line, c == 0 ? kLumaRowText : kChromaRowText}};
    if (c == 0)
        p = {src, s, 2, LumaFirst ? 0u : 1u, width, srcHeight, dst, ds};
    else
        p = {src, s, 4, (LumaFirst ? 1u : 0u) + 2 * static_cast<unsigned>(c - 1), width, srcHeight, dst, ds};
    return planned();
}

// Interleaved RGB (Channels 3) or RGBA (4). The destination stride is taken
// as given: 0 breaks the rule.
template <unsigned Channels>
Planned planRgb(Rule rule, const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, uint32_t srcStride,
                nrkChannelType srcChannel, uint8_t* dst, uint32_t dstStride, Pick& p)
{
    const size_t s = orPacked(srcStride, Channels * size_t{srcWidth});
    const int c = rgbChannel(srcChannel, Channels);
    if (!(s >= Channels * size_t{srcWidth} && dstStride >= srcWidth && c >= 0)) return {false, rule};
    p = {src, s, Channels, static_cast<unsigned>(c), srcWidth, srcHeight, dst, dstStride};
    return planned();
}

// ---- The six kernels, one expansion per kind ----------------------------------

// Each kernel plans, logs a broken rule (writing nothing) or walks the plan
// with the row kernels of its kind.
inline void run(const Planned& planned, const Pick& p, const PickRows& rows)
{
    if (!planned.ok) {
        ruleBroken(planned.broken.line, planned.broken.text);
        return;
    }
    walk(p, rows);
}

} // namespace nrk::channel

// One kernel of each argument shape: semi-planar (luma and chroma planes)
// or one plane, planned by plan(rule, arguments..., pick).
#define NRK_CHANNEL_SEMI_PLANAR_KERNEL(format, S, rows, plan, rule) \
    void inrkChannelExtractFrom##format##_##S(const uint8_t* src1, uint32_t srcWidth, uint32_t srcHeight, \
                                              uint32_t src1Stride, const uint8_t* src2, uint32_t src2Stride, \
                                              nrkChannelType srcChannel, uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::channel::Pick p{}; \
        run(plan(rule, src1, srcWidth, srcHeight, src1Stride, src2, src2Stride, srcChannel, dst, dstStride, p), p, \
            rows); \
    }
#define NRK_CHANNEL_ONE_PLANE_KERNEL(format, S, rows, plan, rule) \
    void inrkChannelExtractFrom##format##_##S(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight, \
                                              uint32_t srcStride, nrkChannelType srcChannel, uint8_t* dst, \
                                              uint32_t dstStride) \
    { \
        nrk::channel::Pick p{}; \
        run(plan(rule, src, srcWidth, srcHeight, srcStride, srcChannel, dst, dstStride, p), p, rows); \
    }

// The six kernels of kind S over its row kernels.
#define NRK_CHANNEL_EXTRACT_KERNELS(S, rows) \
    NRK_CHANNEL_SEMI_PLANAR_KERNEL(NV12, S, rows, nrk::channel::planSemiPlanar<false>, nrk::channel::kNv12Rule) \
    NRK_CHANNEL_SEMI_PLANAR_KERNEL(NV21, S, rows, nrk::channel::planSemiPlanar<true>, nrk::channel::kNv21Rule) \
    NRK_CHANNEL_ONE_PLANE_KERNEL(UYVY, S, rows, nrk::channel::planPacked422<false>, nrk::channel::kUyvyRule) \
    NRK_CHANNEL_ONE_PLANE_KERNEL(YUYV, S, rows, nrk::channel::planPacked422<true>, nrk::channel::kYuyvRule) \
    NRK_CHANNEL_ONE_PLANE_KERNEL(RGB, S, rows, nrk::channel::planRgb<3>, nrk::channel::kRgbRule) \
    NRK_CHANNEL_ONE_PLANE_KERNEL(RGBA, S, rows, nrk::channel::planRgb<4>, nrk::channel::kRgbaRule)

// The RGB and RGBA helper pointers keep their C kernels in every mode, so
// nothing in the library reaches these two NEON kernels; exported for the
// tests that compare them with the C ones.
NRK_INTERNAL_API void inrkChannelExtractFromRGB_V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                                  uint32_t srcStride, nrkChannelType srcChannel, uint8_t* dst,
                                                  uint32_t dstStride);
NRK_INTERNAL_API void inrkChannelExtractFromRGBA_V(const uint8_t* src, uint32_t srcWidth, uint32_t srcHeight,
                                                   uint32_t srcStride, nrkChannelType srcChannel, uint8_t* dst,
                                                   uint32_t dstStride);

// ---- Combination ----------------------------------------------------------------

namespace nrk::channel {

// Interleaves N planes into dst row by row through row(planes, dst, n); a
// zero stride is the packed row. Packed planes and output are one long row
// when its length fits the kernel's argument.
template <unsigned N, class Row>
inline void combineImage(const uint8_t* const (&planes)[N], const uint32_t (&strides)[N], uint8_t* dst,
                         uint32_t dstStride, uint32_t w, uint32_t h, Row row)
{
    size_t s[N];
    bool packed = true;
    for (unsigned c = 0; c < N; ++c) {
        s[c] = orPacked(strides[c], w);
        packed = packed && s[c] == w;
    }
    const size_t ds = orPacked(dstStride, N * size_t{w});
    if (packed && ds == N * size_t{w} && size_t{w} * h <= UINT32_MAX) {
        row(planes, dst, static_cast<uint32_t>(size_t{w} * h));
        return;
    }
    for (size_t r = 0; r < h; ++r) {
        const uint8_t* rowPlanes[N];
        for (unsigned c = 0; c < N; ++c) rowPlanes[c] = planes[c] + r * s[c];
        row(rowPlanes, dst + r * ds, w);
    }
}

} // namespace nrk::channel

// Row kernels of the 3- and 4-plane combinations (C and NEON).
void combine3RowC(const uint8_t* const* planes, uint8_t* dst, uint32_t n);
void combine4RowC(const uint8_t* const* planes, uint8_t* dst, uint32_t n);
void combine3RowV(const uint8_t* const* planes, uint8_t* dst, uint32_t n);
void combine4RowV(const uint8_t* const* planes, uint8_t* dst, uint32_t n);

// The members of the 3- and 4-plane combinations in kind S, over the row
// kernels of that kind.
#define NRK_CHANNEL_COMBINE_MEMBERS(S) \
    nrkStatus nrkChannelCombine3Planesu8##S(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, \
                                            const uint8_t* src2, uint32_t src2Stride, const uint8_t* src3, \
                                            uint32_t src3Stride, uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::channel::combineImage<3>({src1, src2, src3}, {src1Stride, src2Stride, src3Stride}, dst, dstStride, \
                                      width, height, combine3Row##S); \
        return NORLAK_SUCCESS; \
    } \
    nrkStatus nrkChannelCombine4Planesu8##S(const uint8_t* src1, uint32_t width, uint32_t height, uint32_t src1Stride, \
                                            const uint8_t* src2, uint32_t src2Stride, const uint8_t* src3, \
                                            uint32_t src3Stride, const uint8_t* src4, uint32_t src4Stride, \
                                            uint8_t* dst, uint32_t dstStride) \
    { \
        nrk::channel::combineImage<4>({src1, src2, src3, src4}, {src1Stride, src2Stride, src3Stride, src4Stride}, \
                                      dst, dstStride, width, height, combine4Row##S); \
        return NORLAK_SUCCESS; \
    }
