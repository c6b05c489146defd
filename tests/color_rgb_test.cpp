// RGB packings, YCbCr to and from RGB, the single-buffer YUV and YCrCb
// 4:2:0 conversions, gray, interleaved YCrCb and the Cb/Cr swap: every
// conversion against a per-pixel model written from its definition, C
// against NEON on awkward geometries with guard bytes, the stated values,
// sweeps of the matrices over every luma at extreme chroma (vector lanes
// included), round trips, odd sizes and the OpenCV cross-checks.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/logCapture.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <tuple>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;

// ---- Reference rules, written from the definitions ---------------------------------

struct Px {
    int r, g, b, a;
};

int clamp255(int v) { return std::clamp(v, 0, 255); }
// Arithmetic shift (floor division by 2^n) of a signed sum.
int floorShift(int v, int n) { return v >= 0 ? v >> n : -((-v + (1 << n) - 1) >> n); }

enum class Fmt { RGB565, BGR565, RGB888, BGR888, RGBA8888, BGRA8888 };

size_t bytesOf(Fmt f)
{
    switch (f) {
    case Fmt::RGB565:
    case Fmt::BGR565: return 2;
    case Fmt::RGB888:
    case Fmt::BGR888: return 3;
    default: return 4;
    }
}

Px decode(Fmt f, const uint8_t* p)
{
    switch (f) {
    case Fmt::RGB565:
    case Fmt::BGR565: {
        const int w = p[0] | p[1] << 8, lo = (w & 31) << 3, g = ((w >> 5) & 63) << 2, hi = (w >> 11) << 3;
        return f == Fmt::RGB565 ? Px{lo, g, hi, 255} : Px{hi, g, lo, 255};
    }
    case Fmt::RGB888: return {p[0], p[1], p[2], 255};
    case Fmt::BGR888: return {p[2], p[1], p[0], 255};
    case Fmt::RGBA8888: return {p[0], p[1], p[2], p[3]};
    default: return {p[2], p[1], p[0], p[3]};
    }
}

void encode(Fmt f, Px c, uint8_t* p)
{
    auto word = [&](int lo, int hi) {
        const int w = (lo >> 3) | (c.g >> 2) << 5 | (hi >> 3) << 11;
        p[0] = static_cast<uint8_t>(w);
        p[1] = static_cast<uint8_t>(w >> 8);
    };
    const Bytes rgba{static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
                     static_cast<uint8_t>(c.a)};
    switch (f) {
    case Fmt::RGB565: word(c.r, c.b); break;
    case Fmt::BGR565: word(c.b, c.r); break;
    case Fmt::RGB888: std::memcpy(p, rgba.data(), 3); break;
    case Fmt::RGBA8888: std::memcpy(p, rgba.data(), 4); break;
    case Fmt::BGR888:
    case Fmt::BGRA8888:
        p[0] = rgba[2];
        p[1] = rgba[1];
        p[2] = rgba[0];
        if (f == Fmt::BGRA8888) p[3] = rgba[3];
        break;
    }
}

Px jfif(int y, int cb, int cr)
{
    cb -= 128;
    cr -= 128;
    return {clamp255(floorShift(256 * y + 359 * cr + 128, 8)), clamp255(floorShift(256 * y - 88 * cb - 183 * cr + 128, 8)),
            clamp255(floorShift(256 * y + 454 * cb + 128, 8)), 255};
}

Px bt601Q10(int y, int cb, int cr)
{
    cb -= 128;
    cr -= 128;
    const int l = std::max(y - 16, 0) * 1192;
    auto ch = [](int v) { return std::clamp(v, 0, 0x3FFFF) >> 10; };
    return {ch(l + 1634 * cr), ch(l - 833 * cr - 400 * cb), ch(l + 2066 * cb), 255};
}

Px bt601Q8(int y, int cb, int cr)
{
    cb -= 128;
    cr -= 128;
    const int l = 298 * y - 4768;
    return {clamp255(floorShift(l + 409 * cr, 8)), clamp255(floorShift(l - 100 * cb - 208 * cr, 8)),
            clamp255(floorShift(l + 517 * cb, 8)), 255};
}

// RGB to YCbCr: the inverse full-range matrix in Q8, rounded half up.
int lumaOf(Px c) { return (77 * c.r + 150 * c.g + 29 * c.b + 128) >> 8; }
int cbOf(Px c) { return clamp255(floorShift(128 * c.b - 43 * c.r - 85 * c.g + 128, 8) + 128); }
int crOf(Px c) { return clamp255(floorShift(128 * c.r - 107 * c.g - 21 * c.b + 128, 8) + 128); }

// ---- YCbCr image shapes --------------------------------------------------------------

struct YuvFmt {
    int sub; // 444, 422 or 420
    bool planar;
};

uint32_t chromaRows(YuvFmt f, uint32_t h) { return f.sub == 420 ? (h + 1) / 2 : h; }
// Bytes of a chroma row as the entries take it: ceil(w/2) planar samples,
// ceil(w/2) whole pairs (the entries refuse a pair row of an odd srcWidth
// bytes).
size_t chromaRowBytes(YuvFmt f, uint32_t w)
{
    if (f.planar) return f.sub == 444 ? w : (w + 1) / 2;
    return f.sub == 444 ? 2 * size_t{w} : 2 * ((size_t{w} + 1) / 2);
}

std::vector<PlaneShape> yuvShapes(YuvFmt f, uint32_t w, uint32_t h, Layout layout)
{
    std::vector<PlaneShape> shapes{{w, h, layout}};
    for (int i = 0; i < (f.planar ? 2 : 1); ++i) shapes.push_back({chromaRowBytes(f, w), chromaRows(f, h), layout});
    return shapes;
}

std::vector<Plane> yuvImage(YuvFmt f, uint32_t w, uint32_t h, Layout layout, uint32_t seed, Plane::Kind kind)
{
    std::vector<Plane> planes;
    for (const PlaneShape& s : yuvShapes(f, w, h, layout)) planes.emplace_back(s.rowBytes, s.rows, s.layout, seed++, kind);
    return planes;
}

// Chroma of pixel (r, j): 4:2:x pixels 2i and 2i+1 share sample i. A pair
// that would reach past the chroma stride is not read: the pixel takes the
// last whole pair inside it, or the single byte and 128 when there is none.
void chromaOf(YuvFmt f, const std::vector<Plane>& img, uint32_t w, uint32_t r, uint32_t j, int& cb, int& cr)
{
    const size_t row = f.sub == 420 ? r / 2 : r;
    size_t i = f.sub == 444 ? j : j / 2;
    if (f.planar) {
        cb = img[1].row(row)[i];
        cr = img[2].row(row)[i];
        return;
    }
    const uint8_t* c = img[1].row(row);
    const size_t whole = std::min<size_t>(f.sub == 444 ? w : (w + 1) / 2, img[1].stride() / 2);
    if (whole == 0) {
        cb = c[0];
        cr = 128;
        return;
    }
    i = std::min(i, whole - 1);
    cb = c[2 * i];
    cr = c[2 * i + 1];
}

// ---- Calls ----------------------------------------------------------------------------

// The member a binding selects (the slot of the kind in the selection table).
template <class M>
M selected(M (&slots)[NRK_IMPL_MAX], NRK_API_INDEX index)
{
    return slots[nrkImplTable[index]];
}
template <class M>
M selectedInternal(M (&slots)[NRK_IMPL_MAX], NRK_INTERNAL_API_INDEX index)
{
    return slots[nrkInternalImplTable[index]];
}


using PackEntry = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t);
using PlanarToRgb = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t,
                             uint32_t, uint8_t*, uint32_t);
using PseudoToRgb = void (*)(const uint8_t*, const uint8_t*, uint32_t, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t);
using RgbToPlanar = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint8_t*, uint8_t*, uint32_t,
                             uint32_t, uint32_t);
using RgbToPseudo = void (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint8_t*, uint32_t, uint32_t);

// Strides of planes as passed: their own, or 0 for every plane.
uint32_t strideOf(const Plane& p, bool zero) { return zero ? 0 : p.stride(); }

struct YuvToRgb {
    const char* name;
    YuvFmt from;
    Fmt to;
    PlanarToRgb planar;
    PseudoToRgb pseudo;
    PseudoToRgb (*pseudoMember)(); // the pseudo-planar member the binding selects

    void call(const std::vector<Plane>& s, Plane& d, uint32_t w, uint32_t h, bool zero = false) const
    {
        if (planar)
            planar(s[0].data(), s[1].data(), s[2].data(), w, h, strideOf(s[0], zero), strideOf(s[1], zero),
                   strideOf(s[2], zero), d.data(), strideOf(d, zero));
        else
            pseudo(s[0].data(), s[1].data(), w, h, strideOf(s[0], zero), strideOf(s[1], zero), d.data(),
                   strideOf(d, zero));
    }
};

void PrintTo(const YuvToRgb& c, std::ostream* os) { *os << c.name; }

#define YUV_TO_RGB_PLANAR(sub, out) \
    YuvToRgb \
    { \
        "YCbCr" #sub "PlanarTo" #out, {sub, true}, Fmt::out, nrkColorYCbCr##sub##PlanarTo##out##u8, nullptr, nullptr \
    }
#define YUV_TO_RGB_PSEUDO(sub, out) \
    YuvToRgb \
    { \
        "YCbCr" #sub "PseudoPlanarTo" #out, {sub, false}, Fmt::out, nullptr, \
            nrkColorYCbCr##sub##PseudoPlanarTo##out##u8, []() -> PseudoToRgb { \
                return selected(nrkFuncTable.nrkColorYCbCr##sub##PseudoPlanarTo##out##u8_, \
                                NRK_API_ColorYCbCr##sub##PseudoPlanarTo##out##u8); \
            } \
    }

const YuvToRgb kYuvToRgb[] = {
    YUV_TO_RGB_PLANAR(444, RGB565), YUV_TO_RGB_PLANAR(444, RGB888), YUV_TO_RGB_PLANAR(444, RGBA8888),
    YUV_TO_RGB_PLANAR(422, RGB565), YUV_TO_RGB_PLANAR(422, RGB888), YUV_TO_RGB_PLANAR(422, RGBA8888),
    YUV_TO_RGB_PLANAR(420, RGB565), YUV_TO_RGB_PLANAR(420, RGB888), YUV_TO_RGB_PLANAR(420, RGBA8888),
    YUV_TO_RGB_PSEUDO(444, RGB565), YUV_TO_RGB_PSEUDO(444, RGB888), YUV_TO_RGB_PSEUDO(444, RGBA8888),
    YUV_TO_RGB_PSEUDO(422, RGB565), YUV_TO_RGB_PSEUDO(422, RGB888), YUV_TO_RGB_PSEUDO(422, RGBA8888),
    YUV_TO_RGB_PSEUDO(420, RGB565), YUV_TO_RGB_PSEUDO(420, RGB888), YUV_TO_RGB_PSEUDO(420, RGBA8888),
};

