// JPEG MCU conversions, RGB888 to HSV888 and RGBA8888 to LAB: models written
// from the definitions (MCU block addressing and the Q15 matrix, the HSV
// rule with its rounded reciprocals, CIE L*a*b* in floating point), the
// stated values, C against NEON on awkward sizes with guard bytes, the LAB
// tail, and the OpenCV cross-checks.
#include "common/norlakHelper.h"
#include "common/norlakRemoteApi.h"
#include "support/planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

#if NORLAK_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

using namespace nrktest;

namespace {

using Bytes = std::vector<uint8_t>;
using Rgb = std::array<int, 3>;

int clamp255(int v) { return std::clamp(v, 0, 255); }
int floorShift(int v, int n) { return v >= 0 ? v >> n : -((-v + (1 << n) - 1) >> n); }

// ---- MCU model ------------------------------------------------------------------

using McuEntry = void (*)(const uint8_t*, uint32_t, uint32_t, uint8_t*);

struct McuLayout {
    const char* name;
    unsigned h, v;
    McuEntry entry;

    uint32_t mcuWidth() const { return 8 * h; }
    uint32_t mcuHeight() const { return 8 * v; }
    size_t mcuBytes() const { return 64 * h * v + 128; }
    size_t perBand(uint32_t w) const { return (w + mcuWidth() - 1) / mcuWidth(); }
    size_t sourceBytes(uint32_t w, uint32_t ht) const
    {
        return perBand(w) * ((ht + mcuHeight() - 1) / mcuHeight()) * mcuBytes();
    }
};

void PrintTo(const McuLayout& l, std::ostream* os) { *os << l.name; }

const McuLayout kMcuLayouts[] = {
    {"H1V1", 1, 1, nrkColorYCrCbH1V1toRGB888u8},
    {"H2V1", 2, 1, nrkColorYCrCbH2V1toRGB888u8},
    {"H1V2", 1, 2, nrkColorYCrCbH1V2toRGB888u8},
    {"H2V2", 2, 2, nrkColorYCrCbH2V2toRGB888u8},
};

Rgb mcuColour(int y, int cb, int cr)
{
    const int dr = 2 * cr - 255, db = 2 * cb - 255;
    return {clamp255(y + floorShift(22970 * dr + 16384, 15)),
            clamp255(y + floorShift(-11700 * dr - 5638 * db + 16384, 15)),
            clamp255(y + floorShift(29032 * db + 16384, 15))};
}

// Luma, Cb and Cr of pixel (x, y) of the image, found by the block layout.
void mcuSamples(const McuLayout& l, const uint8_t* src, uint32_t w, uint32_t x, uint32_t y, int& luma, int& cb,
                int& cr)
{
    const uint8_t* mcu = src + ((y / l.mcuHeight()) * l.perBand(w) + x / l.mcuWidth()) * l.mcuBytes();
    const uint32_t px = x % l.mcuWidth(), py = y % l.mcuHeight();
    luma = mcu[((py / 8) * l.h + px / 8) * 64 + (py % 8) * 8 + px % 8];
    const size_t chroma = 64 * l.h * l.v + (py / l.v) * 8 + px / l.h;
    cb = mcu[chroma];
    cr = mcu[chroma + 64];
}

} // namespace

// ---- JPEG MCUs ------------------------------------------------------------------

class McuConversion : public testing::TestWithParam<McuLayout> {};