struct RgbToYuv {
    const char* name;
    Fmt from;
    YuvFmt to;
    RgbToPlanar planar;
    RgbToPseudo pseudo;

    void call(const Plane& s, std::vector<Plane>& d, uint32_t w, uint32_t h, bool zero = false) const
    {
        if (planar)
            planar(s.data(), w, h, strideOf(s, zero), d[0].data(), d[1].data(), d[2].data(), strideOf(d[0], zero),
                   strideOf(d[1], zero), strideOf(d[2], zero));
        else
            pseudo(s.data(), w, h, strideOf(s, zero), d[0].data(), d[1].data(), strideOf(d[0], zero),
                   strideOf(d[1], zero));
    }
};

void PrintTo(const RgbToYuv& c, std::ostream* os) { *os << c.name; }

#define RGB_TO_YUV(src, sub, form, isPlanar, planarFn, pseudoFn) \
    RgbToYuv { #src "ToYCbCr" #sub #form, Fmt::src, {sub, isPlanar}, planarFn, pseudoFn }
#define RGB_TO_YUV_BOTH(src, sub) \
    RGB_TO_YUV(src, sub, Planar, true, nrkColor##src##ToYCbCr##sub##Planaru8, nullptr), \
        RGB_TO_YUV(src, sub, PseudoPlanar, false, nullptr, nrkColor##src##ToYCbCr##sub##PseudoPlanaru8)

const RgbToYuv kRgbToYuv[] = {
    RGB_TO_YUV_BOTH(RGB565, 444),   RGB_TO_YUV_BOTH(RGB565, 422),   RGB_TO_YUV_BOTH(RGB565, 420),
    RGB_TO_YUV_BOTH(RGB888, 444),   RGB_TO_YUV_BOTH(RGB888, 422),   RGB_TO_YUV_BOTH(RGB888, 420),
    RGB_TO_YUV_BOTH(RGBA8888, 444), RGB_TO_YUV_BOTH(RGBA8888, 422), RGB_TO_YUV_BOTH(RGBA8888, 420),
};

struct Packing {
    const char* name;
    Fmt from, to;
    PackEntry entry;
};

void PrintTo(const Packing& c, std::ostream* os) { *os << c.name; }

#define PACKING(from, to) Packing{#from "To" #to, Fmt::from, Fmt::to, nrkColor##from##To##to##u8}

const Packing kPackings[] = {
    PACKING(RGB565, RGB888),     PACKING(RGB565, RGBA8888),   PACKING(RGB565, BGR565),   PACKING(RGB565, BGR888),
    PACKING(RGB565, BGRA8888),   PACKING(RGB888, RGB565),     PACKING(RGB888, RGBA8888), PACKING(RGB888, BGR565),
    PACKING(RGB888, BGR888),     PACKING(RGB888, BGRA8888),   PACKING(RGBA8888, RGB565), PACKING(RGBA8888, RGB888),
    PACKING(RGBA8888, BGR565),   PACKING(RGBA8888, BGR888),   PACKING(RGBA8888, BGRA8888),
};

// One output plane of w pixels of `pixelBytes` by h rows: runs `body` under
// both bindings (NEON bytes equal to C, guards intact), then once more on a
// fresh plane and compares every row with the model: pixel (j, r) as
// `pixel` writes it, the bytes past the row as they were.
template <class Body, class Pixel>
void expectPixels(const std::string& context, size_t pixelBytes, uint32_t w, uint32_t h, Layout layout, Body body,
                  Pixel pixel)
{
    const PlaneShape shape{pixelBytes * w, h, layout};
    expectSameUnderBothBindings(context, {shape}, [&](std::vector<Plane>& d) { body(d[0]); });
    const Plane before(shape.rowBytes, h, layout, 0xBEEF);
    Plane dst(shape.rowBytes, h, layout, 0xBEEF);
    body(dst);
    for (uint32_t r = 0; r < h; ++r) {
        Bytes row = rowOf(before, r);
        for (uint32_t j = 0; j < w; ++j) pixel(j, r, row.data() + pixelBytes * j);
        EXPECT_EQ(rowOf(dst, r), row) << context << ", row " << r;
    }
    EXPECT_EQ(dst.guardReport(), "") << context;
}

} // namespace

// ---- Row kernels behind the helper pointers, C against NEON --------------------------

namespace {

std::function<size_t(size_t)> times(size_t k)
{
    return [k](size_t n) { return k * n; };
}
size_t halfSamples(size_t n) { return n / 2; }
size_t halfPairs(size_t n) { return 2 * (n / 2); }

#define PACK_KERNEL(kernel, fromBytes, toBytes) \
    RowKernelCase \
    { \
        #kernel, {times(fromBytes)}, {times(toBytes)}, \
            [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) { \
                NRK_HELPER_CALL(kernel##_)(s[0].data(), o[0].data(), n); \
            } \
    }

#define YCBCR_KERNELS(src, bytes) \
    RowKernelCase{#src "2yuvp", {times(bytes)}, {times(1), times(1), times(1)}, \
                  [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) { \
                      NRK_HELPER_CALL(src##2yuvp_)(s[0].data(), o[0].data(), o[1].data(), o[2].data(), n); \
                  }}, \
        RowKernelCase{#src "2yyuvp", {times(bytes)}, {times(1), halfSamples, halfSamples}, \
                      [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) { \
                          NRK_HELPER_CALL(src##2yyuvp_)(s[0].data(), o[0].data(), o[1].data(), o[2].data(), n); \
                      }}, \
        RowKernelCase{#src "2yuv", {times(bytes)}, {times(1), times(2)}, \
                      [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) { \
                          NRK_HELPER_CALL(src##2yuv_)(s[0].data(), o[0].data(), o[1].data(), n); \
                      }}, \
        RowKernelCase{#src "2yyuv", {times(bytes)}, {times(1), halfPairs}, \
                      [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) { \
                          NRK_HELPER_CALL(src##2yyuv_)(s[0].data(), o[0].data(), o[1].data(), n); \
                      }}, \
        RowKernelCase \
    { \
        #src "2y", {times(bytes)}, {times(1)}, [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) { \
            NRK_HELPER_CALL(src##2y_)(s[0].data(), o[0].data(), n); \
        } \
    }

const RowKernelCase kRowKernels[] = {
    PACK_KERNEL(rgb565_to_rgb888, 2, 3),     PACK_KERNEL(rgb565_to_rgba8888, 2, 4),
    PACK_KERNEL(rgb565_to_bgr565, 2, 2),     PACK_KERNEL(rgb565_to_bgr888, 2, 3),
    PACK_KERNEL(rgb565_to_bgra8888, 2, 4),   PACK_KERNEL(rgb888_to_rgb565, 3, 2),
    PACK_KERNEL(rgb888_to_rgba8888, 3, 4),   PACK_KERNEL(rgb888_to_bgr565, 3, 2),
    PACK_KERNEL(rgb888_to_bgr888, 3, 3),     PACK_KERNEL(rgb888_to_bgra8888, 3, 4),
    PACK_KERNEL(rgba8888_to_rgb565, 4, 2),   PACK_KERNEL(rgba8888_to_rgb888, 4, 3),
    PACK_KERNEL(rgba8888_to_bgr565, 4, 2),   PACK_KERNEL(rgba8888_to_bgr888, 4, 3),
    PACK_KERNEL(rgba8888_to_bgra8888, 4, 4), YCBCR_KERNELS(rgb565, 2),
    YCBCR_KERNELS(rgb888, 3),                YCBCR_KERNELS(rgba8888, 4),
};

} // namespace

TEST(ColorRgbBinding, ModesSwitchTheKernelsBehindTheHelperPointers)
{
    EXPECT_TRUE(bindingsSwitch(rgb565_to_rgb888_));
    EXPECT_TRUE(bindingsSwitch(rgba8888_to_bgra8888_));
    EXPECT_TRUE(bindingsSwitch(rgb888_to_bgr565_));
    EXPECT_TRUE(bindingsSwitch(rgb5652yuvp_));
    EXPECT_TRUE(bindingsSwitch(rgb8882yyuv_));
    EXPECT_TRUE(bindingsSwitch(rgba88882y_));
}

class ColorRowKernels : public testing::TestWithParam<RowKernelCase> {};

TEST_P(ColorRowKernels, NeonGivesTheCBytesAndStaysInsideTheRow)
{
    std::vector<uint32_t> lengths(50);
    std::iota(lengths.begin(), lengths.end(), 0u);
    for (uint32_t n : {63u, 64u, 65u, 255u}) lengths.push_back(n);
    expectRowKernelSameUnderBothBindings(GetParam(), lengths);
}

INSTANTIATE_TEST_SUITE_P(All, ColorRowKernels, testing::ValuesIn(kRowKernels), CaseName());

// ---- RGB packings ---------------------------------------------------------------------

class RgbPacking : public testing::TestWithParam<Packing> {};

TEST_P(RgbPacking, MatchesTheDefinitionAndNeonMatchesC)
{
    const Packing& cv = GetParam();
    const size_t fb = bytesOf(cv.from), tb = bytesOf(cv.to);
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(fb * g.width, g.height, g.layout, 3, Plane::kSource);
        expectPixels(
            std::string(cv.name) + " " + g.name(), tb, g.width, g.height, g.layout,
            [&](Plane& d) { cv.entry(src.data(), g.width, g.height, src.stride(), d.data(), d.stride()); },
            [&](uint32_t j, uint32_t r, uint8_t* out) { encode(cv.to, decode(cv.from, src.row(r) + fb * j), out); });
    }
}

// Zero strides stand for packed rows (and a packed image may go as one row).
TEST_P(RgbPacking, ZeroStridesAreThePackedRows)
{
    const Packing& cv = GetParam();
    const size_t fb = bytesOf(cv.from), tb = bytesOf(cv.to);
    forEachBinding([&](Binding) {
        const Plane src(fb * 7, 3, kPacked, 5, Plane::kSource);
        Plane viaZero(tb * 7, 3, kPacked, 6), viaStride(tb * 7, 3, kPacked, 6);
        cv.entry(src.data(), 7, 3, 0, viaZero.data(), 0);
        cv.entry(src.data(), 7, 3, src.stride(), viaStride.data(), viaStride.stride());
        EXPECT_EQ(firstDifference(viaZero, viaStride), "") << cv.name;
        EXPECT_EQ(viaZero.guardReport(), "") << cv.name;
    });
}

INSTANTIATE_TEST_SUITE_P(All, RgbPacking, testing::ValuesIn(kPackings), CaseName());

// Stated values, on rows of 17 pixels so that the NEON lanes and the scalar
// tail both see them.
TEST(RgbPackingFixture, StatedValues)
{
    forEachBinding([](Binding) {
        auto run = [](PackEntry entry, Bytes pixel, size_t outBytes) {
            const size_t n = 17;
            Bytes src;
            for (size_t i = 0; i < n; ++i) src.insert(src.end(), pixel.begin(), pixel.end());
            Bytes dst(n * outBytes + 1, 0xEE);
            entry(src.data(), n, 1, 0, dst.data(), 0);
            EXPECT_EQ(dst.back(), 0xEE);
            for (size_t i = 1; i < n; ++i)
                EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + outBytes, dst.begin() + i * outBytes)) << i;
            return Bytes(dst.begin(), dst.begin() + outBytes);
        };
        EXPECT_EQ(run(nrkColorRGB565ToRGB888u8, {0xFF, 0xFF}, 3), (Bytes{248, 252, 248}));
        EXPECT_EQ(run(nrkColorRGB565ToRGB888u8, {0x1F, 0x00}, 3), (Bytes{248, 0, 0}));
        EXPECT_EQ(run(nrkColorRGB565ToRGBA8888u8, {0x1F, 0x00}, 4), (Bytes{248, 0, 0, 255}));
        EXPECT_EQ(run(nrkColorRGB565ToBGRA8888u8, {0x1F, 0x00}, 4), (Bytes{0, 0, 248, 255}));
        EXPECT_EQ(run(nrkColorRGB888ToRGB565u8, {255, 128, 7}, 2), (Bytes{0x1F, 0x04}));
        EXPECT_EQ(run(nrkColorRGB888ToBGR565u8, {255, 128, 7}, 2), (Bytes{0x00, 0xFC}));
        EXPECT_EQ(run(nrkColorRGB565ToBGR565u8, {0x1F, 0x00}, 2), (Bytes{0x00, 0xF8}));
        EXPECT_EQ(run(nrkColorRGB565ToBGR565u8, {0xE0, 0x07}, 2), (Bytes{0xE0, 0x07}));
        EXPECT_EQ(run(nrkColorRGBA8888ToBGRA8888u8, {1, 2, 3, 4}, 4), (Bytes{3, 2, 1, 4}));
        EXPECT_EQ(run(nrkColorRGBA8888ToRGB888u8, {1, 2, 3, 4}, 3), (Bytes{1, 2, 3}));
        EXPECT_EQ(run(nrkColorRGB888ToBGRA8888u8, {1, 2, 3}, 4), (Bytes{3, 2, 1, 255}));
    });
}

// The status forms convert as their first versions do and report success,
// also for one row.
TEST(RgbPackingFixture, StatusFormsConvertAndSucceed)
{
    using StatusEntry = nrkStatus (*)(const uint8_t*, uint32_t, uint32_t, uint32_t, uint8_t*, uint32_t);
    const struct {
        StatusEntry v2;
        PackEntry v1;
        size_t fb, tb;
    } forms[] = {
        {nrkColorRGB888ToRGB565u8_v2, nrkColorRGB888ToRGB565u8, 3, 2},
        {nrkColorRGB888ToBGR565u8_v2, nrkColorRGB888ToBGR565u8, 3, 2},
        {nrkColorRGBA8888ToRGB565u8_v2, nrkColorRGBA8888ToRGB565u8, 4, 2},
        {nrkColorRGBA8888ToBGR565u8_v2, nrkColorRGBA8888ToBGR565u8, 4, 2},
        {nrkColorRGB565ToRGB888u8_v2, nrkColorRGB565ToRGB888u8, 2, 3},
        {nrkColorRGB565ToBGR888u8_v2, nrkColorRGB565ToBGR888u8, 2, 3},
        {nrkColorRGB565ToRGBA8888u8_v2, nrkColorRGB565ToRGBA8888u8, 2, 4},
        {nrkColorRGB565ToBGRA8888u8_v2, nrkColorRGB565ToBGRA8888u8, 2, 4},
    };
    forEachBinding([&](Binding) {
        for (const auto& f : forms)
            for (uint32_t h : {1u, 3u}) {
                const Plane src(f.fb * 21, h, kPadded, 9, Plane::kSource);
                Plane a(f.tb * 21, h, kPadded, 10), b(f.tb * 21, h, kPadded, 10);
                EXPECT_EQ(f.v2(src.data(), 21, h, src.stride(), a.data(), a.stride()), NORLAK_SUCCESS);
                f.v1(src.data(), 21, h, src.stride(), b.data(), b.stride());
                EXPECT_EQ(firstDifference(a, b), "");
                EXPECT_EQ(a.guardReport(), "");
            }
    });
}

// ---- YCbCr to RGB ---------------------------------------------------------------------

class YuvToRgbConversion : public testing::TestWithParam<YuvToRgb> {};

// Every awkward geometry (width 1 and odd widths of 4:2:x included): C equal
// to the model, NEON equal to C, guards intact, no read past the source rows.
TEST_P(YuvToRgbConversion, MatchesTheDefinitionAndNeonMatchesC)
{
    const YuvToRgb& cv = GetParam();
    const size_t ob = bytesOf(cv.to);
    for (const Geometry& g : awkwardGeometries()) {
        const std::vector<Plane> src = yuvImage(cv.from, g.width, g.height, g.layout, 11, Plane::kSource);
        expectPixels(
            std::string(cv.name) + " " + g.name(), ob, g.width, g.height, g.layout,
            [&](Plane& d) { cv.call(src, d, g.width, g.height); },
            [&](uint32_t j, uint32_t r, uint8_t* out) {
                int cb, cr;
                chromaOf(cv.from, src, g.width, r, j, cb, cr);
                encode(cv.to, jfif(src[0].row(r)[j], cb, cr), out);
            });
    }
}

// Zero strides are the packed rows (even widths: an odd width needs a pair
// row longer than srcWidth bytes, which only a stride can give).
TEST_P(YuvToRgbConversion, ZeroStridesAreThePackedRows)
{
    const YuvToRgb& cv = GetParam();
    const size_t ob = bytesOf(cv.to);
    forEachBinding([&](Binding) {
        for (uint32_t w : {2u, 6u, 34u}) {
            const std::vector<Plane> src = yuvImage(cv.from, w, 5, kPacked, 13, Plane::kSource);
            Plane viaZero(ob * w, 5, kPacked, 14), viaStride(ob * w, 5, kPacked, 14);
            cv.call(src, viaZero, w, 5, true);
            cv.call(src, viaStride, w, 5);
            EXPECT_EQ(firstDifference(viaZero, viaStride), "") << cv.name << " width " << w;
            EXPECT_EQ(viaZero.guardReport(), "") << cv.name << " width " << w;
        }
    });
}

// A 4:2:x pair row of an odd srcWidth bytes (which the entries refuse, but
// a member may be handed): the odd last pixel takes the last whole pair and
// nothing past the row is read, C and NEON alike.
TEST_P(YuvToRgbConversion, PairRowsOfAnOddWidthAreReadOnlyInsideTheStride)
{
    const YuvToRgb& cv = GetParam();
    if (!cv.pseudoMember || cv.from.sub == 444) GTEST_SKIP() << "whole pairs by construction";
    const size_t ob = bytesOf(cv.to);
    for (uint32_t w : {1u, 7u, 17u, 33u}) {
        const uint32_t h = 3;
        std::vector<Plane> src;
        src.emplace_back(w, h, kPacked, 15, Plane::kSource);
        src.emplace_back(w, chromaRows(cv.from, h), kPacked, 16, Plane::kSource);
        expectPixels(
            std::string(cv.name) + " width " + std::to_string(w), ob, w, h, kPacked,
            [&](Plane& d) { cv.pseudoMember()(src[0].data(), src[1].data(), w, h, w, w, d.data(), d.stride()); },
            [&](uint32_t j, uint32_t r, uint8_t* out) {
                int cb, cr;
                chromaOf(cv.from, src, w, r, j, cb, cr);
                encode(cv.to, jfif(src[0].row(r)[j], cb, cr), out);
            });
    }
}

// Through the entries, an odd width's last pixel has a pair of its own,
// which the chroma rows must hold: a stride of srcWidth, or the zero that
// stands for it, ends half a pair short and is refused with nothing written
// (at width 1 too, where the row's one byte would be taken for Cb with Cr
// 128); srcWidth + 1 converts every pixel. Y 100 throughout, pair (200, 30)
// before the last pixel and (60, 240) under it, which the matrix takes to
// R 255, G 43, B 0: (25600 + 359 * 112 + 128) >> 8 = 257, (25600 + 88 * 68 -
// 183 * 112 + 128) >> 8 = 43, (25600 - 454 * 68 + 128) >> 8 < 0. Taken with
// Cr 128 it would be (100, 123, 0).
TEST_P(YuvToRgbConversion, OddWidthsReadTheLastPairOrNothing)
{
    const YuvToRgb& cv = GetParam();
    if (cv.planar || cv.from.sub == 444) GTEST_SKIP() << "no row of 4:2:x pairs";
    const size_t ob = bytesOf(cv.to);
    const Px last = jfif(100, 60, 240), before = jfif(100, 200, 30);
    ASSERT_EQ(last.r, 255);
    ASSERT_EQ(last.g, 43);
    ASSERT_EQ(last.b, 0);
    forEachBinding([&](Binding b) {
        for (uint32_t w : {1u, 3u, 17u})
            for (uint32_t stride : {0u, w, w + 1}) {
                const uint32_t h = 4, n = w / 2;
                const std::string context = std::string(cv.name) + " " + nameOf(b) + " width " + std::to_string(w) +
                                            ", chroma stride " + std::to_string(stride);
                std::vector<Plane> src;
                src.emplace_back(w, h, kPacked, 1, Plane::kSource);
                src.emplace_back(stride > w ? w + 1 : w, chromaRows(cv.from, h), kPacked, 2, Plane::kSource);
                for (uint32_t r = 0; r < h; ++r) std::memset(src[0].row(r), 100, w);
                for (uint32_t r = 0; r < chromaRows(cv.from, h); ++r)
                    for (size_t i = 0; i < src[1].rowBytes(); ++i)
                        src[1].row(r)[i] = i / 2 == n ? (i % 2 ? 240 : 60) : (i % 2 ? 30 : 200);
                const Plane unchanged(ob * w, h, kPadded, 3);
                Plane dst(ob * w, h, kPadded, 3);
                LogCapture log;
                cv.pseudo(src[0].data(), src[1].data(), w, h, 0, stride, dst.data(), dst.stride());
                EXPECT_EQ(dst.guardReport(), "") << context;
                if (stride <= w) {
                    EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u) << context;
                    EXPECT_EQ(firstDifference(dst, unchanged), "") << context;
                    continue;
                }
                EXPECT_TRUE(log.records().empty()) << context;
                for (uint32_t r = 0; r < h; ++r) {
                    Bytes want(ob * w);
                    for (uint32_t j = 0; j < w; ++j) encode(cv.to, j / 2 == n ? last : before, want.data() + ob * j);
                    EXPECT_EQ(rowOf(dst, r), want) << context << ", row " << r;
                }
            }
    });
}

INSTANTIATE_TEST_SUITE_P(All, YuvToRgbConversion, testing::ValuesIn(kYuvToRgb), CaseName());

// Stated values: Y 0, 255, 128 with neutral chroma; Y 255, Cr 255 gives R
// 255, G 164; Y 0, Cb 0 gives B 0; RGB565 words packed R low, truncated. Rows
// of 17 pixels: vector lanes and the scalar tail both carry them.
TEST(YuvToRgbFixture, StatedValues)
{
    forEachBinding([](Binding) {
        const uint32_t n = 17;
        auto convert = [&](uint8_t y, uint8_t cb, uint8_t cr) {
            const Bytes ys(n, y), cbs(n, cb), crs(n, cr);
            Bytes out(3 * n);
            nrkColorYCbCr444PlanarToRGB888u8(ys.data(), cbs.data(), crs.data(), n, 1, 0, 0, 0, out.data(), 0);
            for (uint32_t i = 1; i < n; ++i) EXPECT_TRUE(std::equal(out.begin(), out.begin() + 3, out.begin() + 3 * i));
            return Bytes(out.begin(), out.begin() + 3);
        };
        EXPECT_EQ(convert(0, 128, 128), (Bytes{0, 0, 0}));
        EXPECT_EQ(convert(255, 128, 128), (Bytes{255, 255, 255}));
        EXPECT_EQ(convert(128, 128, 128), (Bytes{128, 128, 128}));
        EXPECT_EQ(convert(255, 128, 255)[0], 255);
        EXPECT_EQ(convert(255, 128, 255)[1], 164);
        EXPECT_EQ(convert(0, 0, 128)[2], 0);

        // RGB565 words: white is 0xFFFF, gray 128 is 16 | 32 << 5 | 16 << 11.
        for (const auto& [level, lo, hi] : {std::tuple{255, 0xFF, 0xFF}, std::tuple{128, 0x10, 0x84}}) {
            const Bytes y(n, static_cast<uint8_t>(level)), c(n, 128);
            Bytes word(2 * n);
            nrkColorYCbCr444PlanarToRGB565u8(y.data(), c.data(), c.data(), n, 1, 0, 0, 0, word.data(), 0);
            for (uint32_t i = 0; i < n; ++i) {
                EXPECT_EQ(word[2 * i], lo) << level;
                EXPECT_EQ(word[2 * i + 1], hi) << level;
            }
        }
    });
}

// A 4:2:2 row of 3 pixels converts pixels 0 and 1 with chroma 0 and pixel 2
// with chroma 1 (planar); a pseudo-planar row of 3 bytes (handed to the
// member: the entry refuses it) holds one whole pair, which its third pixel
// takes too.
TEST(YuvToRgbFixture, OddWidthUsesItsOwnSampleOrTheLastWholePair)
{
    forEachBinding([](Binding) {
        const Bytes y{100, 100, 100}, cb{128, 228}, cr{28, 128};
        Bytes out(9, 0xEE);
        nrkColorYCbCr422PlanarToRGB888u8(y.data(), cb.data(), cr.data(), 3, 1, 0, 0, 0, out.data(), 0);
        const Px p0 = jfif(100, 128, 28), p2 = jfif(100, 228, 128);
        EXPECT_EQ(out, (Bytes{uint8_t(p0.r), uint8_t(p0.g), uint8_t(p0.b), uint8_t(p0.r), uint8_t(p0.g),
                              uint8_t(p0.b), uint8_t(p2.r), uint8_t(p2.g), uint8_t(p2.b)}));

        const Bytes pairs{128, 28, 228}; // the row ends after half a pair
        Bytes out2(9, 0xEE);
        selected(nrkFuncTable.nrkColorYCbCr422PseudoPlanarToRGB888u8_, NRK_API_ColorYCbCr422PseudoPlanarToRGB888u8)(
            y.data(), pairs.data(), 3, 1, 0, 0, out2.data(), 0);
        EXPECT_EQ(Bytes(out2.begin() + 6, out2.end()), Bytes(out2.begin(), out2.begin() + 3));
        EXPECT_EQ(out2[0], uint8_t(p0.r));
    });
}

// The odd height of a 4:2:0 image converts exactly srcHeight rows, the last
// with the last chroma row; an odd destination stride is honoured by RGB565.
TEST(YuvToRgbFixture, OddHeightAndOddStride)
{
    forEachBinding([](Binding) {
        const uint32_t w = 18, h = 3;
        const Plane y(w, h, kPadded, 1, Plane::kSource), c(w, 2, kPadded, 2, Plane::kSource);
        Plane out(2 * w, h, Layout{1, 0, "odd stride"}, 3);
        ASSERT_EQ(out.stride() % 2, 1u);
        nrkColorYCbCr420PseudoPlanarToRGB565u8(y.data(), c.data(), w, h, y.stride(), c.stride(), out.data(),
                                               out.stride());
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t j = 0; j < w; ++j) {
                Bytes px(2);
                encode(Fmt::RGB565, jfif(y.row(r)[j], c.row(r / 2)[j / 2 * 2], c.row(r / 2)[j / 2 * 2 + 1]),
                       px.data());
                EXPECT_EQ(out.row(r)[2 * j], px[0]) << r << "," << j;
                EXPECT_EQ(out.row(r)[2 * j + 1], px[1]) << r << "," << j;
            }
        EXPECT_EQ(out.guardReport(), "");
    });
}

// ---- RGB to YCbCr ---------------------------------------------------------------------

namespace {

// Expected destination planes: luma of every pixel; chroma from the even
// pixels of the even rows (4:2:0) or of every row, ceil(w/2) samples for
// 4:2:x, or floor(w/2) when the zero strides pack the chroma rows that
// short; every other byte as it was.
std::vector<Bytes> expectedYcbcr(const RgbToYuv& cv, const Plane& src, const std::vector<Plane>& before, uint32_t w,
                                 uint32_t h, bool packedShort = false)
{
    std::vector<Bytes> out;
    for (const Plane& p : before) out.push_back(payloadOf(p));
    const size_t fb = bytesOf(cv.from);
    auto at = [&](size_t plane, size_t r, size_t x) -> uint8_t& {
        return out[plane][r * before[plane].rowBytes() + x];
    };
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t j = 0; j < w; ++j) {
            const Px c = decode(cv.from, src.row(r) + fb * j);
            at(0, r, j) = static_cast<uint8_t>(lumaOf(c));
            if (cv.to.sub == 420 && r % 2) continue;
            if (cv.to.sub != 444 && (j % 2 || (j + 1 == w && packedShort))) continue;
            const size_t cr = cv.to.sub == 420 ? r / 2 : r, i = cv.to.sub == 444 ? j : j / 2;
            if (cv.to.planar) {
                at(1, cr, i) = static_cast<uint8_t>(cbOf(c));
                at(2, cr, i) = static_cast<uint8_t>(crOf(c));
            } else {
                at(1, cr, 2 * i) = static_cast<uint8_t>(cbOf(c));
                at(1, cr, 2 * i + 1) = static_cast<uint8_t>(crOf(c));
            }
        }
    return out;
}

} // namespace

class RgbToYuvConversion : public testing::TestWithParam<RgbToYuv> {};

TEST_P(RgbToYuvConversion, MatchesTheDefinitionAndNeonMatchesC)
{
    const RgbToYuv& cv = GetParam();
    const size_t fb = bytesOf(cv.from);
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(fb * g.width, g.height, g.layout, 21, Plane::kSource);
        const std::string context = std::string(cv.name) + " " + g.name();
        auto body = [&](std::vector<Plane>& d) { cv.call(src, d, g.width, g.height); };
        expectSameUnderBothBindings(context, yuvShapes(cv.to, g.width, g.height, g.layout), body);

        const std::vector<Plane> before = yuvImage(cv.to, g.width, g.height, g.layout, 22, Plane::kDestination);
        std::vector<Plane> dst = yuvImage(cv.to, g.width, g.height, g.layout, 22, Plane::kDestination);
        body(dst);
        const std::vector<Bytes> expected = expectedYcbcr(cv, src, before, g.width, g.height);
        for (size_t i = 0; i < dst.size(); ++i) EXPECT_EQ(payloadOf(dst[i]), expected[i]) << context << ", plane " << i;
    }
}