// Every pixel of odd-sized images (partial last MCU of each band, partial
// last band) against the model, C and NEON identical, nothing written past
// the 3 * width * height bytes.
TEST_P(McuConversion, MatchesTheBlockLayoutOnEverySize)
{
    const McuLayout& l = GetParam();
    for (uint32_t w : {1u, 7u, 8u, 9u, 12u, 16u, 17u, 20u, 33u})
        for (uint32_t h : {1u, 5u, 8u, 9u, 16u, 17u}) {
            const Plane src(l.sourceBytes(w, h), 1, kPacked, w * 37 + h, Plane::kSource);
            const std::string context = std::string(l.name) + " " + std::to_string(w) + "x" + std::to_string(h);
            auto run = [&](Plane& dst) { l.entry(src.data(), w, h, dst.data()); };
            expectSameUnderBothBindings(context, {{3 * size_t{w} * h, 1, kPacked}},
                                        [&](std::vector<Plane>& d) { run(d[0]); });
            Plane dst(3 * size_t{w} * h, 1, kPacked, 5);
            run(dst);
            for (uint32_t y = 0; y < h; ++y)
                for (uint32_t x = 0; x < w; ++x) {
                    int luma, cb, cr;
                    mcuSamples(l, src.data(), w, x, y, luma, cb, cr);
                    const Rgb want = mcuColour(luma, cb, cr);
                    const uint8_t* got = dst.data() + 3 * (size_t{y} * w + x);
                    ASSERT_EQ((Rgb{got[0], got[1], got[2]}), want) << context << " pixel " << x << "," << y;
                }
        }
}

// No chroma byte is neutral: 128 and 127 tip opposite ways.
TEST_P(McuConversion, StatedColours)
{
    const McuLayout& l = GetParam();
    const struct {
        uint8_t y, c;
        Rgb rgb;
    } cases[] = {{128, 128, {129, 127, 129}}, {128, 127, {127, 129, 127}}, {0, 255, {179, 0, 226}},
                 {255, 0, {76, 255, 29}}};
    forEachBinding([&](Binding) {
        for (const auto& c : cases) {
            Bytes mcu(l.mcuBytes(), c.c);
            std::fill(mcu.begin(), mcu.begin() + 64 * l.h * l.v, c.y);
            Plane dst(3 * l.mcuWidth() * l.mcuHeight(), 1, kPacked, 3);
            l.entry(mcu.data(), l.mcuWidth(), l.mcuHeight(), dst.data());
            for (size_t p = 0; p < l.mcuWidth() * l.mcuHeight(); ++p)
                ASSERT_EQ((Rgb{dst.data()[3 * p], dst.data()[3 * p + 1], dst.data()[3 * p + 2]}), c.rgb)
                    << "Y " << int(c.y) << " chroma " << int(c.c) << " pixel " << p;
            EXPECT_EQ(dst.guardReport(), "");
        }
    });
}

// One Cr sample of 200 at chroma row 1, column 2 (the rest 128, luma 100):
// it covers pixels rows V .. 2V - 1, columns 2H .. 3H - 1 of the MCU. There
// dR = 145, dB = 1: R = 100 + floor(3347034 / 32768) = 202, G = 100 +
// floor(-1685754 / 32768) = 48, B = 100 + floor(45416 / 32768) = 101;
// elsewhere (101, 99, 101).
TEST_P(McuConversion, ChromaSampleCoversItsPixels)
{
    const McuLayout& l = GetParam();
    Bytes mcu(l.mcuBytes(), 128);
    std::fill(mcu.begin(), mcu.begin() + 64 * l.h * l.v, 100);
    mcu[64 * l.h * l.v + 64 + 8 + 2] = 200;
    forEachBinding([&](Binding) {
        Plane dst(3 * l.mcuWidth() * l.mcuHeight(), 1, kPacked, 3);
        l.entry(mcu.data(), l.mcuWidth(), l.mcuHeight(), dst.data());
        for (uint32_t y = 0; y < l.mcuHeight(); ++y)
            for (uint32_t x = 0; x < l.mcuWidth(); ++x) {
                const bool covered = y / l.v == 1 && x / l.h == 2;
                const uint8_t* px = dst.data() + 3 * (y * l.mcuWidth() + x);
                EXPECT_EQ((Rgb{px[0], px[1], px[2]}), (covered ? Rgb{202, 48, 101} : Rgb{101, 99, 101}))
                    << "pixel " << x << "," << y;
            }
    });
}

INSTANTIATE_TEST_SUITE_P(All, McuConversion, testing::ValuesIn(kMcuLayouts), CaseName());

// A band holds ceil(width / MCU width) MCUs: the second band of a 20-wide
// H2V2 image starts 768 bytes in, of a 12-wide H1V1 image 384 bytes in; a
// height of 17 takes one row of the second band.
TEST(McuBands, SecondBandStartsAfterTheWholeMcusOfTheFirst)
{
    forEachBinding([](Binding) {
        Bytes h2v2(4 * 384, 128);
        h2v2[768] = 200; // luma (0, 0) of the second band
        Plane out(3 * 20 * 17, 1, kPacked, 1);
        nrkColorYCrCbH2V2toRGB888u8(h2v2.data(), 20, 17, out.data());
        EXPECT_EQ(out.data()[3 * 20 * 16], 201); // R of (0, 16): 200 + 1
        EXPECT_EQ(out.data()[3 * 20 * 16 + 3], 129);
        EXPECT_EQ(out.guardReport(), "");

        Bytes h1v1(4 * 192, 128);
        h1v1[384 + 7] = 10; // luma (7, 0) of the second band
        Plane small(3 * 12 * 9, 1, kPacked, 2);
        nrkColorYCrCbH1V1toRGB888u8(h1v1.data(), 12, 9, small.data());
        EXPECT_EQ(small.data()[3 * (12 * 8 + 7)], 11);
        EXPECT_EQ(small.guardReport(), "");
    });
}

// Called directly, a size above 2^31 - 1 converts nothing (the entries
// refuse it).
TEST(McuBands, MembersConvertNothingBeyondSignedSizes)
{
    Bytes mcu(384, 128);
    forEachBinding([&](Binding) {
        const auto member =
            nrkFuncTable.nrkColorYCrCbH2V2toRGB888u8_[nrkImplTable[NRK_API_ColorYCrCbH2V2toRGB888u8]];
        Plane out(48, 1, kPacked, 4);
        const Bytes before = rowOf(out, 0);
        member(mcu.data(), 0x80000000u, 1, out.data());
        member(mcu.data(), 16, 0x80000000u, out.data());
        EXPECT_EQ(rowOf(out, 0), before);
        EXPECT_EQ(out.guardReport(), "");
    });
}

// ---- HSV ---------------------------------------------------------------------------

namespace {

int reciprocal(int i) { return i == 0 ? 0 : static_cast<int>(std::floor(65536.0 / i + 0.5)); }

// The HSV rule, from its definition.
Rgb hsvOf(int r, int g, int b)
{
    const int max = std::max({r, g, b}), delta = max - std::min({r, g, b});
    const int s = (reciprocal(max) * delta * 255 + 0x8000) >> 16;
    int t;
    if (r == max)
        t = (g - b) * reciprocal(delta) + (g < b ? 6 << 16 : 0);
    else if (g == max)
        t = (b - r) * reciprocal(delta) + (2 << 16);
    else
        t = (r - g) * reciprocal(delta) + (4 << 16);
    return {floorShift(floorShift(t * 85, 1) + 0x8000, 16), s, max};
}

Rgb hsvEntry(Rgb rgb)
{
    const uint8_t in[3] = {uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])};
    uint8_t out[3] = {};
    EXPECT_EQ(nrkColorRGB888ToHSV888u8(in, 1, 1, 0, out, 0), NORLAK_SUCCESS);
    return {out[0], out[1], out[2]};
}

// All R, G pairs at a few blues: every maximum and every difference.
Plane rgSweep(int blue)
{
    Plane p(3 * 256, 256, kPadded, 1, Plane::kSource);
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 256; ++r) {
            uint8_t* px = p.row(g) + 3 * r;
            px[0] = uint8_t(r);
            px[1] = uint8_t(g);
            px[2] = uint8_t(blue);
        }
    return p;
}

} // namespace