// Zero strides: the packed source row, luma srcWidth, planar chroma srcWidth
// or srcWidth/2, pairs 2*srcWidth or srcWidth (even widths: an odd one needs
// the 4:2:x chroma strides given). On a 640-pixel RGB888 row to 4:2:2
// planar the source advances 1920 bytes, Y 640, Cb and Cr 320.
TEST_P(RgbToYuvConversion, ZeroStridesAreThePackedRows)
{
    const RgbToYuv& cv = GetParam();
    const size_t fb = bytesOf(cv.from);
    forEachBinding([&](Binding) {
        for (uint32_t w : {6u, 640u}) {
            const uint32_t h = 3;
            const size_t chroma = cv.to.planar ? (cv.to.sub == 444 ? w : w / 2) : (cv.to.sub == 444 ? 2 * w : w);
            const Plane src(fb * w, h, kPacked, 23, Plane::kSource);
            std::vector<Plane> dst, before;
            for (auto* img : {&dst, &before}) {
                img->emplace_back(w, h, kPacked, 24);
                for (int i = 0; i < (cv.to.planar ? 2 : 1); ++i)
                    img->emplace_back(chroma, chromaRows(cv.to, h), kPacked, 25 + i);
            }
            cv.call(src, dst, w, h, true);
            const std::vector<Bytes> expected = expectedYcbcr(cv, src, before, w, h, true);
            for (size_t i = 0; i < dst.size(); ++i) {
                EXPECT_EQ(payloadOf(dst[i]), expected[i]) << cv.name << " width " << w << ", plane " << i;
                EXPECT_EQ(dst[i].guardReport(), "") << cv.name << " width " << w << ", plane " << i;
            }
        }
    });
}