TEST(Hsv, StatedValues)
{
    forEachBinding([](Binding) {
        EXPECT_EQ(hsvEntry({255, 0, 0}), (Rgb{0, 255, 255}));
        EXPECT_EQ(hsvEntry({0, 255, 0}), (Rgb{85, 255, 255}));
        EXPECT_EQ(hsvEntry({0, 0, 255}), (Rgb{170, 255, 255}));
        EXPECT_EQ(hsvEntry({128, 128, 128}), (Rgb{0, 0, 128}));
        EXPECT_EQ(hsvEntry({0, 0, 0}), (Rgb{0, 0, 0}));
        // G < B in the red sector: ((65536 * 6 - 257) * 85 >> 1) + 0x8000 >> 16.
        EXPECT_EQ(hsvEntry({255, 0, 1})[0], 255);
        // R = G = max is the red sector: 200 * 328 * 85 / 2 rounds to 43 (the
        // green sector would give 42).
        EXPECT_EQ(hsvEntry({200, 200, 0}), (Rgb{43, 255, 200}));
    });
}

// The rule over every maximum and difference, C against the model and NEON
// against C (16- and 8-pixel steps and the scalar tail within each row).
TEST(Hsv, EveryMaximumAndDifferenceMatchesTheRule)
{
    for (int blue : {0, 1, 128, 255}) {
        const Plane src = rgSweep(blue);
        auto run = [&](Plane& d) {
            EXPECT_EQ(nrkColorRGB888ToHSV888u8(src.data(), 256, 256, src.stride(), d.data(), d.stride()),
                      NORLAK_SUCCESS);
        };
        expectSameUnderBothBindings("blue " + std::to_string(blue), {{3 * 256, 256, kPadded}},
                                    [&](std::vector<Plane>& d) { run(d[0]); });
        Plane dst(3 * 256, 256, kPadded, 2);
        run(dst);
        for (int g = 0; g < 256; ++g)
            for (int r = 0; r < 256; ++r) {
                const uint8_t* o = dst.row(g) + 3 * r;
                ASSERT_EQ((Rgb{o[0], o[1], o[2]}), hsvOf(r, g, blue)) << r << "," << g << "," << blue;
            }
    }
}

TEST(Hsv, AwkwardGeometriesGiveTheCBytes)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(3 * g.width, g.height, g.layout, g.width + g.height, Plane::kSource);
        expectSameUnderBothBindings("hsv " + g.name(), {{3 * size_t{g.width}, g.height, g.layout}},
                                    [&](std::vector<Plane>& d) {
                                        nrkColorRGB888ToHSV888u8(src.data(), g.width, g.height, src.stride(),
                                                                 d[0].data(), d[0].stride());
                                    });
    }
}

// ---- LAB ------------------------------------------------------------------------------

namespace {

// CIE L*a*b* of an sRGB colour (D65), in the 8-bit encoding: L* x 255/100,
// a* + 128, b* + 128, unrounded.
std::array<double, 3> labOf(int r, int g, int b)
{
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double R = linear(r), G = linear(g), B = linear(b);
    const double x = (0.412453 * R + 0.357580 * G + 0.180423 * B) / 0.950456;
    const double y = 0.212671 * R + 0.715160 * G + 0.072169 * B;
    const double z = (0.019334 * R + 0.119193 * G + 0.950227 * B) / 1.088754;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {(116 * fy - 16) * 2.55, 500 * (fx - fy) + 128, 200 * (fy - fz) + 128};
}

// Colours on a coarse grid and every colour of the darkest corner, where
// the curves are steepest; alpha cycles.
Plane labColours(size_t& count)
{
    std::vector<std::array<uint8_t, 4>> px;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) px.push_back({uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(r + b)});
    for (int r = 0; r < 24; ++r)
        for (int g = 0; g < 24; ++g)
            for (int b = 0; b < 24; ++b) px.push_back({uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(g)});
    count = px.size();
    const size_t width = 256, rows = (count + width - 1) / width;
    Plane p(4 * width, rows, kPacked, 3, Plane::kSource);
    for (size_t i = 0; i < rows * width; ++i) std::memcpy(p.data() + 4 * i, px[std::min(i, count - 1)].data(), 4);
    return p;
}

std::array<uint8_t, 4> labEntry(std::array<uint8_t, 4> rgba)
{
    std::array<uint8_t, 4> out{};
    nrkColorRGBA8888ToLABu8(rgba.data(), 1, 1, 0, out.data(), 0);
    return out;
}

} // namespace

// White and black are exact; sRGB red is L* 53.24, a* 80.09, b* 67.20.
TEST(Lab, StatedColours)
{
    forEachBinding([](Binding) {
        EXPECT_EQ(labEntry({255, 255, 255, 9}), (std::array<uint8_t, 4>{255, 128, 128, 9}));
        EXPECT_EQ(labEntry({0, 0, 0, 200}), (std::array<uint8_t, 4>{0, 128, 128, 200}));
        EXPECT_EQ(labEntry({128, 128, 128, 0})[1], 128);
        EXPECT_EQ(labEntry({255, 0, 0, 1}), (std::array<uint8_t, 4>{136, 208, 195, 1}));
    });
}

// Within 1.3 of the definition everywhere (the fixed-point curves cost at
// most that), C and NEON identical.
TEST(Lab, FollowsTheDefinition)
{
    size_t count = 0;
    const Plane src = labColours(count);
    const uint32_t w = 256, h = static_cast<uint32_t>(src.rows());
    expectSameUnderBothBindings("lab grid", {{4 * size_t{w}, h, kPacked}}, [&](std::vector<Plane>& d) {
        nrkColorRGBA8888ToLABu8(src.data(), w, h, 0, d[0].data(), 0);
    });
    Plane dst(4 * w, h, kPacked, 4);
    nrkColorRGBA8888ToLABu8(src.data(), w, h, 0, dst.data(), 0);
    double worst = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* in = src.data() + 4 * i;
        const uint8_t* out = dst.data() + 4 * i;
        const auto ref = labOf(in[0], in[1], in[2]);
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(out[c] - ref[c]));
        ASSERT_EQ(out[3], in[3]);
    }
    EXPECT_LT(worst, 1.3);
}

// Rows of 8k + 5 pixels: the last 5 go through the 8-pixel tail; exactly
// 4 * width bytes a row are written (padded rows keep their padding).
TEST(Lab, TailPixelsConvertLikeTheOthersAndNothingPastTheRow)
{
    for (const Geometry& g : awkwardGeometries()) {
        const Plane src(4 * g.width, g.height, g.layout, g.width * 3 + g.height, Plane::kSource);
        expectSameUnderBothBindings("lab " + g.name(), {{4 * size_t{g.width}, g.height, g.layout}},
                                    [&](std::vector<Plane>& d) {
                                        nrkColorRGBA8888ToLABu8(src.data(), g.width, g.height, src.stride(),
                                                                d[0].data(), d[0].stride());
                                    });
    }
    // Width 13: pixel 8 + k of the row is the same colour as pixel k of
    // the row's 8-pixel group.
    Bytes row(4 * 13);
    for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i % 32 * 7);
    Plane dst(4 * 13, 2, kPadded, 5);
    nrkColorRGBA8888ToLABu8(row.data(), 13, 1, 0, dst.data(), dst.stride());
    for (size_t k = 0; k < 5; ++k)
        for (size_t c = 0; c < 4; ++c) EXPECT_EQ(dst.row(0)[4 * (8 + k) + c], dst.row(0)[4 * k + c]) << k;
    EXPECT_EQ(dst.guardReport(), "");
}