INSTANTIATE_TEST_SUITE_P(All, RgbToYuvConversion, testing::ValuesIn(kRgbToYuv), CaseName());

// Hand-computed: red (77, 85, 255: Cr 256 limited), blue (29, 255, 107),
// white (255, 128, 128), black (0, 128, 128), on 17 pixels so that vector
// lanes and the tail both carry them.
TEST(RgbToYuvFixture, HandComputedValues)
{
    const struct {
        Bytes rgb;
        Bytes ycbcr;
    } cases[] = {
        {{255, 0, 0}, {77, 85, 255}},
        {{0, 0, 255}, {29, 255, 107}},
        {{255, 255, 255}, {255, 128, 128}},
        {{0, 0, 0}, {0, 128, 128}},
        {{0, 255, 0}, {149, 43, 21}},
    };
    forEachBinding([&](Binding) {
        for (const auto& c : cases) {
            const uint32_t n = 17;
            Bytes src;
            for (uint32_t i = 0; i < n; ++i) src.insert(src.end(), c.rgb.begin(), c.rgb.end());
            Bytes y(n), cb(n), cr(n);
            nrkColorRGB888ToYCbCr444Planaru8(src.data(), n, 1, 0, y.data(), cb.data(), cr.data(), 0, 0, 0);
            EXPECT_EQ(y, Bytes(n, c.ycbcr[0]));
            EXPECT_EQ(cb, Bytes(n, c.ycbcr[1]));
            EXPECT_EQ(cr, Bytes(n, c.ycbcr[2]));
        }
    });
}

// 4:2:0 of height 3: Y rows 0..2, chroma rows from source rows 0 and 2;
// changing only row 1 changes only Y row 1.
TEST(RgbToYuvFixture, FourTwoZeroTakesChromaFromTheEvenRows)
{
    forEachBinding([](Binding) {
        const uint32_t w = 20, h = 3;
        Plane a(3 * w, h, kPadded, 31, Plane::kSource), b(3 * w, h, kPadded, 31, Plane::kSource);
        for (uint32_t j = 0; j < 3 * w; ++j) b.row(1)[j] = static_cast<uint8_t>(a.row(1)[j] ^ 0x5A);
        std::vector<Plane> da, db;
        for (auto* d : {&da, &db}) {
            d->emplace_back(w, h, kPadded, 32);
            d->emplace_back(w, 2, kPadded, 33);
        }
        nrkColorRGB888ToYCbCr420PseudoPlanaru8(a.data(), w, h, a.stride(), da[0].data(), da[1].data(), da[0].stride(),
                                              da[1].stride());
        nrkColorRGB888ToYCbCr420PseudoPlanaru8(b.data(), w, h, b.stride(), db[0].data(), db[1].data(), db[0].stride(),
                                              db[1].stride());
        EXPECT_EQ(firstDifference(da[1], db[1]), "");
        EXPECT_EQ(rowOf(da[0], 0), rowOf(db[0], 0));
        EXPECT_NE(rowOf(da[0], 1), rowOf(db[0], 1));
        EXPECT_EQ(rowOf(da[0], 2), rowOf(db[0], 2));
        const Px c = decode(Fmt::RGB888, a.row(2) + 6);
        EXPECT_EQ(da[1].row(1)[2], cbOf(c));
        EXPECT_EQ(da[1].row(1)[3], crOf(c));
        for (const Plane& p : da) EXPECT_EQ(p.guardReport(), "");
    });
}

// An odd width's last pixel is the even pixel of a pair of its own: its
// chroma becomes element floor(w/2) of its row, a planar row under any
// stride given, a row of pairs under a stride past w bytes. Width 5, pixels
// red, white, blue, black and green: chroma (85, 255) and (255, 107) from
// pixels 0 and 2, and the last, green, gives (43, 21). A zero chroma stride,
// whose packed rows would leave that chroma out, and a row of pairs of w
// bytes, which ends half a pair short, are refused: nothing written.
TEST(RgbToYuvFixture, OddWidthLastPixelGivesItsChromaWhereTheRowHoldsIt)
{
    const uint32_t w = 5, h = 3;
    const Bytes rgb = {255, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0};
    const Bytes kept = {85, 255}, keptCr = {255, 107}; // pixels 0 and 2
    const struct {
        const char* name;
        RgbToPlanar planar;
        RgbToPseudo pseudo;
        bool halfHeight;
        uint32_t stride; // chroma stride; 0 packs the rows
        bool refused;
    } cases[] = {
        {"422P stride 3", nrkColorRGB888ToYCbCr422Planaru8, nullptr, false, 3, false},
        {"422P stride 4", nrkColorRGB888ToYCbCr422Planaru8, nullptr, false, 4, false},
        {"422P stride 0", nrkColorRGB888ToYCbCr422Planaru8, nullptr, false, 0, true},
        {"420P stride 3", nrkColorRGB888ToYCbCr420Planaru8, nullptr, true, 3, false},
        {"420P stride 0", nrkColorRGB888ToYCbCr420Planaru8, nullptr, true, 0, true},
        {"422PP stride 6", nullptr, nrkColorRGB888ToYCbCr422PseudoPlanaru8, false, 6, false},
        {"422PP stride 5", nullptr, nrkColorRGB888ToYCbCr422PseudoPlanaru8, false, 5, true},
        {"422PP stride 0", nullptr, nrkColorRGB888ToYCbCr422PseudoPlanaru8, false, 0, true},
        {"420PP stride 7", nullptr, nrkColorRGB888ToYCbCr420PseudoPlanaru8, true, 7, false},
        {"420PP stride 5", nullptr, nrkColorRGB888ToYCbCr420PseudoPlanaru8, true, 5, true},
    };
    forEachBinding([&](Binding) {
        for (const auto& c : cases) {
            Bytes src;
            for (uint32_t r = 0; r < h; ++r) src.insert(src.end(), rgb.begin(), rgb.end());
            const uint32_t rows = c.halfHeight ? 2 : h;
            const size_t row = c.stride ? c.stride : c.planar ? w / 2 : w;
            Bytes y(w * h, 0xEE), cb(row * rows + 8, 0xEE), cr(row * rows + 8, 0xEE);
            LogCapture log;
            if (c.planar)
                c.planar(src.data(), w, h, 0, y.data(), cb.data(), cr.data(), 0, c.stride, c.stride);
            else
                c.pseudo(src.data(), w, h, 0, y.data(), cb.data(), 0, c.stride);
            if (c.refused) {
                EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u) << c.name;
                for (const Bytes* b : {&y, &cb, &cr}) EXPECT_EQ(*b, Bytes(b->size(), 0xEE)) << c.name;
                continue;
            }
            EXPECT_TRUE(log.records().empty()) << c.name;
            for (uint32_t r = 0; r < rows; ++r) {
                const uint8_t* pc = cb.data() + r * row;
                if (c.planar) {
                    const uint8_t* pr = cr.data() + r * row;
                    EXPECT_EQ(Bytes(pc, pc + 3), (Bytes{kept[0], kept[1], 43})) << c.name << " row " << r;
                    EXPECT_EQ(Bytes(pr, pr + 3), (Bytes{keptCr[0], keptCr[1], 21})) << c.name << " row " << r;
                    for (size_t x = 3; x < row; ++x) EXPECT_EQ(pc[x], 0xEE) << c.name << " row " << r;
                } else {
                    EXPECT_EQ(Bytes(pc, pc + 6), (Bytes{85, 255, 255, 107, 43, 21})) << c.name << " row " << r;
                    for (size_t x = 6; x < row; ++x) EXPECT_EQ(pc[x], 0xEE) << c.name << " row " << r;
                }
            }
            EXPECT_EQ(Bytes(cb.begin() + row * rows, cb.end()), Bytes(8, 0xEE)) << c.name;
            EXPECT_EQ(Bytes(cr.begin() + row * rows, cr.end()), Bytes(8, 0xEE)) << c.name;
        }
    });
}

// The six conversions to 4:2:x pairs at widths 1, 3 and 17, the last pixel
// green and the others white: a chroma stride of srcWidth, or the zero that
// stands for it, cannot hold the last pixel's pair and is refused with
// nothing written, luma included; srcWidth + 1 gives every pixel its luma and
// every even pixel its pair, the last one's ending at byte srcWidth.
TEST(RgbToYuvFixture, OddWidthPairRowsHoldTheLastPairOrNothingIsWritten)
{
    for (const RgbToYuv& cv : kRgbToYuv) {
        if (cv.planar || cv.to.sub == 444) continue;
        const size_t fb = bytesOf(cv.from);
        forEachBinding([&](Binding b) {
            for (uint32_t w : {1u, 3u, 17u})
                for (uint32_t stride : {0u, w, w + 1}) {
                    const uint32_t h = 3, rows = chromaRows(cv.to, h);
                    const std::string context = std::string(cv.name) + " " + nameOf(b) + " width " +
                                                std::to_string(w) + ", chroma stride " + std::to_string(stride);
                    Plane src(fb * w, h, kPacked, 1, Plane::kSource);
                    for (uint32_t r = 0; r < h; ++r)
                        for (uint32_t j = 0; j < w; ++j)
                            encode(cv.from, j + 1 == w ? Px{0, 255, 0, 255} : Px{255, 255, 255, 255},
                                   src.row(r) + fb * j);
                    std::vector<Plane> dst, before;
                    for (auto* img : {&dst, &before}) {
                        img->emplace_back(w, h, kPadded, 2);
                        img->emplace_back(stride > w ? w + 1 : w, rows, kPacked, 3);
                    }
                    LogCapture log;
                    cv.pseudo(src.data(), w, h, 0, dst[0].data(), dst[1].data(), dst[0].stride(), stride);
                    for (const Plane& p : dst) EXPECT_EQ(p.guardReport(), "") << context;
                    if (stride <= w) {
                        EXPECT_EQ(log.messages("norlak_lib_log").size(), 1u) << context;
                        for (size_t i = 0; i < dst.size(); ++i)
                            EXPECT_EQ(firstDifference(dst[i], before[i]), "") << context << ", plane " << i;
                        continue;
                    }
                    EXPECT_TRUE(log.records().empty()) << context;
                    const std::vector<Bytes> expected = expectedYcbcr(cv, src, before, w, h);
                    for (size_t i = 0; i < dst.size(); ++i)
                        EXPECT_EQ(payloadOf(dst[i]), expected[i]) << context << ", plane " << i;
                    const Px green = decode(cv.from, src.row(0) + fb * (w - 1));
                    EXPECT_EQ(dst[1].row(0)[w - 1], cbOf(green)) << context;
                    EXPECT_EQ(dst[1].row(0)[w], crOf(green)) << context;
                }
        });
    }
}