namespace {

std::vector<Bytes> g_labCalls;

void recordingLab(const uint8_t* src, uint8_t* dst, uint32_t length, uint16_t*, uint16_t*, uint16_t*, int16_t*,
                  int16_t*)
{
    g_labCalls.emplace_back(src, src + 4 * size_t{length});
    std::memset(dst, 0x77, 4 * size_t{length});
}

} // namespace

// The tail's 8-pixel call sees the row's last pixels and zeros after them,
// never what the area held before.
TEST(Lab, TailCallReadsZerosAfterTheLastPixels)
{
    const pfnrgb2lab saved = rgb2lab_;
    rgb2lab_ = recordingLab;
    g_labCalls.clear();
    Bytes src(4 * 13 * 2);
    std::iota(src.begin(), src.end(), 1);
    Plane dst(4 * 13, 2, kPadded, 6);
    nrkColorRGBA8888ToLABu8(src.data(), 13, 2, 0, dst.data(), dst.stride());
    rgb2lab_ = saved;
    ASSERT_EQ(g_labCalls.size(), 4u);
    for (size_t r = 0; r < 2; ++r) {
        const Bytes& tail = g_labCalls[2 * r + 1];
        ASSERT_EQ(tail.size(), 32u);
        EXPECT_TRUE(std::equal(tail.begin(), tail.begin() + 20, src.begin() + 52 * r + 32));
        EXPECT_TRUE(std::all_of(tail.begin() + 20, tail.end(), [](uint8_t b) { return b == 0; })) << "row " << r;
    }
    EXPECT_EQ(dst.guardReport(), "");
}

// The row kernel itself (lengths of whole 8-pixel groups), C against NEON,
// with tables built from their definitions.
TEST(Lab, RowKernelGivesTheCBytes)
{
    static uint16_t t24[256];
    static int16_t t13[258];
    for (int i = 0; i < 256; ++i) t24[i] = uint16_t(std::floor(16384 * std::pow((i / 255.0 + 0.055) / 1.055, 2.4)));
    for (int i = 0; i < 257; ++i) t13[i] = int16_t(std::lround(16384 * std::cbrt(i / 256.0)));
    t13[257] = 16384;
    EXPECT_TRUE(bindingsSwitch(rgb2lab_));
    const RowKernelCase kernel{"rgb2lab",
                               {[](size_t n) { return 4 * n; }},
                               {[](size_t n) { return 4 * n; }},
                               [](const std::vector<Plane>& s, std::vector<Plane>& o, uint32_t n) {
                                   uint16_t out[32], idx[24];
                                   int16_t ini[48];
                                   NRK_HELPER_CALL(rgb2lab_)(s[0].data(), o[0].data(), n, t24, out, idx, ini, t13);
                               }};
    expectRowKernelSameUnderBothBindings(kernel, {0, 8, 16, 24, 64, 136});
}

// ---- OpenCV -------------------------------------------------------------------------

#if NORLAK_HAVE_OPENCV

namespace {

cv::Mat matOf(const Plane& p, uint32_t w, uint32_t h, int type)
{
    return cv::Mat(static_cast<int>(h), static_cast<int>(w), type, const_cast<uint8_t*>(p.data()), p.stride());
}

} // namespace