// RGB888 to YCbCr 4:4:4 and back stays within 2 of every channel.
TEST(RgbToYuvFixture, RoundTripWithinTwo)
{
    forEachBinding([](Binding) {
        const uint32_t w = 67, h = 9;
        const Plane src(3 * w, h, kPadded, 41, Plane::kSource);
        Plane y(w, h, kPadded, 42), cb(w, h, kPadded, 43), cr(w, h, kPadded, 44), back(3 * w, h, kPadded, 45);
        nrkColorRGB888ToYCbCr444Planaru8(src.data(), w, h, src.stride(), y.data(), cb.data(), cr.data(), y.stride(),
                                         cb.stride(), cr.stride());
        nrkColorYCbCr444PlanarToRGB888u8(y.data(), cb.data(), cr.data(), w, h, y.stride(), cb.stride(), cr.stride(),
                                         back.data(), back.stride());
        int worst = 0;
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t j = 0; j < 3 * w; ++j) worst = std::max(worst, std::abs(src.row(r)[j] - back.row(r)[j]));
        EXPECT_LE(worst, 2);
    });
}

// ---- Single-buffer YUV and YCrCb 4:2:0, gray, interleaved YCrCb, Cb/Cr swap -----------

namespace {

// A single-buffer 4:2:0 image: h luma rows, then ceil(h/2) chroma rows of
// pairs, all one stride apart; nothing follows the last chroma row. Packed,
// a row is w bytes (an odd width ends in half a pair); otherwise it holds
// whole pairs.
Plane singleBuffer(uint32_t w, uint32_t h, Layout layout, uint32_t seed)
{
    const size_t row = layout.pad == 0 && layout.misalign == 0 ? w : 2 * ((size_t{w} + 1) / 2);
    return Plane(row, h + (h + 1) / 2, layout, seed, Plane::kSource);
}

// First and second byte of the pair serving pixel j of row r: pairs reaching
// past the stride are not read; the pixel takes the last whole pair, or the
// row's one byte and 128 when there is none.
std::pair<int, int> pairOf(const Plane& img, uint32_t w, uint32_t h, uint32_t r, uint32_t j)
{
    const uint8_t* c = img.row(h + r / 2);
    const uint32_t whole = std::min<uint32_t>((w + 1) / 2, img.stride() / 2);
    if (whole == 0) return {c[0], 128};
    const uint32_t i = std::min(j / 2, whole - 1);
    return {c[2 * i], c[2 * i + 1]};
}

uint32_t word565(Px c) { return (c.r >> 3) | (c.g >> 2) << 5 | (c.b >> 3) << 11; }

} // namespace

// Every awkward width (odd ones included, which the entry keeps away) on the
// member the binding selects: Cr first, Q10, bytes R, G, B, 255; NEON equal
// to C; nothing read past the last chroma row of w bytes.
TEST(YCrCb420ToRgba, MatchesTheDefinitionAndNeonMatchesC)
{
    const Layout layouts[] = {kPacked, Layout{12, 0, "padded+12"}, Layout{4, 3, "misaligned+3"}};
    for (const Geometry& g : awkwardGeometries()) {
        const Layout out = layouts[g.layout.pad % 3];
        const Plane src = singleBuffer(g.width, g.height, g.layout, 51);
        expectPixels(
            "YCrCb420ToRgba " + g.name(), 4, g.width, g.height, out,
            [&](Plane& d) {
                selected(nrkFuncTable.nrkColorYCrCb420PseudoPlanarToRGB8888u8_,
                         NRK_API_ColorYCrCb420PseudoPlanarToRGB8888u8)(src.data(), g.width, g.height, src.stride(),
                                                                       src.stride(),
                                                                       reinterpret_cast<uint32_t*>(d.data()), d.stride());
            },
            [&](uint32_t j, uint32_t r, uint8_t* o) {
                const auto [cr, cb] = pairOf(src, g.width, g.height, r, j);
                encode(Fmt::RGBA8888, bt601Q10(src.row(r)[j], cb, cr), o);
            });
    }
}

// Y 16 with neutral chroma is 0xFF000000, Y 235 gives 254, luma below 16
// counts as 16; the destination stride is taken in whole words.
TEST(YCrCb420ToRgba, StatedValuesAndWordStride)
{
    forEachBinding([](Binding) {
        const uint32_t w = 18, h = 2;
        for (const auto& [y, expected] : {std::pair{16, 0u}, std::pair{235, 254u}, std::pair{5, 0u}}) {
            Bytes src(w * h, static_cast<uint8_t>(y));
            src.resize(w * h + w, 128);
            std::vector<uint32_t> dst(w * h + 1, 0xEEEEEEEE);
            nrkColorYUV420toRGB8888u8(src.data(), w, h, dst.data());
            for (uint32_t i = 0; i < w * h; ++i) EXPECT_EQ(dst[i], 0xFF000000u | expected * 0x010101u) << y;
            EXPECT_EQ(dst.back(), 0xEEEEEEEEu);
        }
        // A stride of 4w + 3 bytes lays rows 4w bytes apart.
        Bytes src(w * h + w, 128);
        Bytes dst(4 * w * h + 8, 0xEE);
        nrkColorYCrCb420PseudoPlanarToRGB8888u8(src.data(), w, h, w, w, reinterpret_cast<uint32_t*>(dst.data()),
                                                4 * w + 3);
        const Px gray = bt601Q10(128, 128, 128);
        for (uint32_t i = 0; i < w * h; ++i)
            EXPECT_EQ(Bytes(dst.begin() + 4 * i, dst.begin() + 4 * i + 4),
                      (Bytes{uint8_t(gray.r), uint8_t(gray.g), uint8_t(gray.b), 255}))
                << i;
        EXPECT_EQ(Bytes(dst.end() - 8, dst.end()), Bytes(8, 0xEE));
    });
}

TEST(Yuv420ToRgb565, MatchesTheDefinitionAndNeonMatchesC)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src = singleBuffer(g.width, g.height, kPacked, 61);
        expectPixels(
            "YUV420ToRGB565 " + g.name(), 2, g.width, g.height, kPacked,
            [&](Plane& d) {
                selected(nrkFuncTable.nrkColorYUV420toRGB565u8_, NRK_API_ColorYUV420toRGB565u8)(
                    src.data(), g.width, g.height, reinterpret_cast<uint32_t*>(d.data()));
            },
            [&](uint32_t j, uint32_t r, uint8_t* o) {
                const auto [cb, cr] = pairOf(src, g.width, g.height, r, j);
                encode(Fmt::RGB565, bt601Q8(src.row(r)[j], cb, cr), o);
            });
    }
}

// The rotated form writes the pixels of the plain one turned by 180 degrees
// (width 12: output pixels 0..3 of a row are source pixels 11..8).
TEST(Yuv420ToRgb565, RotatedFormIsThePlainOneTurned)
{
    for (const Geometry& g : awkwardGeometries()) {
        const uint32_t w = g.width == 100 ? 12 : g.width, h = g.height;
        const Plane src = singleBuffer(w, h, kPacked, 63);
        auto rotated = [&](std::vector<Plane>& d) {
            selectedInternal(nrkInternalFuncTable.nrkColorYUV420toRGB565u8Rotate180_,
                             NRK_INTERNAL_API_ColorYUV420toRGB565u8Rotate180)(src.data(), w, h,
                                                                               reinterpret_cast<uint32_t*>(d[0].data()));
        };
        expectSameUnderBothBindings("rotated " + g.name(), {{2 * size_t{w}, h, kPacked}}, rotated);
        std::vector<Plane> turned, plain;
        turned.emplace_back(2 * size_t{w}, h, kPacked, 64);
        plain.emplace_back(2 * size_t{w}, h, kPacked, 64);
        rotated(turned);
        nrkFuncTable.nrkColorYUV420toRGB565u8_[NRK_IMPL_C](src.data(), w, h, reinterpret_cast<uint32_t*>(plain[0].data()));
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t j = 0; j < w; ++j)
                ASSERT_EQ(std::memcmp(turned[0].row(h - 1 - r) + 2 * (w - 1 - j), plain[0].row(r) + 2 * j, 2), 0)
                    << g.name() << " pixel " << r << "," << j;
    }
}

// Y 235 with neutral chroma: 254 in each channel, the word 0xFFFF.
TEST(Yuv420ToRgb565, StatedValue)
{
    forEachBinding([](Binding) {
        const uint32_t w = 20, h = 2;
        Bytes src(w * h, 235);
        src.resize(w * h + w, 128);
        std::vector<uint32_t> dst(w * h / 2 + 1, 0xEEEEEEEE);
        nrkColorYUV420toRGB565u8(src.data(), w, h, dst.data());
        EXPECT_EQ(word565(bt601Q8(235, 128, 128)), 0xFFFFu);
        for (uint32_t i = 0; i < w * h / 2; ++i) EXPECT_EQ(dst[i], 0xFFFFFFFFu);
        EXPECT_EQ(dst.back(), 0xEEEEEEEEu);
    });
}

// Rows from the last to the first, each mirrored: pixel (r, c) lands at (h-1-r,
// w-1-c), widths below 8 and 16 included; zero strides are the packed rows.
TEST(Rgb888ToRgb565Rotated, IsThePackingTurned)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(3 * size_t{g.width}, g.height, g.layout, 71, Plane::kSource);
        auto rotated = [&](std::vector<Plane>& d) {
            selectedInternal(nrkInternalFuncTable.nrkColorRGB888ToRGB565Rotate180u8_,
                             NRK_INTERNAL_API_ColorRGB888ToRGB565Rotate180u8)(src.data(), g.width, g.height,
                                                                              src.stride(), d[0].data(), d[0].stride());
        };
        expectSameUnderBothBindings("rotated " + g.name(), {{2 * size_t{g.width}, g.height, g.layout}}, rotated);
        std::vector<Plane> dst;
        dst.emplace_back(2 * size_t{g.width}, g.height, g.layout, 72);
        rotated(dst);
        for (uint32_t r = 0; r < g.height; ++r)
            for (uint32_t j = 0; j < g.width; ++j) {
                Bytes px(2);
                encode(Fmt::RGB565, decode(Fmt::RGB888, src.row(r) + 3 * j), px.data());
                ASSERT_EQ(Bytes(dst[0].row(g.height - 1 - r) + 2 * (g.width - 1 - j),
                                dst[0].row(g.height - 1 - r) + 2 * (g.width - j)),
                          px)
                    << g.name() << " pixel " << r << "," << j;
            }
        EXPECT_EQ(dst[0].guardReport(), "") << g.name();
    }
    forEachBinding([](Binding) {
        const Plane src(3 * 9, 2, kPacked, 73, Plane::kSource);
        Plane viaZero(2 * 9, 2, kPacked, 74), viaStride(2 * 9, 2, kPacked, 74);
        nrkInternalFuncTable.nrkColorRGB888ToRGB565Rotate180u8_[NRK_IMPL_C](src.data(), 9, 2, 0, viaZero.data(), 0);
        nrkInternalFuncTable.nrkColorRGB888ToRGB565Rotate180u8_[NRK_IMPL_C](src.data(), 9, 2, 27, viaStride.data(), 18);
        EXPECT_EQ(firstDifference(viaZero, viaStride), "");
    });
}

namespace {

int q15(int v) { return floorShift(v + 0x4000, 15); }

struct PixelConversion {
    const char* name;
    PackEntry entry;
    size_t outBytes;
    void (*model)(const uint8_t* rgb, uint8_t* out);
};

void PrintTo(const PixelConversion& c, std::ostream* os) { *os << c.name; }

const PixelConversion kPixelConversions[] = {
    {"Gray", nrkColorRGB888ToGrayu8, 1,
     [](const uint8_t* p, uint8_t* o) { *o = static_cast<uint8_t>((19595 * p[0] + 38469 * p[1] + 7471 * p[2] + 0x8000) >> 16); }},
    {"YCrCb", nrkColorRGB888toYCrCbu8_v2, 3,
     [](const uint8_t* p, uint8_t* o) {
         const int r = p[0], g = p[1], b = p[2];
         o[0] = static_cast<uint8_t>(q15(9798 * r + 19235 * g + 3736 * b));
         o[1] = static_cast<uint8_t>(std::min(q15(16384 * r - 13720 * g - 2664 * b) + 128, 255));
         o[2] = static_cast<uint8_t>(std::min(q15(16384 * b - 10855 * g - 5529 * r) + 128, 255));
     }},
    {"CbCrSwap", nrkColorCbCrSwapu8, 2,
     [](const uint8_t* p, uint8_t* o) {
         o[0] = p[1];
         o[1] = p[0];
     }},
};

size_t inBytesOf(const PixelConversion& c) { return c.outBytes == 2 ? 2 : 3; }

} // namespace

class PixelConversions : public testing::TestWithParam<PixelConversion> {};

TEST_P(PixelConversions, MatchesTheDefinitionAndNeonMatchesC)
{
    const PixelConversion& cv = GetParam();
    const size_t ib = inBytesOf(cv), ob = cv.outBytes;
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(ib * g.width, g.height, g.layout, 81, Plane::kSource);
        expectPixels(
            std::string(cv.name) + " " + g.name(), ob, g.width, g.height, g.layout,
            [&](Plane& d) { cv.entry(src.data(), g.width, g.height, src.stride(), d.data(), d.stride()); },
            [&](uint32_t j, uint32_t r, uint8_t* o) { cv.model(src.row(r) + ib * j, o); });
    }
}

INSTANTIATE_TEST_SUITE_P(All, PixelConversions, testing::ValuesIn(kPixelConversions), CaseName());

// An image of no columns may claim billions of rows at any stride: no row is
// visited (walking them took minutes and stepped the pointers outside any
// address range).
TEST_P(PixelConversions, EmptyRowsAreNotWalked)
{
    const PixelConversion& cv = GetParam();
    forEachBinding([&](Binding) {
        uint8_t src[4] = {1, 2, 3, 4}, dst[4] = {9, 9, 9, 9};
        cv.entry(src, 0, 0xFFFFFFFFu, 0x7FFFFFFFu, dst, 0x7FFFFFFFu);
        EXPECT_EQ(Bytes(dst, dst + 4), Bytes(4, 9));
    });
}

// (255, 0, 0) gives gray 76 and Y, Cr, Cb 76, 255 (256 limited), 85; white
// gives 255 and 255, 128, 128; the swap of (10, 20, 30, 40) is (20, 10, 40,
// 30). Rows of 17 pixels; the status forms agree and succeed.
TEST(PixelConversionsFixture, StatedValues)
{
    forEachBinding([](Binding) {
        const uint32_t n = 17;
        for (const auto& [rgb, gray, ycc] : {std::tuple{Bytes{255, 0, 0}, 76, Bytes{76, 255, 85}},
                                             std::tuple{Bytes{255, 255, 255}, 255, Bytes{255, 128, 128}}}) {
            Bytes src;
            for (uint32_t i = 0; i < n; ++i) src.insert(src.end(), rgb.begin(), rgb.end());
            Bytes g(n), g2(n), y(3 * n), y1(3 * n), y3(3 * n);
            nrkColorRGB888ToGrayu8(src.data(), n, 1, 0, g.data(), 0);
            EXPECT_EQ(nrkColorRGB888ToGrayu8_v2(src.data(), n, 1, 0, g2.data(), 0), NORLAK_SUCCESS);
            EXPECT_EQ(g, Bytes(n, static_cast<uint8_t>(gray)));
            EXPECT_EQ(g2, g);
            nrkColorRGB888toYCrCbu8_v2(src.data(), n, 1, 0, y.data(), 0);
            nrkColorRGB888toYCrCbu8(src.data(), n, 1, y1.data());
            EXPECT_EQ(nrkColorRGB888toYCrCbu8_v3(src.data(), n, 1, 3 * n, y3.data(), 3 * n), NORLAK_SUCCESS);
            for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(Bytes(y.begin() + 3 * i, y.begin() + 3 * i + 3), ycc) << i;
            EXPECT_EQ(y1, y);
            EXPECT_EQ(y3, y);
        }
        Bytes pairs, swapped(2 * n * 2);
        for (uint32_t i = 0; i < n; ++i) pairs.insert(pairs.end(), {10, 20, 30, 40});
        nrkColorCbCrSwapu8(pairs.data(), 2 * n, 1, 0, swapped.data(), 0);
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(Bytes(swapped.begin() + 4 * i, swapped.begin() + 4 * i + 4), (Bytes{20, 10, 40, 30})) << i;
    });
}

// ---- Matrix sweeps: every luma at extreme chroma, through the vector lanes --------------

namespace {

const int kChroma[] = {0, 1, 64, 127, 128, 129, 200, 255};

} // namespace

// 4:4:4 planar to RGBA: column x has luma x, row k the k-th chroma pair.
TEST(MatrixSweep, FullRangeToRgb)
{
    const uint32_t w = 256, h = 64;
    Plane y(w, h, kPacked, 1, Plane::kSource), cb(w, h, kPacked, 2, Plane::kSource), cr(w, h, kPacked, 3, Plane::kSource);
    for (uint32_t r = 0; r < h; ++r) {
        for (uint32_t x = 0; x < w; ++x) y.row(r)[x] = static_cast<uint8_t>(x);
        std::memset(cb.row(r), kChroma[r / 8], w);
        std::memset(cr.row(r), kChroma[r % 8], w);
    }
    forEachBinding([&](Binding) {
        Plane out(4 * w, h, kPacked, 4);
        nrkColorYCbCr444PlanarToRGBA8888u8(y.data(), cb.data(), cr.data(), w, h, 0, 0, 0, out.data(), 0);
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t x = 0; x < w; ++x) {
                const Px p = jfif(x, kChroma[r / 8], kChroma[r % 8]);
                ASSERT_EQ(Bytes(out.row(r) + 4 * x, out.row(r) + 4 * x + 4),
                          (Bytes{uint8_t(p.r), uint8_t(p.g), uint8_t(p.b), 255}))
                    << "Y " << x << " Cb " << kChroma[r / 8] << " Cr " << kChroma[r % 8];
            }
    });
}

// The two limited-range matrices on single-buffer 4:2:0 images: chroma row
// k (luma rows 2k, 2k+1) holds the k-th pair in every position.
TEST(MatrixSweep, LimitedRangeToRgb)
{
    const uint32_t w = 256, h = 128;
    Plane src(w, h + h / 2, kPacked, 5, Plane::kSource);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t x = 0; x < w; ++x) src.row(r)[x] = static_cast<uint8_t>(x);
    for (uint32_t k = 0; k < h / 2; ++k)
        for (uint32_t i = 0; i < w / 2; ++i) {
            src.row(h + k)[2 * i] = static_cast<uint8_t>(kChroma[k / 8]);
            src.row(h + k)[2 * i + 1] = static_cast<uint8_t>(kChroma[k % 8]);
        }
    forEachBinding([&](Binding) {
        std::vector<uint32_t> rgba(w * h), rgb565(w * h / 2);
        nrkColorYUV420toRGB8888u8(src.data(), w, h, rgba.data());
        nrkColorYUV420toRGB565u8(src.data(), w, h, rgb565.data());
        const auto* words = reinterpret_cast<const uint8_t*>(rgb565.data());
        for (uint32_t r = 0; r < h; r += 2)
            for (uint32_t x = 0; x < w; ++x) {
                const int first = kChroma[r / 2 / 8], second = kChroma[r / 2 % 8];
                const Px q10 = bt601Q10(x, second, first); // Cr first
                uint8_t bytes[4];
                std::memcpy(bytes, &rgba[r * w + x], 4);
                ASSERT_EQ(Bytes(bytes, bytes + 4), (Bytes{uint8_t(q10.r), uint8_t(q10.g), uint8_t(q10.b), 255}))
                    << "Y " << x << " Cr " << first << " Cb " << second;
                const uint32_t word = words[2 * (r * w + x)] | words[2 * (r * w + x) + 1] << 8;
                ASSERT_EQ(word, word565(bt601Q8(x, first, second))) << "Y " << x << " Cb " << first << " Cr " << second;
            }
    });
}