// The MCUs laid out as a 4:4:4 YCrCb image (chroma repeated over the pixels
// it covers) through OpenCV's YCrCb2RGB: within 2 (its matrix rounds the
// coefficients differently and centres chroma on 128, ours on 127.5).
TEST(McuOpenCV, MatchesYCrCbToRgbOfTheUnpackedImage)
{
    cv::setNumThreads(1);
    const uint32_t w = 37, h = 21;
    for (const McuLayout& l : kMcuLayouts) {
        const Plane src(l.sourceBytes(w, h), 1, kPacked, 77, Plane::kSource);
        cv::Mat ycrcb(h, w, CV_8UC3), expected;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                int luma, cb, cr;
                mcuSamples(l, src.data(), w, x, y, luma, cb, cr);
                ycrcb.at<cv::Vec3b>(y, x) = cv::Vec3b(uint8_t(luma), uint8_t(cr), uint8_t(cb));
            }
        cv::cvtColor(ycrcb, expected, cv::COLOR_YCrCb2RGB);
        forEachBinding([&](Binding) {
            Plane dst(3 * w, h, kPacked, 8);
            l.entry(src.data(), w, h, dst.data());
            cv::Mat diff;
            cv::absdiff(matOf(dst, w, h, CV_8UC3), expected, diff);
            double worst = 0;
            cv::minMaxLoc(diff.reshape(1), nullptr, &worst);
            EXPECT_LE(worst, 2) << l.name;
        });
    }
}

// RGB2HSV_FULL: hue on 256 steps (a circle: 255 and 0 are neighbours),
// within 1 everywhere.
TEST(HsvOpenCV, MatchesFullRangeHsvWithinOne)
{
    cv::setNumThreads(1);
    for (int blue : {0, 77, 255}) {
        const Plane src = rgSweep(blue);
        cv::Mat expected;
        cv::cvtColor(matOf(src, 256, 256, CV_8UC3), expected, cv::COLOR_RGB2HSV_FULL);
        forEachBinding([&](Binding) {
            Plane dst(3 * 256, 256, kPadded, 9);
            nrkColorRGB888ToHSV888u8(src.data(), 256, 256, src.stride(), dst.data(), dst.stride());
            int worst[3] = {0, 0, 0};
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const cv::Vec3b e = expected.at<cv::Vec3b>(y, x);
                    const uint8_t* o = dst.row(y) + 3 * x;
                    const int dh = std::abs(int(o[0]) - int(e[0]));
                    worst[0] = std::max(worst[0], std::min(dh, 256 - dh));
                    worst[1] = std::max(worst[1], std::abs(int(o[1]) - int(e[1])));
                    worst[2] = std::max(worst[2], std::abs(int(o[2]) - int(e[2])));
                }
            EXPECT_LE(worst[0], 1) << "blue " << blue;
            EXPECT_LE(worst[1], 1) << "blue " << blue;
            EXPECT_EQ(worst[2], 0) << "blue " << blue;
        });
    }
}

// RGB2Lab within 2. OpenCV's own 8-bit Lab strays up to 2.7 from the
// definition near black; there, and only there (more than 1.5 off the
// definition), a difference of 3 is its error, not ours.
TEST(LabOpenCV, MatchesRgbToLabWithinTwo)
{
    cv::setNumThreads(1);
    size_t count = 0;
    const Plane src = labColours(count);
    const uint32_t w = 256, h = static_cast<uint32_t>(src.rows());
    cv::Mat rgb, expected;
    cv::cvtColor(matOf(src, w, h, CV_8UC4), rgb, cv::COLOR_RGBA2RGB);
    cv::cvtColor(rgb, expected, cv::COLOR_RGB2Lab);
    Plane dst(4 * w, h, kPacked, 10);
    nrkColorRGBA8888ToLABu8(src.data(), w, h, 0, dst.data(), 0);
    size_t peerErrors = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* in = src.data() + 4 * i;
        const uint8_t* e = expected.data + 3 * i;
        const auto ref = labOf(in[0], in[1], in[2]);
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(dst.data()[4 * i + c]) - int(e[c]));
            if (d <= 2) continue;
            EXPECT_EQ(d, 3) << int(in[0]) << "," << int(in[1]) << "," << int(in[2]) << " channel " << c;
            EXPECT_GT(std::fabs(e[c] - ref[c]), 1.5) << int(in[0]) << "," << int(in[1]) << "," << int(in[2]);
            ++peerErrors;
        }
    }
    EXPECT_LT(peerErrors, count / 1000);
}

#endif