// Every Cr, Cb pair of the Q10 matrix: chroma row k holds Cr = i, Cb = k in
// pair i; the luma (7x + 13r) mod 256 gives each pair four values and runs
// through all 256 along every row.
TEST(MatrixSweep, LimitedRangeEveryChromaPair)
{
    const uint32_t w = 512, h = 512;
    Plane src(w, h + h / 2, kPacked, 5, Plane::kSource);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t x = 0; x < w; ++x) src.row(r)[x] = static_cast<uint8_t>(7 * x + 13 * r);
    for (uint32_t k = 0; k < h / 2; ++k)
        for (uint32_t i = 0; i < w / 2; ++i) {
            src.row(h + k)[2 * i] = static_cast<uint8_t>(i);
            src.row(h + k)[2 * i + 1] = static_cast<uint8_t>(k);
        }
    forEachBinding([&](Binding) {
        std::vector<uint32_t> rgba(w * h);
        nrkColorYUV420toRGB8888u8(src.data(), w, h, rgba.data());
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t x = 0; x < w; ++x) {
                const int y = src.row(r)[x], cr = static_cast<int>(x / 2), cb = static_cast<int>(r / 2);
                const Px q10 = bt601Q10(y, cb, cr);
                uint8_t bytes[4];
                std::memcpy(bytes, &rgba[r * w + x], 4);
                ASSERT_EQ(Bytes(bytes, bytes + 4), (Bytes{uint8_t(q10.r), uint8_t(q10.g), uint8_t(q10.b), 255}))
                    << "Y " << y << " Cb " << cb << " Cr " << cr;
            }
    });
}

// RGB to YCbCr, gray and YCrCb: column x has red x, row k the k-th green,
// blue pair.
TEST(MatrixSweep, FromRgb)
{
    const uint32_t w = 256, h = 64;
    Plane src(3 * w, h, kPacked, 6, Plane::kSource);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t x = 0; x < w; ++x) {
            src.row(r)[3 * x] = static_cast<uint8_t>(x);
            src.row(r)[3 * x + 1] = static_cast<uint8_t>(kChroma[r / 8]);
            src.row(r)[3 * x + 2] = static_cast<uint8_t>(kChroma[r % 8]);
        }
    forEachBinding([&](Binding) {
        Plane y(w, h, kPacked, 7), c(2 * w, h, kPacked, 8), gray(w, h, kPacked, 9), ycc(3 * w, h, kPacked, 10);
        nrkColorRGB888ToYCbCr444PseudoPlanaru8(src.data(), w, h, 0, y.data(), c.data(), 0, 0);
        nrkColorRGB888ToGrayu8(src.data(), w, h, 0, gray.data(), 0);
        nrkColorRGB888toYCrCbu8_v2(src.data(), w, h, 0, ycc.data(), 0);
        for (uint32_t r = 0; r < h; ++r)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* p = src.row(r) + 3 * x;
                const Px px{p[0], p[1], p[2], 255};
                ASSERT_EQ(y.row(r)[x], lumaOf(px)) << r << "," << x;
                ASSERT_EQ(c.row(r)[2 * x], cbOf(px)) << r << "," << x;
                ASSERT_EQ(c.row(r)[2 * x + 1], crOf(px)) << r << "," << x;
                uint8_t expected[3];
                kPixelConversions[0].model(p, expected);
                ASSERT_EQ(gray.row(r)[x], expected[0]) << r << "," << x;
                kPixelConversions[1].model(p, expected);
                ASSERT_EQ(Bytes(ycc.row(r) + 3 * x, ycc.row(r) + 3 * x + 3), Bytes(expected, expected + 3))
                    << r << "," << x;
            }
    });
}

// ---- OpenCV ---------------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

namespace {

cv::Mat matOf(const Plane& p, uint32_t w, int type)
{
    return cv::Mat(static_cast<int>(p.rows()), static_cast<int>(w), type, const_cast<uint8_t*>(p.data()), p.stride());
}

int maxDifference(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat d;
    cv::absdiff(a, b, d);
    double m = 0;
    cv::minMaxLoc(d.reshape(1), nullptr, &m);
    return static_cast<int>(m);
}

} // namespace

// Exact when channel 0 is read as OpenCV's "B" (its 565 words keep channel 0
// in the low bits and expand without replicating bits, as here).
TEST(ColorOpenCV, PackingsAreExact)
{
    const uint32_t w = 45, h = 7;
    const Plane rgb(3 * w, h, kPadded, 91, Plane::kSource), rgba(4 * w, h, kPadded, 92, Plane::kSource);
    const Plane word(2 * w, h, kPadded, 93, Plane::kSource);
    forEachBinding([&](Binding) {
        const struct {
            const Plane& src;
            int srcType, dstType, code;
            PackEntry entry;
        } cases[] = {
            {rgb, CV_8UC3, CV_8UC2, cv::COLOR_BGR2BGR565, nrkColorRGB888ToRGB565u8},
            {word, CV_8UC2, CV_8UC3, cv::COLOR_BGR5652BGR, nrkColorRGB565ToRGB888u8},
            {rgb, CV_8UC3, CV_8UC4, cv::COLOR_RGB2RGBA, nrkColorRGB888ToRGBA8888u8},
            {rgba, CV_8UC4, CV_8UC4, cv::COLOR_RGBA2BGRA, nrkColorRGBA8888ToBGRA8888u8},
        };
        for (const auto& c : cases) {
            cv::Mat expected, ours(h, w, c.dstType);
            cv::cvtColor(matOf(c.src, w, c.srcType), expected, c.code);
            c.entry(c.src.data(), w, h, c.src.stride(), ours.data, static_cast<uint32_t>(ours.step));
            EXPECT_EQ(maxDifference(expected, ours), 0) << c.code;
        }
    });
}

// Full-range YCbCr to RGB against COLOR_YCrCb2RGB (Cb and Cr swapped into
// its order), RGB to YCbCr and YCrCb against COLOR_RGB2YCrCb, gray against
// COLOR_RGB2GRAY: within 1.
TEST(ColorOpenCV, FullRangeMatricesWithinOne)
{
    const uint32_t w = 61, h = 9;
    const Plane y(w, h, kPadded, 94, Plane::kSource), cb(w, h, kPadded, 95, Plane::kSource),
        cr(w, h, kPadded, 96, Plane::kSource), rgb(3 * w, h, kPadded, 97, Plane::kSource);
    forEachBinding([&](Binding) {
        cv::Mat ycrcb, expected, ours(h, w, CV_8UC3);
        cv::merge(std::vector<cv::Mat>{matOf(y, w, CV_8UC1), matOf(cr, w, CV_8UC1), matOf(cb, w, CV_8UC1)}, ycrcb);
        cv::cvtColor(ycrcb, expected, cv::COLOR_YCrCb2RGB);
        nrkColorYCbCr444PlanarToRGB888u8(y.data(), cb.data(), cr.data(), w, h, y.stride(), cb.stride(), cr.stride(),
                                         ours.data, static_cast<uint32_t>(ours.step));
        EXPECT_LE(maxDifference(expected, ours), 1);

        cv::Mat toYcrcb, gray, ourYcc(h, w, CV_8UC3), ourGray(h, w, CV_8UC1), oy(h, w, CV_8UC1), ocb(h, w, CV_8UC1),
            ocr(h, w, CV_8UC1), merged;
        cv::cvtColor(matOf(rgb, w, CV_8UC3), toYcrcb, cv::COLOR_RGB2YCrCb);
        cv::cvtColor(matOf(rgb, w, CV_8UC3), gray, cv::COLOR_RGB2GRAY);
        nrkColorRGB888toYCrCbu8_v2(rgb.data(), w, h, rgb.stride(), ourYcc.data, static_cast<uint32_t>(ourYcc.step));
        nrkColorRGB888ToGrayu8(rgb.data(), w, h, rgb.stride(), ourGray.data, static_cast<uint32_t>(ourGray.step));
        nrkColorRGB888ToYCbCr444Planaru8(rgb.data(), w, h, rgb.stride(), oy.data, ocb.data, ocr.data,
                                         static_cast<uint32_t>(oy.step), static_cast<uint32_t>(ocb.step),
                                         static_cast<uint32_t>(ocr.step));
        cv::merge(std::vector<cv::Mat>{oy, ocr, ocb}, merged);
        EXPECT_LE(maxDifference(toYcrcb, ourYcc), 1);
        EXPECT_LE(maxDifference(toYcrcb, merged), 1);
        EXPECT_LE(maxDifference(gray, ourGray), 1);
    });
}

// Limited-range NV21 to RGBA against COLOR_YUV2RGBA_NV21 (luma from 16 up:
// below it this library counts 16), within 1.
TEST(ColorOpenCV, Nv21WithinOne)
{
    const uint32_t w = 48, h = 10;
    Plane src(w, h + h / 2, kPacked, 98, Plane::kSource);
    for (uint32_t r = 0; r < h; ++r)
        for (uint32_t x = 0; x < w; ++x) src.row(r)[x] = static_cast<uint8_t>(std::max<int>(src.row(r)[x], 16));
    forEachBinding([&](Binding) {
        cv::Mat expected, ours(h, w, CV_8UC4);
        cv::cvtColor(matOf(src, w, CV_8UC1), expected, cv::COLOR_YUV2RGBA_NV21);
        nrkColorYUV420toRGB8888u8(src.data(), w, h, reinterpret_cast<uint32_t*>(ours.data));
        EXPECT_LE(maxDifference(expected, ours), 1);
    });
}

// The chroma swap is mixChannels {0 -> 1, 1 -> 0}, exactly.
TEST(ColorOpenCV, ChromaSwapIsMixChannels)
{
    const uint32_t w = 37, h = 5;
    const Plane src(2 * w, h, kPadded, 99, Plane::kSource);
    forEachBinding([&](Binding) {
        cv::Mat expected(h, w, CV_8UC2), ours(h, w, CV_8UC2);
        const int fromTo[] = {0, 1, 1, 0};
        const cv::Mat in = matOf(src, w, CV_8UC2);
        cv::mixChannels(&in, 1, &expected, 1, fromTo, 2);
        nrkColorCbCrSwapu8(src.data(), w, h, src.stride(), ours.data, static_cast<uint32_t>(ours.step));
        EXPECT_EQ(maxDifference(expected, ours), 0);
    });
}

#endif
